/*
 * Implements the script commands that wait, load scenes, set the time scale, and call, write, move
 * or read things in the world. Parsing and running are separate: a parse function checks the words
 * and returns an action holding the results, or an empty action with `error` set. Targets are
 * stored as kind and text and looked up by FindTarget at each run, so an action works on what the
 * world holds at that moment. A target, method or field that is not found then becomes a "missing"
 * trace event, and the script goes on. The number an action returns is how many frames the script
 * waits.
 */
#include "platform/script/ScenarioActions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/FieldPath.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RecordRegistry.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace engine {
namespace {

// Each prefix includes its colon, so cutting it off leaves the bare value. No prefix begins
// another, so their order does not matter. A new kind also needs a case in FindTarget and a
// mention in ParseTarget's message.
constexpr std::pair<std::string_view, ScenarioTarget::Kind> kTargetKinds[] = {
    {"type:", ScenarioTarget::Kind::Type},
    {"tag:", ScenarioTarget::Kind::Tag},
    {"name:", ScenarioTarget::Kind::Name},
    {"path:", ScenarioTarget::Kind::Path},
    {"record:", ScenarioTarget::Kind::Record},
};

std::optional<double> ReadNonNegative(const ScriptWord& word, const char* what, std::string& error) {
  const std::optional<double> value = ReadNumber(word);
  if (!value || *value < 0) error = std::string(what) + " must be a number of 0 or more, not \"" + word.text + "\"";
  // Success is judged by `error`, so it must be empty on entry: text left from an earlier step
  // would turn a good number into a refusal. ReadCount depends on this too.
  return error.empty() ? value : std::nullopt;
}

std::optional<int> ReadCount(const ScriptWord& word, const char* what, std::string& error) {
  const std::optional<int> value = ReadInt(word);
  if (!value || *value < 0) {
    error = std::string(what) + " must be a whole number of 0 or more, not \"" + word.text + "\"";
  }
  return error.empty() ? value : std::nullopt;
}

// Checks only the form of the path while parsing. Whether the field exists is known when the
// action runs and its target has been found.
bool CheckFieldPath(const std::string& path, std::string& error) {
  for (std::string_view part : SplitPath(path)) {
    if (part.empty()) {
      error = "field path \"" + path + "\" has an empty part";
      return false;
    }
  }
  return true;
}

// Quoted words stay text; otherwise true/false, whole numbers and numbers are read as such.
std::optional<MethodArg> ReadArg(const ScriptWord& word, std::string& error) {
  // Quoting is how a script passes text that looks like something else: "5" in quotes stays a
  // string, while a bare 5 becomes an int.
  if (word.quoted) return word.text;
  if (word.text == "true") return true;
  if (word.text == "false") return false;
  // Whole numbers are tried first, so 3 is passed as an int and 3.5 as a float. ConvertArg later
  // fits the value to what the method takes.
  if (const std::optional<int> i = ReadInt(word)) return *i;
  if (const std::optional<double> d = ReadNumber(word)) {
    // Tested as a double, before the cast, because converting a value outside float's range is
    // undefined. 1e39 stops here.
    if (std::fabs(*d) > std::numeric_limits<float>::max()) {
      error = "ARG " + word.text + " is beyond the range of a 32-bit float";
      return std::nullopt;
    }
    return static_cast<float>(*d);
  }
  return word.text;
}

EventFields ArgToJson(const MethodArg& arg) {
  if (const int* i = std::get_if<int>(&arg)) return *i;
  if (const float* f = std::get_if<float>(&arg)) return ShortestFloat(*f);
  if (const bool* b = std::get_if<bool>(&arg)) return *b;
  if (const std::string* s = std::get_if<std::string>(&arg)) return *s;
  // An argument that holds none of the four kinds is traced as null.
  return nullptr;
}

bool Offers(const GameObject& object, const std::string& method) {
  for (const auto& component : object.Components()) {
    if (component->Type().FindMethod(method) != nullptr) return true;
  }
  return false;
}

// The wait in whole frames, halves rounded up.
int FramesFor(double seconds, std::int64_t frame_ticks) {
  // Adding half a divisor before the integer division rounds to the nearest frame. With 100 ticks
  // to a frame, 250 ticks give (500 + 100) / 200 = 3, and 249 give 598 / 200 = 2. A wait under
  // half a frame gives 0.
  const std::int64_t frames = (2 * FrameClock::ToTicks(seconds) + frame_ticks) / (2 * frame_ticks);
  // A very long wait is held at the largest int, since the cast could not keep a bigger count.
  return static_cast<int>(std::min<std::int64_t>(frames, std::numeric_limits<int>::max()));
}

void CallRecord(ScenarioContext& context, const ScenarioTarget& target, const FoundTarget& found,
                const std::string& method, const MethodArg& arg) {
  const MethodInfo* info = found.recordType->FindMethod(method);
  // A method that exists but has no invokeRecord cannot be run on a record, so it is traced as
  // missing, just like an unknown name.
  if (info == nullptr || !info->invokeRecord) return TraceMissing(context, target, "method", method);
  context.Trace("call", {{"target", target.written}, {"method", method}, {"arg", ArgToJson(arg)}});
  // The "call" event is already out by now, so an argument of the wrong kind leaves that event and
  // a warning, and the method does not run.
  const std::optional<MethodArg> converted = ConvertArg(arg, info->arg);
  if (!converted) {
    Log::Warning("\"" + method + "\" of " + found.recordType->name + " takes " + ArgKindName(info->arg) +
                 "; it was not called");
    return;
  }
  info->invokeRecord(found.record, *converted);
}

// A record's fields, or the object's properties and components.
FieldLookup FindTargetField(const FoundTarget& found, const std::string& field) {
  // Needs a record or an object in `found`, since the object is dereferenced when there is no
  // record. Set and Inspect check this first.
  return found.record != nullptr ? FindField(*found.recordType, found.record, field) : FindField(*found.object, field);
}

// Takes one of three routes. A record goes to CallRecord, an object found by tag, name or path
// gets the method through SendMessage, and a component found by type is invoked directly.
void Call(ScenarioContext& context, const ScenarioTarget& target, const std::string& method, const MethodArg& arg) {
  const FoundTarget found = FindTarget(context.GetWorld(), target);
  // Must come before the object test: a record target has no object and would otherwise be traced
  // as missing.
  if (found.record != nullptr) return CallRecord(context, target, found, method, arg);
  if (found.object == nullptr) return TraceMissing(context, target);
  if (found.component == nullptr) {
    // Asking first lets a method that no component has show up in the trace as missing instead of
    // as a call.
    if (!Offers(*found.object, method)) return TraceMissing(context, target, "method", method);
    context.Trace("call", {{"target", target.written}, {"method", method}, {"arg", ArgToJson(arg)}});
    found.object->SendMessage(method, arg);
    return;
  }
  // Only the component that was found is asked. Another component on the same object with this
  // method does not count.
  const MethodInfo* info = found.component->Type().FindMethod(method);
  if (info == nullptr) return TraceMissing(context, target, "method", method);
  context.Trace("call", {{"target", target.written}, {"method", method}, {"arg", ArgToJson(arg)}});
  const std::optional<MethodArg> converted = ConvertArg(arg, info->arg);
  if (!converted) {
    Log::Warning("\"" + method + "\" of " + found.component->Type().name + " takes " + ArgKindName(info->arg) +
                 "; it was not called");
    return;
  }
  info->invoke(*found.component, *converted);
}

void Set(ScenarioContext& context, const ScenarioTarget& target, const std::string& field, const Json& value) {
  World& world = context.GetWorld();
  const FoundTarget found = FindTarget(world, target);
  if (found.object == nullptr && found.record == nullptr) return TraceMissing(context, target);
  const FieldLookup lookup = FindTargetField(found, field);
  if (!lookup.slot) return TraceMissing(context, target, "field", field);
  // Gives Write a way to find objects by path, a place to report problems, and the asset root.
  // Problems become warnings that quote the target as the script wrote it, and the script still
  // goes on.
  const ReadContext read{
      [&world](std::string_view path) { return world.FindByPath(path); },
      [&target](const std::string& path, const std::string& message) {
        Log::Warning("set " + target.written + " " + path + ": " + message);
      },
      SceneManager::Of(world).AssetRoot().string(),
  };
  lookup.slot->Write(value, read, field);
}

void Inspect(ScenarioContext& context, const ScenarioTarget& target, const std::string& field) {
  const FoundTarget found = FindTarget(context.GetWorld(), target);
  if (found.object == nullptr && found.record == nullptr) return TraceMissing(context, target);
  const FieldLookup lookup = FindTargetField(found, field);
  if (!lookup.slot) return TraceMissing(context, target, "field", field);
  context.Trace("inspect", {{"target", target.written}, {"field", field}, {"value", EventFields(lookup.slot->Read())}});
}

// With `position` set, `other` is ignored and may be empty. Without it, `other` is looked up and
// supplies the position.
void Place(ScenarioContext& context, const ScenarioTarget& target, const std::optional<Vector3>& position,
           const ScenarioTarget& other) {
  const FoundTarget found = FindTarget(context.GetWorld(), target);
  // A record has no object and so no transform, which means a record target is traced as missing
  // here, and likewise for `other` below.
  if (found.object == nullptr) return TraceMissing(context, target);
  if (position) {
    found.object->GetTransform().SetPosition(*position);
    return;
  }
  const FoundTarget to = FindTarget(context.GetWorld(), other);
  if (to.object == nullptr) return TraceMissing(context, other);
  // The position is copied once, so the object does not follow later moves of the other one.
  found.object->GetTransform().SetPosition(to.object->GetTransform().Position());
}


using Args = std::vector<ScriptWord>;

ScenarioAction ParseWait(const Args& args, std::string& error) {
  const std::optional<double> seconds = ReadNonNegative(args[0], "SECONDS", error);
  if (!seconds) return {};
  // Seconds become frames only when the action runs, because the frame length comes from the
  // context.
  return [s = *seconds](ScenarioContext& c) { return FramesFor(s, c.FrameTicks()); };
}

ScenarioAction ParseFrames(const Args& args, std::string& error) {
  const std::optional<int> count = ReadCount(args[0], "N", error);
  if (!count) return {};
  return [n = *count](ScenarioContext&) { return n; };
}

ScenarioAction ParseLoad(const Args& args, std::string& error) {
  // Parsing only rules out negative or malformed numbers. Whether a scene has this index is left
  // to LoadScene.
  const std::optional<int> index = ReadCount(args[0], "INDEX", error);
  if (!index) return {};
  return [i = *index](ScenarioContext& c) {
    SceneManager::Of(c.GetWorld()).LoadScene(i);
    return 0;
  };
}

ScenarioAction ParseTimeScale(const Args& args, std::string& error) {
  const std::optional<double> scale = ReadNonNegative(args[0], "VALUE", error);
  if (!scale) return {};
  // The first test keeps values outside float's range away from the cast in the second. The 1e12
  // in the message is written by hand and has to change along with kMaxTimeScale.
  if (*scale > std::numeric_limits<float>::max() || static_cast<float>(*scale) > FrameClock::kMaxTimeScale) {
    error = "VALUE must be at most 1e12, the largest time scale the clock holds, not \"" + args[0].text + "\"";
    return {};
  }
  return [s = static_cast<float>(*scale)](ScenarioContext& c) {
    c.GetWorld().SetTimeScale(s);
    return 0;
  };
}

ScenarioAction ParseCall(const Args& args, std::string& error) {
  std::optional<ScenarioTarget> target = ParseTarget(args[0], error);
  if (!target) return {};
  // Leaving out ARG gives a present but default MethodArg, so an empty optional means only that
  // ReadArg refused the word.
  const std::optional<MethodArg> arg = args.size() == 3 ? ReadArg(args[2], error) : MethodArg{};
  if (!arg) return {};
  return [target = std::move(*target), method = args[1].text, arg = *arg](ScenarioContext& c) {
    Call(c, target, method, arg);
    return 0;
  };
}

ScenarioAction ParseSet(const Args& args, std::string& error) {
  std::optional<ScenarioTarget> target = ParseTarget(args[0], error);
  if (!target || !CheckFieldPath(args[1].text, error)) return {};
  // Parses the raw word, which keeps its quotes, so that "text" is read as a JSON string. With
  // exceptions off, bad input comes back as a discarded value. A plain null is valid and is kept.
  Json value = Json::parse(args[2].raw, nullptr, false);
  if (value.is_discarded()) {
    error = "VALUE " + args[2].raw + " is not JSON (a number, true, false, \"text\", null, [x, y, z])";
    return {};
  }
  return [target = std::move(*target), field = args[1].text, value = std::move(value)](ScenarioContext& c) {
    Set(c, target, field, value);
    return 0;
  };
}

ScenarioAction ParsePlace(const Args& args, std::string& error) {
  std::optional<ScenarioTarget> target = ParseTarget(args[0], error);
  if (!target) return {};
  if (args.size() == 2) {
    // With two words the second must be a target, so a lone number there is refused by
    // ParseTarget.
    std::optional<ScenarioTarget> other = ParseTarget(args[1], error);
    if (!other) return {};
    return [target = std::move(*target), other = std::move(*other)](ScenarioContext& c) {
      Place(c, target, std::nullopt, other);
      return 0;
    };
  }
  // The registered limits of 2 to 4 words also let 3 through, and neither form has three.
  if (args.size() != 4) {
    error = "\"place\" takes a target and X Y Z, or two targets";
    return {};
  }
  float xyz[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<double> v = ReadNumber(args[i + 1]);
    // args[0] is the target, so args[1] to args[3] fill xyz[0] to xyz[2]. The range is tested
    // before narrowing, as in ReadArg.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) {
      error = "\"" + args[i + 1].text + "\" is not a 32-bit number";
      return {};
    }
    xyz[i] = static_cast<float>(*v);
  }
  return [target = std::move(*target), position = Vector3{xyz[0], xyz[1], xyz[2]}](ScenarioContext& c) {
    Place(c, target, position, {});
    return 0;
  };
}

