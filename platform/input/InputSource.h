#pragma once
// The seam between a host and the input state. Once a frame, in the input phase, the
// InputSystem opens the state for writing and asks the host's source to report what
// happened since the last frame, in the order it happened: the desktop host from its
// window events, the headless host from its scenario script (ScriptedInput).

#include "platform/input/KeyNames.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

class FrameClock;
struct InputState;

class InputFeed {
 public:
  InputFeed(InputState& state, const FrameClock& clock) : state_(state), clock_(clock) {}

  void KeyDown(KeyId key);
  void KeyUp(KeyId key);
  void MouseMoveTo(Vector2 position);
  void MouseButtonDown(int button);  // 0..2; others are ignored
  void MouseButtonUp(int button);
  // Added to the "Mouse X" and "Mouse Y" axes of this frame.
  void MouseMotion(Vector2 axes);
  // Added to the "Mouse ScrollWheel" axis of this frame.
  void Scroll(float axis);
  // A begin for an id that is down, or a move or end for one that is not, is logged
  // and ignored.
  void TouchBegin(int id, Vector2 position);
  void TouchMove(int id, Vector2 position);
  void TouchEnd(int id, Vector2 position);
  void SetAcceleration(Vector3 acceleration);
  // Held until changed: the keyboard's movement keys or a controller's stick.
  void SetMoveStick(Vector2 direction);

  // The frame being polled, already begun: whether it runs a physics step, its time scale.
  const FrameClock& Clock() const { return clock_; }

 private:
  InputState& state_;
  const FrameClock& clock_;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Poll(InputFeed& feed) = 0;
};

}  // namespace engine
