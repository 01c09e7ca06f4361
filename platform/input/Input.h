#pragma once
// What game code reads of the player's devices: keys by name (held, gone down, gone
// up), the virtual buttons and axes, the mouse, touches and the device's acceleration,
// and the cursor's visibility. The state changes only in the input phase at the start
// of each frame, so a key that went down reads so for the whole frame: in every physics
// step and in every update of it, and no longer in the next. Hosts feed it through an
// InputSource (InputSource.h). Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyNames.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin at the bottom-left corner
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// A key or a virtual button found by its name once, for code that reads it every step:
// a query by name is a hash of the text each time.
class InputKey {
 public:
  static InputKey Key(std::string_view name) { return {FindKey(name), name, "key"}; }
  static InputKey Button(std::string_view name) { return {FindButtonKey(name), name, "button"}; }

 private:
  friend class Input;
  InputKey(std::optional<KeyId> id, std::string_view name, const char* kind) : id_(id), name_(name), kind_(kind) {}
  std::optional<KeyId> id_;
  std::string name_;  // for the warning an unknown one gives when read
  const char* kind_;
};

class Input {
 public:
  // "Mouse X" and "Mouse Y" per pixel of mouse travel, for hosts that feed pixels.
  static constexpr float kMouseAxisPerPixel = 0.1f;
  // "Mouse ScrollWheel" for one notch of the wheel.
  static constexpr float kScrollPerNotch = 0.1f;

  // Keys by name ("w", "left shift", "escape", "1"); an unknown name reads false and is
  // logged once.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);

  // Virtual buttons: "Jump" (space, or an on-screen control holding it).
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  // The same, for a key or button found once.
  static bool GetKey(const InputKey& key);
  static bool GetKeyDown(const InputKey& key);
  static bool GetKeyUp(const InputKey& key);

  // "Mouse X", "Mouse Y" (this frame's mouse travel) and "Mouse ScrollWheel"; an
  // unknown axis reads 0 and is logged once.
  static float GetAxis(std::string_view name);

  // Buttons 0 (left), 1 (right), 2 (middle).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();

  // The touches of this frame in the order they began; one that ended stays for the
  // frame in which it ended.
  static int TouchCount();
  static Touch GetTouch(int index);  // an index outside the list gives a default touch
  static const std::vector<Touch>& Touches();

  // In units of gravity; a phone lying flat reads (0, 0, -1). Zero until fed.
  static Vector3 Acceleration();

  // The walking direction of a keyboard or a controller's stick, each axis -1..1, for
  // the on-screen joysticks to show (Joystick); zero while none is fed.
  static Vector2 MoveStick();

  // Each change is a "cursor" event.
  static bool CursorVisible();
  static void SetCursorVisible(bool visible);

  // On-screen controls hold a key or a virtual button while they are pressed. The
  // change lands in the next frame's input phase, a press in a frame that runs a
  // physics step, so the steps see it go down. Holds of several controls add up.
  static void HoldOnScreen(std::string_view key_or_button);
  static void ReleaseOnScreen(std::string_view key_or_button);
  // An on-screen control turns "Mouse X" or "Mouse Y" by `amount` for the rest of this
  // frame, as a drag would: the updates and after-updates see it, the frame's physics
  // steps have run already.
  static void TurnAxisOnScreen(std::string_view axis, float amount);

  // Everything back to rest: no key held, no touch, the cursor shown. Hosts call it
  // before a run.
  static void Reset();
};

}  // namespace engine
