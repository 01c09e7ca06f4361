/*
 * Turns the words of input commands into actions that drive ScriptedInput. Each definition pairs a
 * usage text and word limits with a parse function, which checks the words first and returns an
 * empty action with `error` set when it refuses them. What it accepts is stored, already
 * converted, in the returned action, so running the action reads no text except the verb. Key
 * actions call ScriptedInput directly, while the others queue an event that acts on an InputFeed
 * later. Each action returns 0, so the script does not wait.
 */
#include "platform/script/InputActions.h"

#include <cmath>

#include "platform/input/ScriptedInput.h"

namespace engine {
namespace {

using Args = std::vector<ScriptWord>;

std::optional<float> ReadFloat(const ScriptWord& word, const char* what, std::string& error) {
  const std::optional<double> value = ReadNumber(word);
  // The test is made after narrowing, because a value can be finite as a double and infinite as a
  // float: 1e39 is refused here.
  if (!value || !std::isfinite(static_cast<float>(*value))) {
    error = std::string(what) + " must be a number, not \"" + word.text + "\"";
    return std::nullopt;
  }
  return static_cast<float>(*value);
}

// Reads args[first], args[first + 1] ... as the numbers named in `names`.
bool ReadFloats(const Args& args, std::size_t first, std::initializer_list<const char*> names, float* out,
                std::string& error) {
  // The caller guarantees enough words in `args` and room in `out` for each name. For touch,
  // `first` is 2, so args[2] goes to out[0] as X and args[3] to out[1] as Y. On failure, numbers
  // already read stay in `out`.
  std::size_t i = first;
  for (const char* name : names) {
    const std::optional<float> value = ReadFloat(args[i], name, error);
    if (!value) return false;
    *out++ = *value;
    ++i;
  }
  return true;
}

// The action owns its event but only refers to `input`, which must outlive it. Running the action
// again queues the same event again.
ScenarioAction Queue(ScriptedInput& input, ScriptedInput::Event event) {
  return [&input, event = std::move(event)](ScenarioContext&) {
    input.Queue(event);
    return 0;
  };
}

ActionDefinition KeyAction(ScriptedInput& input) {
  return {"key down|up|tap NAME", 2, 2, [&input](const Args& args, std::string& error) -> ScenarioAction {
            const std::string& verb = args[0].text;
            if (verb != "down" && verb != "up" && verb != "tap") {
              error = "\"key\" takes down, up or tap, not \"" + verb + "\"";
              return {};
            }
            // The name is looked up while parsing, so an unknown key is refused before the action
            // ever runs.
            const std::optional<KeyId> key = FindKey(args[1].text);
            if (!key) {
              error = "there is no key named \"" + args[1].text + "\" (names with spaces go in quotes: \"left shift\")";
              return {};
            }
            return [&input, verb, key = *key](ScenarioContext&) {
              if (verb == "tap") {
                input.KeyTap(key);
              } else {
                // Only down and up reach this branch, so false here means up.
                input.KeyChange(key, verb == "down");
              }
              return 0;
            };
          }};
}

ActionDefinition PointerAction(ScriptedInput& input) {
  return {"pointer down|move|up X Y", 3, 3, [&input](const Args& args, std::string& error) -> ScenarioAction {
            const std::string& verb = args[0].text;
            if (verb != "down" && verb != "move" && verb != "up") {
              error = "\"pointer\" takes down, move or up, not \"" + verb + "\"";
              return {};
            }
            float xy[2];
            if (!ReadFloats(args, 1, {"X", "Y"}, xy, error)) return {};
            return Queue(input, [verb, position = Vector2{xy[0], xy[1]}](InputFeed& feed) {
              // The pointer moves before the button changes, so "pointer down 100 200" presses at
              // (100, 200) and not where the pointer was. With "move" neither button line applies.
              feed.MouseMoveTo(position);
              if (verb == "down") feed.MouseButtonDown(0);
              if (verb == "up") feed.MouseButtonUp(0);
            });
          }};
}

ActionDefinition TouchAction(ScriptedInput& input) {
  return {"touch begin|move|end ID X Y", 4, 4, [&input](const Args& args, std::string& error) -> ScenarioAction {
            const std::string& verb = args[0].text;
            if (verb != "begin" && verb != "move" && verb != "end") {
              error = "\"touch\" takes begin, move or end, not \"" + verb + "\"";
              return {};
            }
            const std::optional<int> id = ReadInt(args[1]);
            if (!id || *id < 0) {
              error = "ID must be a whole number of 0 or more, not \"" + args[1].text + "\"";
              return {};
            }
            float xy[2];
            // args[1] is the ID, so the coordinates start at index 2.
            if (!ReadFloats(args, 2, {"X", "Y"}, xy, error)) return {};
            return Queue(input, [verb, id = *id, position = Vector2{xy[0], xy[1]}](InputFeed& feed) {
              if (verb == "begin") feed.TouchBegin(id, position);
              if (verb == "move") feed.TouchMove(id, position);
              if (verb == "end") feed.TouchEnd(id, position);
            });
          }};
}

ActionDefinition AccelAction(ScriptedInput& input) {
  return {"accel X Y Z", 3, 3, [&input](const Args& args, std::string& error) -> ScenarioAction {
            float xyz[3];
            if (!ReadFloats(args, 0, {"X", "Y", "Z"}, xyz, error)) return {};
            return Queue(input, [a = Vector3{xyz[0], xyz[1], xyz[2]}](InputFeed& feed) { feed.SetAcceleration(a); });
          }};
}

ActionDefinition ScrollAction(ScriptedInput& input) {
  return {"scroll V", 1, 1, [&input](const Args& args, std::string& error) -> ScenarioAction {
            const std::optional<float> v = ReadFloat(args[0], "V", error);
            if (!v) return {};
            return Queue(input, [v = *v](InputFeed& feed) { feed.Scroll(v); });
          }};
}

ActionDefinition MouseAction(ScriptedInput& input) {
  return {"mouse DX DY", 2, 2, [&input](const Args& args, std::string& error) -> ScenarioAction {
            float d[2];
            if (!ReadFloats(args, 0, {"DX", "DY"}, d, error)) return {};
            return Queue(input, [axes = Vector2{d[0], d[1]}](InputFeed& feed) { feed.MouseMotion(axes); });
          }};
}

}  // namespace

// The parse functions and the actions they make hold a reference to `input`, so it must outlive
// both. Renaming a command means changing the name here, its usage text and any message that
// quotes it.
void AddInputActions(ActionRegistry& actions, ScriptedInput& input) {
  actions.Add("key", KeyAction(input));
  actions.Add("pointer", PointerAction(input));
  actions.Add("touch", TouchAction(input));
  actions.Add("accel", AccelAction(input));
  actions.Add("scroll", ScrollAction(input));
  actions.Add("mouse", MouseAction(input));
}

}  // namespace engine