ScenarioAction ParseInspect(const Args& args, std::string& error) {
  std::optional<ScenarioTarget> target = ParseTarget(args[0], error);
  if (!target || !CheckFieldPath(args[1].text, error)) return {};
  return [target = std::move(*target), field = args[1].text](ScenarioContext& c) {
    Inspect(c, target, field);
    return 0;
  };
}

}  // namespace

// Splits "tag:Enemy" into the kind Tag and the value "Enemy", and keeps the whole word as
// `written` for traces and warnings. Whether such a target exists is not checked here.
std::optional<ScenarioTarget> ParseTarget(const ScriptWord& word, std::string& error) {
  for (const auto& [prefix, kind] : kTargetKinds) {
    if (!word.text.starts_with(prefix)) continue;
    // A prefix with nothing after it, such as "tag:", names no target and falls through to the
    // error.
    if (word.text.size() == prefix.size()) break;
    return ScenarioTarget{kind, word.text.substr(prefix.size()), word.text};
  }
  error = "target \"" + word.text +
          "\" must be written type:Component, tag:Tag, name:ObjectName, path:Root/Child or record:Name";
  return std::nullopt;
}

// Tag, name and path fill only the object, a type fills the component and its owner, and a record
// fills the record and its type. When nothing is found, object and record are both null, which is
// what callers test.
FoundTarget FindTarget(const World& world, const ScenarioTarget& target) {
  switch (target.kind) {
    case ScenarioTarget::Kind::Type: {
      const TypeInfo* type = TypeRegistry::Find(target.value);
      // A registered type that is not a component cannot sit on an object, so it counts as not
      // found.
      if (type == nullptr || type->kind != ValueKind::Component) return {};
      Component* component = world.FindObjectOfType(*type);
      return component ? FoundTarget{&component->Owner(), component} : FoundTarget{};
    }
    case ScenarioTarget::Kind::Tag: return {world.FindWithTag(target.value), nullptr};
    case ScenarioTarget::Kind::Name: return {world.FindByName(target.value), nullptr};
    case ScenarioTarget::Kind::Path: return {world.FindByPath(target.value), nullptr};
    case ScenarioTarget::Kind::Record: {
      const RecordEntry* record = RecordRegistry::Find(target.value);
      if (record == nullptr) return {};
      return {nullptr, nullptr, record->instance(), record->type};
    }
  }
  return {};
}

