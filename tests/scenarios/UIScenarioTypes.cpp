// Test components for the scenarios that work the UI and the input: a panel switcher
// that buttons call, and a probe that writes what the input phase delivered. They
// register when the test program starts.

#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Joystick.h"

namespace engine {
namespace {

// Shows and hides objects by path.
class Panels : public Component {
 public:
  static constexpr const char* kTypeName = "Panels";
  static void Describe(ClassBuilder<Panels>& c) {
    c.Method("Show", &Panels::Show);
    c.Method("Hide", &Panels::Hide);
  }
  void Show(const std::string& path) { Switch(path, true); }
  void Hide(const std::string& path) { Switch(path, false); }

 private:
  void Switch(const std::string& path, bool active) {
    if (GameObject* object = GetWorld().FindByPath(path)) object->SetActive(active);
  }
};

std::string Pair(float x, float y) {
  char text[64];
  std::snprintf(text, sizeof text, "%g %g", static_cast<double>(x), static_cast<double>(y));
  return text;
}

// Logs, per physics step and per update, what differs from rest; and its element's
// pointer callbacks.
class InputProbe : public Component {
 public:
  static constexpr const char* kTypeName = "InputProbe";
  static void Describe(ClassBuilder<InputProbe>&) {}

  void FixedUpdate() override {
    if (Input::GetButtonDown("Jump")) Log::Info("step: Jump down");
  }
  void Update() override {
    std::string seen;
    if (Input::GetButtonDown("Jump")) seen += " Jump-down";
    if (Input::GetButtonUp("Jump")) seen += " Jump-up";
    if (Input::GetKey("left shift")) seen += " shift";
    if (Input::GetAxis("Mouse X") != 0 || Input::GetAxis("Mouse Y") != 0) {
      seen += " mouse " + Pair(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"));
    }
    if (Input::GetAxis("Mouse ScrollWheel") != 0) seen += " scroll " + Pair(Input::GetAxis("Mouse ScrollWheel"), 0);
    if (const Joystick* stick = GetWorld().FindObjectOfType<Joystick>(); stick != nullptr && stick->Direction() != Vector2()) {
      seen += " stick " + Pair(stick->Horizontal(), stick->Vertical());
    }
    if (Input::Acceleration() != Vector3()) seen += " accel " + Pair(Input::Acceleration().x, Input::Acceleration().z);
    if (Input::TouchCount() > 0) seen += " touches " + std::to_string(Input::TouchCount());
    if (!seen.empty()) Log::Info("update:" + seen);
  }
  void OnPointerDown(const PointerEvent& e) override { Write("press", e); }
  void OnPointerDrag(const PointerEvent& e) override { Write("drag", e); }
  void OnPointerUp(const PointerEvent& e) override { Write("release", e); }

 private:
  static void Write(const char* what, const PointerEvent& e) {
    Log::Info(std::string(what) + " " + std::to_string(e.pointerId) + " at " + Pair(e.position.x, e.position.y));
  }
};

const bool registered = [] {
  TypeOf<Panels>();
  TypeOf<InputProbe>();
  return true;
}();

}  // namespace
}  // namespace engine
