#pragma once
// Delivers the pointers' presses, drags and releases (phase 3 of the frame, before the
// updates). The mouse is pointer -1, each touch its own id. A press goes to the topmost
// UI element under the pointer that takes it: to the components with pointer callbacks
// on that element, or on the nearest object above it that has some. Where no element
// takes it, a press of the mouse or of the first touch goes to the components of the
// object whose collider (trigger or not) the main camera sees first under it. Every later frame
// while the pointer is held brings a drag, and letting go a release, to the same
// components wherever the pointer is by then. A press and a release on the same button
// click it. Each click on a button is a "click" event (the button's path, and whether
// it was interactable); a click a script asked for names its target as well, and is
// written even when it hit no button. Hosts add the router to their world in
// FramePhase::Pointer and remove it before it goes.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/input/PointerEvent.h"

namespace engine {

class PointerRouter : public FrameSystem {
 public:
  void RunPhase(FramePhase phase, World& world) override;

  // The next press of this pointer is a scripted click on `target` (as the script
  // wrote it); its release writes the "click" event.
  void ExpectClick(int pointer, std::string target);

 private:
  struct Press {
    int pointer = kMousePointerId;
    Ref<GameObject> target;  // whose components get the drags and the release
    bool on_ui = false;
    bool fresh = true;  // pressed in this frame: no drag yet
    PointerEvent last;
    std::optional<std::string> click_target;
  };

  Press* Find(int pointer);
  void Down(World& world, int pointer, Vector2 position, bool colliders);
  void Drag(Press& press, Vector2 position);
  void Up(World& world, int pointer, Vector2 position);
  void RouteMouse(World& world);
  void RouteTouches(World& world);

  std::vector<Press> presses_;
  std::vector<std::pair<int, std::string>> expected_clicks_;
};

}  // namespace engine
