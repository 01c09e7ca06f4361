/*
 * A press looks up the stamp container and template by name and grabs the brush; each drag then
 * moves it, stamps and raises the move event that listeners such as ActivityGoal count. New stamps
 * wait in a queue, and those pushed out of it pass a filter that keeps one per grid cell.
 */
#include "game/activities/DragColor.h"

#include <cmath>

#include "game/activities/NamedComponent.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ParticleSystem.h"

namespace game {
namespace {

// Packs the column into the high 32 bits and the row into the low 32; the mask stops a negative
// row from overwriting the column. Position (0.12, -0.01) gives column 2, row -1. Rounding down
// keeps -0.01 out of cell 0.
std::int64_t CellOf(engine::Vector3 at) {
  const auto column = static_cast<std::int64_t>(std::floor(at.x / DragColor::kBakeCell));
  const auto row = static_cast<std::int64_t>(std::floor(at.y / DragColor::kBakeCell));
  return (column << 32) ^ (row & 0xffffffff);
}

}  // namespace

void DragColor::OnPointerDown(const engine::PointerEvent& /*event*/) {
  MaskClones = GetWorld().FindByName("Ps_MaskClone");
  MaskObject = GetWorld().FindByName("P_DepthMask");
  if (!Grab(GetTransform())) return;
  ActionDownEvent.Raise();
}

void DragColor::OnPointerDrag(const engine::PointerEvent& /*event*/) {
  const std::optional<engine::Vector3> target = Target();
  if (!target) return;
  GetTransform().SetPosition(*target);

  engine::AudioSource* sound = NamedComponent<engine::AudioSource>(GetWorld(), "SoundPaint");
  if (sound == nullptr) return;
  if (!sound->IsPlaying()) sound->Play();

  if (!MaskObject || !MaskClones) return;
  Stamp({target->x - 0.2f, target->y - 0.35f, 0});
  ActionMoveEvent.Raise();
}

void DragColor::OnPointerUp(const engine::PointerEvent& /*event*/) {
  engine::ParticleSystem* burst = NamedComponent<engine::ParticleSystem>(GetWorld(), "BallParticle");
  if (burst == nullptr) return;
  burst->Play();
  Release();
  ActionUpEvent.Raise();
}

void DragColor::Stamp(engine::Vector3 at) {
  engine::GameObject* stamp = GetWorld().Instantiate(*MaskObject);
  engine::Transform& placement = stamp->GetTransform();
  placement.SetRotation(engine::Quaternion::Identity());
  placement.SetParent(&MaskClones->GetTransform());
  // Set after the parent, so the stamp ends at this world position wherever the container stands.
  placement.SetPosition(at);
  ++stampCount;

  live_.emplace_back(stamp);
  // The 121st stamp is the first to push out an older one.
  if (live_.size() <= kLiveStamps) return;
  engine::Ref<engine::GameObject> oldest = live_.front();
  live_.pop_front();
  if (oldest) Retire(*oldest);
}

void DragColor::Retire(engine::GameObject& stamp) {
  // The insert reports false when the cell already holds a kept stamp, and then this one is
  // destroyed.
  if (!kept_cells_.insert(CellOf(stamp.GetTransform().Position())).second) GetWorld().Destroy(&stamp);
}

}  // namespace game
