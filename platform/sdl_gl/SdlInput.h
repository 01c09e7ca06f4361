#pragma once
// The desktop host's input source: the window events of the frame, queued by the host
// as it pumps them and reported to the engine in the input phase. The movement keys and
// a controller's left stick make the movement stick that on-screen joysticks show. A key
// press waits for the next frame that runs a physics step, so the hero's step sees it.

#include <SDL.h>

#include <vector>

#include "platform/input/InputSource.h"
#include "platform/input/KeyChangeQueue.h"
#include "platform/sdl_gl/KeyMap.h"

namespace engine::desktop {

class SdlInput : public InputSource {
 public:
  void Queue(const SDL_Event& event) { events_.push_back(event); }
  void SetWindowHeight(int height) { window_height_ = height; }
  // Right-stick look this frame, in axis units.
  void AddLook(Vector2 axes) { look_ = {look_.x + axes.x, look_.y + axes.y}; }
  // A controller's left stick, held until changed; zero when none is connected.
  void SetPad(Vector2 stick) { pad_ = stick; }

  void Poll(InputFeed& feed) override;

 private:
  Vector2 ToScreen(float x, float y) const;

  std::vector<SDL_Event> events_;
  int window_height_ = 0;
  Vector2 look_;
  KeyChangeQueue key_changes_;
  MovementKeys keys_;
  Vector2 pad_;
};

}  // namespace engine::desktop
