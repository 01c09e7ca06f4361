/*
 * Turns the frame's mouse and touch state into pointer callbacks on game objects, and presses that
 * end on their own button into clicks. Each frame routes the mouse first, then the touches. A
 * pointer that is down has one record in presses_: Down creates it and fixes its target, Drag
 * updates its position, and Up removes it. Scripted clicks wait in expected_clicks_ until their
 * pointer goes down, then travel with the press to its release.
 */
#include "platform/ui/PointerRouter.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/EventStream.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/UITree.h"

namespace engine {
namespace {

// Components may disable or destroy each other in their callbacks: hold handles.
void Deliver(GameObject* target, void (Component::*callback)(const PointerEvent&), const PointerEvent& event) {
  // A press that hit nothing is still tracked with a null target, so its drags and release end
  // here.
  if (target == nullptr || !target->ActiveInHierarchy()) return;
  std::vector<Handle> handles;
  for (const auto& component : target->Components()) {
    if ((component->Type().callbacks & kCallbackPointer) != 0) handles.push_back(component->GetHandle());
  }
  for (Handle handle : handles) {
    auto* component = static_cast<Component*>(HandleTable::Resolve(handle));
    // Checked again for each component, since an earlier callback in this loop may have switched
    // it off.
    if (component != nullptr && component->IsActiveAndEnabled()) (component->*callback)(event);
  }
}

// The object whose collider lies first under the pointer, seen through the main camera.
// Triggers count: a press is not a physical contact.
std::optional<RaycastHit> ColliderAt(Vector2 position) {
  const Camera* camera = Camera::Main();
  if (camera == nullptr) return std::nullopt;
  return Physics::Raycast(camera->ScreenPointToRay(position), Physics::kInfinity, LayerMask::kEverything,
                          TriggerHits::Collide);
}

// Only the first touch reaches colliders, as the mouse would: none that is still down
// comes before it.
bool IsFirstTouch(const std::vector<TouchRecord>& touches, const TouchRecord& record) {
  // Compares addresses, so the record must be an element of this very vector. With A ended and B
  // just begun, B counts as first; with A still down, it does not.
  for (const TouchRecord& other : touches) {
    if (&other == &record) return true;
    if (!other.ended) return false;
  }
  return false;
}

}  // namespace

void PointerRouter::ExpectClick(int pointer, std::string target) { expected_clicks_.emplace_back(pointer, std::move(target)); }

void PointerRouter::RunPhase(FramePhase /*phase*/, World& world) {
  RouteMouse(world);
  RouteTouches(world);
  // Cleared only after both routes have run, so a press gets its first drag in the next frame at
  // the earliest.
  for (Press& press : presses_) press.fresh = false;
}

PointerRouter::Press* PointerRouter::Find(int pointer) {
  const auto it = std::find_if(presses_.begin(), presses_.end(), [pointer](const Press& p) { return p.pointer == pointer; });
  return it == presses_.end() ? nullptr : &*it;
}

void PointerRouter::RouteMouse(World& world) {
  const Vector2 position = Input::MousePosition();
  const bool held = Input::GetMouseButton(0);
  // A release comes before a press of the same frame when a press was already held.
  if (Find(kMousePointerId) != nullptr && (Input::GetMouseButtonUp(0) || !held)) Up(world, kMousePointerId, position);
  // With a press held from before, a release and a new press in one frame give Up, then Down. If
  // the button is no longer held at the end of the frame, the new press is released at once too,
  // so a quick tap is not lost.
  if (Input::GetMouseButtonDown(0) && Find(kMousePointerId) == nullptr) {
    Down(world, kMousePointerId, position, true);
    if (!held) Up(world, kMousePointerId, position);
  } else if (Press* press = Find(kMousePointerId); press != nullptr && !press->fresh) {
    Drag(*press, position);
  }
}

void PointerRouter::RouteTouches(World& world) {
  // A copy, so the loop and the addresses IsFirstTouch compares do not depend on what callbacks do
  // to the input state.
  const std::vector<TouchRecord> touches = TheInputState().touches;
  for (const TouchRecord& record : touches) {
    const int id = record.touch.fingerId;
    const Vector2 position = record.touch.position;
    if (record.began) {
      Down(world, id, position, IsFirstTouch(touches, record));
      // A tap that begins and ends within one frame still gets both its press and its release.
      if (record.ended) Up(world, id, position);
    } else if (record.ended) {
      if (Find(id) != nullptr) Up(world, id, position);
    } else if (Press* press = Find(id); press != nullptr && !press->fresh) {
      Drag(*press, position);
    }
  }
  // A touch that vanished without an end (the input was reset) is let go where it was.
  std::vector<Press> lost;
  // Collected first and released afterwards, because Up erases from presses_ and would upset this
  // loop.
  for (const Press& press : presses_) {
    if (press.pointer == kMousePointerId) continue;
    const bool live = std::any_of(touches.begin(), touches.end(), [&](const TouchRecord& r) {
      return r.touch.fingerId == press.pointer && !r.ended;
    });
    if (!live) lost.push_back(press);
  }
  for (const Press& press : lost) Up(world, press.pointer, press.last.position);
}

void PointerRouter::Down(World& world, int pointer, Vector2 position, bool colliders) {
  if (Find(pointer) != nullptr) return;
  Press press;
  press.pointer = pointer;
  press.last.pointerId = pointer;
  press.last.position = press.last.pressPosition = position;
  // The oldest entry for this pointer is used up by this press, whatever the press lands on.
  if (const auto it = std::find_if(expected_clicks_.begin(), expected_clicks_.end(),
                                   [pointer](const auto& expected) { return expected.first == pointer; });
      it != expected_clicks_.end()) {
    press.click_target = std::move(it->second);
    expected_clicks_.erase(it);
  }
  if (GameObject* element = ElementAt(world, position)) {
    // Set even when no handler is found: an element that takes the pointer but has no callbacks
    // above it swallows the press, and colliders behind it get nothing.
    press.on_ui = true;
    press.target = PointerHandlerFor(element);
  } else if (colliders) {
    if (const std::optional<RaycastHit> hit = ColliderAt(position)) {
      press.target = hit->Object();
      press.last.onCollider = true;
      press.last.worldPosition = hit->point;
    }
  }
  presses_.push_back(press);
  Deliver(press.target.Get(), &Component::OnPointerDown, press.last);
}

void PointerRouter::Drag(Press& press, Vector2 position) {
  // The delta must be taken before the position is overwritten: from (10, 20) to (13, 20) it is
  // (3, 0). A pointer that stays still brings drags with a zero delta.
  press.last.delta = position - press.last.position;
  press.last.position = position;
  Deliver(press.target.Get(), &Component::OnPointerDrag, press.last);
}

void PointerRouter::Up(World& world, int pointer, Vector2 position) {
  Press* found = Find(pointer);
  if (found == nullptr) return;
  // The record is moved out and erased before any callback runs, so the pointer already counts as
  // up while OnPointerUp is handled.
  Press press = std::move(*found);
  presses_.erase(presses_.begin() + (found - presses_.data()));
  press.last.delta = position - press.last.position;
  press.last.position = position;
  GameObject* target = press.target.Get();
  Deliver(target, &Component::OnPointerUp, press.last);

  Button* button = nullptr;
  if (press.on_ui && target != nullptr && target->ActiveInHierarchy()) {
    GameObject* element = ElementAt(world, position);
    // Compares handlers rather than elements, so pressing a button's label and letting go over its
    // background still clicks. The button must sit on the handler object itself.
    if (element != nullptr && PointerHandlerFor(element) == target) button = target->GetComponent<Button>();
    if (button != nullptr && !button->IsActiveAndEnabled()) button = nullptr;
  }
  // An ordinary release that clicks no button writes no event; a scripted one goes on, with a null
  // button and hit false.
  if (button == nullptr && !press.click_target) return;
  EventFields fields;
  if (press.click_target) fields["target"] = *press.click_target;
  fields["button"] = button != nullptr ? EventFields(button->Owner().Path()) : EventFields(nullptr);
  fields["hit"] = button != nullptr && button->IsInteractable();
  // Written before Click runs, so the event comes ahead of anything the click itself emits.
  EventStream::Emit("click", fields);
  if (button != nullptr) button->Click();
}

}  // namespace engine
