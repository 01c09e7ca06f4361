#include "game/activities/moveIndication.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace game {

// The second move, when there is one, replaces the first (a tween of the same kind with
// other arguments), so x with y ends up diagonal and z wins over either.
void moveIndication::Start() {
  engine::Transform& transform = GetTransform();
  if (rotate > 0) transform.Rotate({0, 0, rotate});
  const engine::Vector3 start = transform.Position();
  auto move = [&] { return engine::Tween::MoveTo(Owner()).Time(time).Ease(easeType).Loop(loopType); };
  if (x > 0) {
    move().X(start.x + x).Start();
  } else if (y > 0) {
    move().Y(start.y + y).Start();
  }
  if (z > 0) {
    move().Z(start.z + z).Start();
  } else if (x > 0 && y > 0) {
    move().X(start.x + x).Y(start.y + y).Start();
  }
}

}  // namespace game
