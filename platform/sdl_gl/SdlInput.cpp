/*
 * Turns the window events queued during a frame into calls on the engine's input feed. Poll walks
 * the queue in arrival order: mouse, wheel and finger events go straight to the feed, while key
 * events update the held movement flags and join a separate queue of key changes. Once the events
 * are cleared, it releases the key changes, then the summed look, and last the movement stick made
 * from keys and pad.
 */
#include "platform/sdl_gl/SdlInput.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/input/KeyNames.h"
#include "platform/sdl_gl/KeyMap.h"

namespace engine::desktop {
namespace {

// Goes from SDL code to engine name to KeyId; a key that fails either lookup gives nullopt, and
// Poll then queues no change for it.
std::optional<KeyId> EngineKey(SDL_Keycode code) {
  const std::optional<std::string_view> name = EngineKeyName(code);
  return name ? FindKey(*name) : std::nullopt;
}

// Right is 1 and middle 2, unlike SDL's own order; -1 marks a button that Poll drops.
int EngineMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

void SetMovementKey(MovementKeys& keys, SDL_Keycode code, bool down) {
  switch (code) {
    case SDLK_w: case SDLK_UP: keys.up = down; break;
    case SDLK_s: case SDLK_DOWN: keys.down = down; break;
    case SDLK_a: case SDLK_LEFT: keys.left = down; break;
    case SDLK_d: case SDLK_RIGHT: keys.right = down; break;
    default: break;
  }
}

}  // namespace

Vector2 SdlInput::ToScreen(float x, float y) const {
  // SDL counts rows from the top, the engine from the bottom.
  return {x, static_cast<float>(window_height_) - y};
}

void SdlInput::Poll(InputFeed& feed) {
  for (const SDL_Event& event : events_) {
    switch (event.type) {
      case SDL_KEYDOWN:
        SetMovementKey(keys_, event.key.keysym.sym, true);
        // Auto-repeat stops here, so a held key queues one press; setting its movement flag again
        // above changes nothing.
        if (event.key.repeat != 0) break;
        if (const std::optional<KeyId> key = EngineKey(event.key.keysym.sym)) key_changes_.Push(*key, true, true);
        break;
      case SDL_KEYUP:
        SetMovementKey(keys_, event.key.keysym.sym, false);
        if (const std::optional<KeyId> key = EngineKey(event.key.keysym.sym)) key_changes_.Push(*key, false);
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events report it
        feed.MouseMoveTo(ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        // The sign of y flips because SDL's yrel grows downwards.
        feed.MouseMotion({static_cast<float>(event.motion.xrel) * Input::kMouseAxisPerPixel,
                          -static_cast<float>(event.motion.yrel) * Input::kMouseAxisPerPixel});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        const int button = EngineMouseButton(event.button.button);
        if (button < 0) break;
        // The pointer moves first, so the button change happens at the event's own position.
        feed.MouseMoveTo(ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          feed.MouseButtonDown(button);
        } else {
          feed.MouseButtonUp(button);
        }
        break;
      }
      case SDL_MOUSEWHEEL: feed.Scroll(event.wheel.preciseY * Input::kScrollPerNotch); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int width = 0;
        int height = 0;
        // Positions are fractions of the window under the finger; SDL names it when it knows.
        SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID);
        if (window == nullptr) window = SDL_GetKeyboardFocus();
        if (window == nullptr) window = SDL_GetMouseFocus();
        if (window != nullptr) SDL_GetWindowSize(window, &width, &height);
        const Vector2 at = ToScreen(event.tfinger.x * static_cast<float>(width),
                                    event.tfinger.y * static_cast<float>(height));
        const int id = static_cast<int>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) feed.TouchBegin(id, at);
        if (event.type == SDL_FINGERMOTION) feed.TouchMove(id, at);
        if (event.type == SDL_FINGERUP) feed.TouchEnd(id, at);
        break;
      }
      default: break;
    }
  }
  // Only the raw events go; key_changes_ lives on between calls, since a press may have to wait
  // there.
  events_.clear();
  key_changes_.Apply(PressMayLand(feed.Clock()), [&feed](KeyId key, bool down) {
    if (down) {
      feed.KeyDown(key);
    } else {
      feed.KeyUp(key);
    }
  });
  if (look_.x != 0 || look_.y != 0) feed.MouseMotion(look_);
  // Look is a per-frame sum, so it starts again from zero, whereas pad_ keeps its value.
  look_ = {};
  const Vector2 keys = StickFromKeys(keys_);
  // Keys and pad add up, so each axis is clamped: 1 from the keys and 0.5 from the pad give 1, not
  // 1.5.
  feed.SetMoveStick({std::clamp(keys.x + pad_.x, -1.0f, 1.0f), std::clamp(keys.y + pad_.y, -1.0f, 1.0f)});
}

}  // namespace engine::desktop
