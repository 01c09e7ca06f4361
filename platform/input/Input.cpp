/*
 * Holds the single input state, answers game code's queries from it and applies what devices and
 * on-screen controls report. BeginFrame has to come first in a frame: it clears the edges and axes
 * that the feed then sets anew. On-screen key changes are only queued here, while on-screen axis
 * turns take effect at once. Queries by name resolve to a record, and an unknown name gives a null
 * record that reads as false. Touches are kept twice, as records with flags and as the plain list
 * that queries return, so each change to the records must be followed by a rebuild.
 */
#include "platform/input/Input.h"

#include <set>
#include <string>

#include "platform/core/EventStream.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Log.h"
#include "platform/input/InputSource.h"
#include "platform/input/InputState.h"

namespace engine {
namespace {

// Each unknown name is reported once, not once a frame.
void WarnOnce(const std::string& what, std::string_view name) {
  // Lasts as long as the process, so Input::Reset does not bring a warning back. Kind and name
  // together form the entry: the same unknown name warns once as a key and once as a button.
  static std::set<std::string, std::less<>> warned;
  std::string key = what + ":" + std::string(name);
  if (!warned.insert(key).second) return;
  Log::Warning("Input has no " + what + " named \"" + std::string(name) + "\"");
}

// The shared end of the key and button queries. The pointer leads into the state's vector, so use
// it at once and do not keep it: Reset replaces the vector.
const KeyRecord* Record(std::optional<KeyId> key, const char* what, std::string_view name) {
  if (!key) {
    WarnOnce(what, name);
    return nullptr;
  }
  return &TheInputState().keys[static_cast<std::size_t>(*key)];
}

const KeyRecord* Key(std::string_view name) { return Record(FindKey(name), "key", name); }
const KeyRecord* Button(std::string_view name) { return Record(FindButtonKey(name), "button", name); }

const MouseButtonRecord* Mouse(int button) {
  // Out of range is quietly no button, without the warning that names get.
  if (button < 0 || button > 2) return nullptr;
  return &TheInputState().mouse[static_cast<std::size_t>(button)];
}

void ChangeOnScreen(std::string_view name, bool press) {
  const std::optional<KeyId> key = FindKeyOrButton(name);
  if (!key) {
    WarnOnce("key or button", name);
    return;
  }
  // Only a press is told to wait for a physics step. A release queued behind a waiting press of
  // the same key waits with it, so a quick tap is not lost between steps.
  TheInputState().on_screen_changes.Push(*key, press, press);
}

}  // namespace

InputState& TheInputState() {
  static InputState state;
  return state;
}

void InputState::BeginFrame() {
  // Only the edges go; what is held stays held until its source lets go.
  for (KeyRecord& key : keys) key.down = key.up = false;
  for (MouseButtonRecord& button : mouse) button.down = button.up = false;
  mouse_axes = {};
  scroll = 0;
  const std::size_t before = touches.size();
  // A touch that ended last frame has been readable for that whole frame and can go now.
  std::erase_if(touches, [](const TouchRecord& record) { return record.ended; });
  bool changed = touches.size() != before;
  for (TouchRecord& record : touches) {
    // A touch that was already still has the same entry in the list, so a frame without changes
    // skips the rebuild and leaves the mouse position alone.
    changed = changed || record.began || record.touch.phase != TouchPhase::Stationary;
    record.began = false;
    record.touch.phase = TouchPhase::Stationary;
    record.touch.deltaPosition = {};
  }
  if (changed) RebuildTouchList();
}

void InputState::ChangeKey(KeyId key, bool device_held, int on_screen_delta) {
  KeyRecord& record = keys[static_cast<std::size_t>(key)];
  // Edges compare the combined state before and after. If a key is held on the keyboard and on
  // screen, letting go of one gives no up edge; letting go of the second does.
  const bool was_held = record.Held();
  record.device = device_held;
  // Stops at 0, so a surplus release does no lasting harm. At -1, the next press would only come
  // back to 0 and not count as held.
  record.on_screen = std::max(0, record.on_screen + on_screen_delta);
  if (!was_held && record.Held()) record.down = true;
  // A press and release within one frame leave both edges set, though the key no longer reads as
  // held.
  if (was_held && !record.Held()) record.up = true;
}

void InputState::RebuildTouchList() {
  // With no touches left, the mouse position stays where it last was instead of jumping to the
  // origin.
  touch_list.clear();
  for (const TouchRecord& record : touches) touch_list.push_back(record.touch);
  // As phones report it: the mouse is where the first finger of the list is.
  if (!touch_list.empty()) mouse_position = touch_list.front().position;
}

// --- Queries ---------------------------------------------------------------------------

bool Input::GetKey(std::string_view name) {
  const KeyRecord* key = Key(name);
  return key != nullptr && key->Held();
}

bool Input::GetKeyDown(std::string_view name) {
  const KeyRecord* key = Key(name);
  return key != nullptr && key->down;
}

bool Input::GetKeyUp(std::string_view name) {
  const KeyRecord* key = Key(name);
  return key != nullptr && key->up;
}

// Skips the name lookup but not the check: an InputKey made from an unknown name warns here, at
// its first read, not when it was made.
bool Input::GetKey(const InputKey& key) {
  const KeyRecord* record = Record(key.id_, key.kind_, key.name_);
  return record != nullptr && record->Held();
}

bool Input::GetKeyDown(const InputKey& key) {
  const KeyRecord* record = Record(key.id_, key.kind_, key.name_);
  return record != nullptr && record->down;
}

bool Input::GetKeyUp(const InputKey& key) {
  const KeyRecord* record = Record(key.id_, key.kind_, key.name_);
  return record != nullptr && record->up;
}

bool Input::GetButton(std::string_view name) {
  // A button resolves to a key's record, so its held state and edges are those of that key.
  const KeyRecord* key = Button(name);
  return key != nullptr && key->Held();
}

bool Input::GetButtonDown(std::string_view name) {
  const KeyRecord* key = Button(name);
  return key != nullptr && key->down;
}

bool Input::GetButtonUp(std::string_view name) {
  const KeyRecord* key = Button(name);
  return key != nullptr && key->up;
}

float Input::GetAxis(std::string_view name) {
  const InputState& state = TheInputState();
  if (name == "Mouse X") return state.mouse_axes.x;
  if (name == "Mouse Y") return state.mouse_axes.y;
  if (name == "Mouse ScrollWheel") return state.scroll;
  WarnOnce("axis", name);
  return 0;
}

bool Input::GetMouseButton(int button) {
  const MouseButtonRecord* record = Mouse(button);
  return record != nullptr && record->held;
}

bool Input::GetMouseButtonDown(int button) {
  const MouseButtonRecord* record = Mouse(button);
  return record != nullptr && record->down;
}

bool Input::GetMouseButtonUp(int button) {
  const MouseButtonRecord* record = Mouse(button);
  return record != nullptr && record->up;
}

Vector2 Input::MousePosition() { return TheInputState().mouse_position; }

int Input::TouchCount() { return static_cast<int>(TheInputState().touch_list.size()); }

Touch Input::GetTouch(int index) {
  const std::vector<Touch>& touches = TheInputState().touch_list;
  // The default touch looks like finger 0 just beginning, so compare the index with TouchCount
  // first.
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  return touches[static_cast<std::size_t>(index)];
}

// A reference to the live list, not a snapshot: the next touch change rebuilds it, so copy what
// must last longer.
const std::vector<Touch>& Input::Touches() { return TheInputState().touch_list; }

Vector3 Input::Acceleration() { return TheInputState().acceleration; }

Vector2 Input::MoveStick() { return TheInputState().move_stick; }

bool Input::CursorVisible() { return TheInputState().cursor_visible; }

void Input::SetCursorVisible(bool visible) {
  InputState& state = TheInputState();
  // Setting the same value again emits nothing, so each "cursor" event is a real change.
  if (state.cursor_visible == visible) return;
  state.cursor_visible = visible;
  EventStream::Emit("cursor", {{"visible", visible}});
}

void Input::HoldOnScreen(std::string_view key_or_button) { ChangeOnScreen(key_or_button, true); }

void Input::ReleaseOnScreen(std::string_view key_or_button) { ChangeOnScreen(key_or_button, false); }

void Input::TurnAxisOnScreen(std::string_view axis, float amount) {
  InputState& state = TheInputState();
  if (axis == "Mouse X") {
    // Written directly, not queued, and wiped by the next BeginFrame; several turns in one frame
    // add up.
    state.mouse_axes.x += amount;
  } else if (axis == "Mouse Y") {
    state.mouse_axes.y += amount;
  } else {
    WarnOnce("axis", axis);
  }
}

// Assigns into the same object, so references to the state stay valid. Queued on-screen changes
// are dropped too, and the cursor comes back without a "cursor" event.
void Input::Reset() { TheInputState() = InputState(); }

// --- The feed --------------------------------------------------------------------------

void InputFeed::KeyDown(KeyId key) {
  // Repeated downs of a held key are dropped. The delta of 0 leaves on-screen holds as they are.
  if (!state_.keys[static_cast<std::size_t>(key)].device) state_.ChangeKey(key, true, 0);
}

void InputFeed::KeyUp(KeyId key) {
  if (state_.keys[static_cast<std::size_t>(key)].device) state_.ChangeKey(key, false, 0);
}

// A touch change later in the same frame overrides this with the first finger's position.
void InputFeed::MouseMoveTo(Vector2 position) { state_.mouse_position = position; }

void InputFeed::MouseButtonDown(int button) {
  if (button < 0 || button > 2) return;
  MouseButtonRecord& record = state_.mouse[static_cast<std::size_t>(button)];
  // A second down without an up must not set the edge again.
  if (record.held) return;
  record.held = record.down = true;
}

void InputFeed::MouseButtonUp(int button) {
  if (button < 0 || button > 2) return;
  MouseButtonRecord& record = state_.mouse[static_cast<std::size_t>(button)];
  if (!record.held) return;
  record.held = false;
  record.up = true;
}

// Adds up, so several reports in one frame give their total travel.
void InputFeed::MouseMotion(Vector2 axes) { state_.mouse_axes += axes; }

void InputFeed::Scroll(float axis) { state_.scroll += axis; }

namespace {

TouchRecord* LiveTouch(InputState& state, int id) {
  for (TouchRecord& record : state.touches) {
    // Ended records are passed over, so a finger id may be used again in the frame it ended; the
    // list then holds both touches.
    if (record.touch.fingerId == id && !record.ended) return &record;
  }
  return nullptr;
}

void WarnTouch(int id, const char* what) {
  Log::Warning("Touch " + std::to_string(id) + " " + what + "; the touch event was ignored");
}

}  // namespace

void InputFeed::TouchBegin(int id, Vector2 position) {
  if (LiveTouch(state_, id) != nullptr) return WarnTouch(id, "is already down");
  // The record's last two values are began and ended.
  state_.touches.push_back({{id, position, {}, TouchPhase::Began}, true, false});
  state_.RebuildTouchList();
}

void InputFeed::TouchMove(int id, Vector2 position) {
  TouchRecord* record = LiveTouch(state_, id);
  if (record == nullptr) return WarnTouch(id, "is not down");
  // Worked out before the position is overwritten, and added up: moves from 10 to 14 to 20 in one
  // frame give 4 + 6 = 10.
  record->touch.deltaPosition += position - record->touch.position;
  record->touch.position = position;
  // A touch that moves in its first frame still reads Began, so game code does not miss its start.
  if (!record->began) record->touch.phase = TouchPhase::Moved;
  state_.RebuildTouchList();
}

void InputFeed::TouchEnd(int id, Vector2 position) {
  TouchRecord* record = LiveTouch(state_, id);
  if (record == nullptr) return WarnTouch(id, "is not down");
  record->touch.deltaPosition += position - record->touch.position;
  record->touch.position = position;
  // Ended wins even for a touch that began this frame, so a tap within one frame shows only as
  // Ended.
  record->touch.phase = TouchPhase::Ended;
  // The record stays for this frame's queries; the next BeginFrame removes it.
  record->ended = true;
  state_.RebuildTouchList();
}

// Acceleration, like the stick below, is not cleared by BeginFrame: the last value fed holds until
// another arrives.
void InputFeed::SetAcceleration(Vector3 acceleration) { state_.acceleration = acceleration; }

void InputFeed::SetMoveStick(Vector2 direction) { state_.move_stick = direction; }

}  // namespace engine
