#pragma once
// The desktop host's input source: the window events of the frame, queued by the host
// as it pumps them and reported to the engine in the input phase.

#include <SDL.h>

#include <vector>

#include "platform/input/InputSource.h"

namespace engine::desktop {

class SdlInput : public InputSource {
 public:
  void Queue(const SDL_Event& event) { events_.push_back(event); }
  void SetWindowHeight(int height) { window_height_ = height; }
  // Right-stick look this frame, in axis units.
  void AddLook(Vector2 axes) { look_ = {look_.x + axes.x, look_.y + axes.y}; }

  void Poll(InputFeed& feed) override;

 private:
  Vector2 ToScreen(float x, float y) const;

  std::vector<SDL_Event> events_;
  int window_height_ = 0;
  Vector2 look_;
};

}  // namespace engine::desktop
