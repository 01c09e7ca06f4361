/*
 * Subscribes to a drag component's move event while enabled, counts the events and sends one
 * message when enough have come.
 */
#include "game/activities/ActivityGoal.h"

#include "game/activities/PointerDrag.h"

namespace game {
namespace {

PointerDrag* DragOn(const engine::Ref<engine::GameObject>& object) {
  return object ? object->GetComponent<PointerDrag>() : nullptr;
}

}  // namespace

void ActivityGoal::OnEnable() {
  if (PointerDrag* source = DragOn(drag)) source->ActionMoveEvent.Subscribe(*this, [this] { Moved(); });
}

void ActivityGoal::OnDisable() {
  if (PointerDrag* source = DragOn(drag)) source->ActionMoveEvent.Unsubscribe(*this);
}

void ActivityGoal::Moved() {
  // Later moves pass this test too; the finished flag in Finish keeps the message from going
  // twice.
  if (++moves >= movesToFinish) Finish();
}

void ActivityGoal::Finish() {
  if (finished) return;
  finished = true;
  if (receiver) receiver->SendMessage(message);
}

}  // namespace game
