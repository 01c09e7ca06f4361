#pragma once
// A world with the input phase and the pointer router, a 1280×720 screen, and helpers
// that build UI elements and play the mouse or a finger over them.

#include <string>
#include <vector>

#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UITypes.h"

namespace engine::test {

// Writes every pointer callback it gets into a shared list.
class PointerLog : public Component {
 public:
  static constexpr const char* kTypeName = "PointerLog";
  static void Describe(ClassBuilder<PointerLog>&) {}
  std::vector<std::string>* lines = nullptr;
  void OnPointerDown(const PointerEvent& e) override { Write("down", e); }
  void OnPointerDrag(const PointerEvent& e) override { Write("drag", e); }
  void OnPointerUp(const PointerEvent& e) override { Write("up", e); }

 private:
  void Write(const char* what, const PointerEvent& e) {
    lines->push_back(Owner().Name() + " " + what + " " + std::to_string(e.pointerId) + " " +
                     std::to_string(static_cast<int>(e.position.x)) + "," + std::to_string(static_cast<int>(e.position.y)) +
                     " d" + std::to_string(static_cast<int>(e.delta.x)) + "," + std::to_string(static_cast<int>(e.delta.y)));
  }
};

class UITestWorld {
 public:
  UITestWorld() {
    RegisterUITypes();
    Input::Reset();
    Screen::SetSize(1280, 720);
    world.AddSystem(FramePhase::Input, &system);
    world.AddSystem(FramePhase::Pointer, &router);
  }
  ~UITestWorld() { Input::Reset(); }
  UITestWorld(const UITestWorld&) = delete;
  UITestWorld& operator=(const UITestWorld&) = delete;

  // A canvas whose units are the screen's pixels.
  GameObject* MakeCanvas(const std::string& name = "UI", int sorting_order = 0) {
    GameObject* object = world.CreateObject(name);
    Canvas* canvas = object->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->sortingOrder = sorting_order;
    return object;
  }

  // A rectangle pinned at the parent's centre, its own centre `offset` away from it.
  GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 offset, Vector2 size) {
    GameObject* object = world.CreateObject(name, parent);
    object->AddComponent<UIRect>()->size = size;
    object->GetTransform().SetLocalPosition({offset.x, offset.y, 0});
    return object;
  }

  GameObject* MakePanel(const std::string& name, GameObject* parent, Vector2 offset, Vector2 size) {
    GameObject* object = MakeRect(name, parent, offset, size);
    object->AddComponent<Image>();
    return object;
  }

  PointerLog* Log(GameObject* object) {
    PointerLog* log = object->AddComponent<PointerLog>();
    log->lines = &lines;
    return log;
  }

  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) world.Step(FrameClock::ToTicks(1.0 / 60));
  }
  void MouseDown(Vector2 at) {
    input.Queue([at](InputFeed& feed) {
      feed.MouseMoveTo(at);
      feed.MouseButtonDown(0);
    });
  }
  void MouseMove(Vector2 at) {
    input.Queue([at](InputFeed& feed) { feed.MouseMoveTo(at); });
  }
  void MouseUp(Vector2 at) {
    input.Queue([at](InputFeed& feed) {
      feed.MouseMoveTo(at);
      feed.MouseButtonUp(0);
    });
  }
  // Press in one frame, release in the next.
  void Click(Vector2 at) {
    MouseDown(at);
    Frames();
    MouseUp(at);
    Frames();
  }

  World world;
  ScriptedInput input;
  InputSystem system{&input};
  PointerRouter router;
  std::vector<std::string> lines;
};

// Screen points of the 1280×720 test screen.
inline constexpr Vector2 kCentre{640, 360};

}  // namespace engine::test
