#pragma once
// The one input state behind Input's queries; written only by InputFeed, the
// InputSystem and Input's on-screen holds. Not for game code.

#include <array>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/KeyChangeQueue.h"
#include "platform/input/KeyNames.h"

namespace engine {

struct KeyRecord {
  bool device = false;   // held on the keyboard
  int on_screen = 0;     // holds of on-screen controls
  bool down = false;     // went down this frame
  bool up = false;       // went up this frame
  bool Held() const { return device || on_screen > 0; }
};

struct MouseButtonRecord {
  bool held = false;
  bool down = false;
  bool up = false;
};

struct TouchRecord {
  Touch touch;
  bool began = false;  // this frame
  bool ended = false;  // this frame; gone in the next
};

struct InputState {
  std::vector<KeyRecord> keys = std::vector<KeyRecord>(static_cast<std::size_t>(KeyCount()));
  std::array<MouseButtonRecord, 3> mouse;
  Vector2 mouse_position;
  Vector2 mouse_axes;
  float scroll = 0;
  Vector3 acceleration;
  Vector2 move_stick;  // kept until the source changes it
  std::vector<TouchRecord> touches;
  std::vector<Touch> touch_list;  // what Input::Touches() gives, rebuilt on change
  bool cursor_visible = true;
  KeyChangeQueue on_screen_changes;

  // Start of the input phase: this frame's edges, axes and ended touches are cleared.
  void BeginFrame();
  // A change of one source of the key; the edges follow the combined state.
  void ChangeKey(KeyId key, bool device, int on_screen_delta);
  void RebuildTouchList();
};

InputState& TheInputState();

}  // namespace engine
