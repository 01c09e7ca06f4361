/*
 * The builder's setters gather arguments, and Start hands a copy of them to the tween system of
 * the object's world.
 */
#include "platform/tween/Tween.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace engine {

const char* TweenKindName(TweenKind kind) {
  switch (kind) {
    case TweenKind::MoveTo: return "move";
    case TweenKind::ScaleTo: return "scale";
    case TweenKind::RotateTo: return "rotate";
    case TweenKind::ShakePosition: return "shake";
    case TweenKind::PunchScale: return "punch";
  }
  return "?";
}

Tween& Tween::SetComponent(int index, float value) {
  // The bit tells a given 0 from a component left out: Y(0) sets bit 1, so `given` becomes 2.
  args_.given = static_cast<std::uint8_t>(args_.given | (1u << index));
  args_.values[index] = value;
  return *this;
}

Tween& Tween::OnComplete(std::string method, GameObject* receiver) {
  args_.onComplete = std::move(method);
  // A null handle stands for the tweened object, which is chosen when the tween ends.
  args_.receiver = receiver ? receiver->GetHandle() : Handle{};
  return *this;
}

bool Tween::Start() { return TweenSystem::Of(object_->GetWorld()).Start(*object_, args_); }

}  // namespace engine
