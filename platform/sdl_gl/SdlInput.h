#pragma once
// The desktop host's input source: the window events of the frame, queued by the host
// as it pumps them and reported to the engine in the input phase. The movement keys and
// a controller's left stick make the movement stick that on-screen joysticks show; a
// controller's accelerometer, or else the tilt keys (Tilt.h), the device's acceleration.
// A key press waits for the next frame that runs a physics step, so the hero's step sees it.

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/input/InputSource.h"
#include "platform/input/KeyChangeQueue.h"
#include "platform/sdl_gl/KeyMap.h"
#include "platform/sdl_gl/Tilt.h"

namespace engine::desktop {

class SdlInput : public InputSource {
 public:
  void Queue(const SDL_Event& event) { events_.push_back(event); }
  void SetWindowHeight(int height) { window_height_ = height; }
  // Right-stick look this frame, in axis units.
  void AddLook(Vector2 axes) { look_ = {look_.x + axes.x, look_.y + axes.y}; }
  // A controller's left stick, held until changed; zero when none is connected.
  void SetPad(Vector2 stick) { pad_ = stick; }
  // A controller accelerometer's reading as the phone's; none: the tilt keys decide.
  void SetControllerTilt(std::optional<Vector3> acceleration) { controller_tilt_ = acceleration; }

  void Poll(InputFeed& feed) override;

 private:
  Vector2 ToScreen(float x, float y) const;

  std::vector<SDL_Event> events_;
  int window_height_ = 0;
  Vector2 look_;
  KeyChangeQueue key_changes_;
  MovementKeys keys_;
  Vector2 pad_;
  TiltKeys tilt_keys_;
  std::optional<Vector3> controller_tilt_;
};

}  // namespace engine::desktop
