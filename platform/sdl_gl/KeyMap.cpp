/*
 * Translates raw input into the engine's terms: key codes into names, held movement keys into a
 * direction of length at most 1, and a controller axis into a value from -1 to 1. The functions
 * keep no state, and the names they return view string literals, so they stay valid for the
 * program's life.
 */
#include "platform/sdl_gl/KeyMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine::desktop {
namespace {

// The size must match the rows: a larger one would add entries with key 0 and an empty name, which
// EngineKeyName would then return for SDLK_UNKNOWN.
constexpr std::array<std::pair<SDL_Keycode, std::string_view>, 45> kNamed = {{
    {SDLK_SPACE, "space"},         {SDLK_RETURN, "return"},       {SDLK_ESCAPE, "escape"},
    {SDLK_BACKSPACE, "backspace"}, {SDLK_TAB, "tab"},             {SDLK_DELETE, "delete"},
    {SDLK_INSERT, "insert"},       {SDLK_HOME, "home"},           {SDLK_END, "end"},
    {SDLK_PAGEUP, "page up"},      {SDLK_PAGEDOWN, "page down"},  {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},           {SDLK_LEFT, "left"},           {SDLK_RIGHT, "right"},
    {SDLK_LSHIFT, "left shift"},   {SDLK_RSHIFT, "right shift"},  {SDLK_LCTRL, "left ctrl"},
    {SDLK_RCTRL, "right ctrl"},    {SDLK_LALT, "left alt"},       {SDLK_RALT, "right alt"},
    {SDLK_CAPSLOCK, "caps lock"},  {SDLK_MINUS, "-"},             {SDLK_EQUALS, "="},
    {SDLK_LEFTBRACKET, "["},       {SDLK_RIGHTBRACKET, "]"},      {SDLK_SEMICOLON, ";"},
    {SDLK_QUOTE, "'"},             {SDLK_COMMA, ","},             {SDLK_PERIOD, "."},
    {SDLK_SLASH, "/"},             {SDLK_BACKSLASH, "\\"},        {SDLK_BACKQUOTE, "`"},
    {SDLK_F1, "f1"},               {SDLK_F2, "f2"},               {SDLK_F3, "f3"},
    {SDLK_F4, "f4"},               {SDLK_F5, "f5"},               {SDLK_F6, "f6"},
    {SDLK_F7, "f7"},               {SDLK_F8, "f8"},               {SDLK_F9, "f9"},
    {SDLK_F10, "f10"},             {SDLK_F11, "f11"},             {SDLK_F12, "f12"},
}};

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDigits = "0123456789";
constexpr float kStickDeadZone = 0.2f;

}  // namespace

std::optional<std::string_view> EngineKeyName(SDL_Keycode key) {
  // SDL's letter codes run consecutively, as in ASCII, so SDLK_c is offset 2 and gives "c".
  if (key >= SDLK_a && key <= SDLK_z) return kLetters.substr(static_cast<std::size_t>(key - SDLK_a), 1);
  if (key >= SDLK_0 && key <= SDLK_9) return kDigits.substr(static_cast<std::size_t>(key - SDLK_0), 1);
  for (const auto& [code, name] : kNamed) {
    if (code == key) return name;
  }
  return std::nullopt;
}

Vector2 StickFromKeys(const MovementKeys& keys) {
  Vector2 direction{static_cast<float>(keys.right) - static_cast<float>(keys.left),
                    static_cast<float>(keys.up) - static_cast<float>(keys.down)};
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // Up and right give (1, 1), of length about 1.414, cut to about (0.707, 0.707). With nothing
  // held the length is 0 and the division is skipped.
  if (length > 1) direction = {direction.x / length, direction.y / length};
  return direction;
}

float StickAxis(int raw) {
  // The clamp is for -32768, which would come out just below -1.
  const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  // Past this point the output starts from 0 at the zone's edge, without a jump: a value of 0.5
  // becomes (0.5 - 0.2) / 0.8 = 0.375.
  if (std::fabs(value) < kStickDeadZone) return 0;
  // Rescaled past the dead zone, so the stick still reaches every speed.
  return std::copysign((std::fabs(value) - kStickDeadZone) / (1 - kStickDeadZone), value);
}

}  // namespace engine::desktop