// Without `what` the event holds only the target, meaning the target itself was not found. With
// it, the target was found but lacks the named member, for example a "method" entry holding the
// method's name.
void TraceMissing(ScenarioContext& context, const ScenarioTarget& target, const char* what, const std::string& name) {
  EventFields fields{{"target", target.written}};
  if (what != nullptr) fields[what] = name;
  context.Trace("missing", std::move(fields));
}

// The two numbers are the fewest and most words after the command. The parse functions index
// `args` relying on them, so lowering a minimum or adding an optional word needs a size check
// there, as ParseCall has for ARG.
void AddBuiltinActions(ActionRegistry& actions) {
  actions.Add("wait", {"wait SECONDS", 1, 1, ParseWait});
  actions.Add("frames", {"frames N", 1, 1, ParseFrames});
  actions.Add("load", {"load INDEX", 1, 1, ParseLoad});
  actions.Add("timescale", {"timescale VALUE", 1, 1, ParseTimeScale});
  actions.Add("call", {"call TARGET Method [ARG]", 2, 3, ParseCall});
  actions.Add("set", {"set TARGET Component.field VALUE", 3, 3, ParseSet});
  actions.Add("place", {"place TARGET X Y Z | place TARGET TARGET2", 2, 4, ParsePlace});
  actions.Add("inspect", {"inspect TARGET Component.field", 2, 2, ParseInspect});
}

}  // namespace engine
