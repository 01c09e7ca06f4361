/*
 * Turns the JSON of a controller into a finished AnimatorController and holds the name lookups
 * used on it. Parse hands the JSON to a ControllerReader, which reads parameters first, then each
 * layer with its states before its transitions, because later parts refer to earlier ones by
 * index. A bad part adds a line to the caller's problem list and reading goes on, so one load can
 * report many mistakes. Entries with mistakes may sit in the controller meanwhile, but it is
 * handed out only if the list has not grown, so no caller receives a partly read one.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "platform/core/JsonText.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// Adds the quotes without escaping the text, which is enough because the result only goes into
// problem messages.
std::string Quoted(std::string_view text) { return std::string("\"").append(text).append("\""); }

// Every number of a controller is held as a float; a larger one would turn infinite.
bool FitsFloat(const Json& json) {
  // The type test has to come first, because get<double>() throws on a value that is not a number.
  // The size is compared as a double, so 1e39 is caught before it is narrowed.
  return json.is_number() && std::fabs(json.get<double>()) <= std::numeric_limits<float>::max();
}

}  // namespace

const char* ParameterTypeName(ParameterType type) {
  switch (type) {
    case ParameterType::Float: return "float";
    case ParameterType::Int: return "int";
    case ParameterType::Bool: return "bool";
  }
  // Reached only by a value outside the enum; it gives such a value a printable name.
  return "float";
}

int AnimatorLayer::FindState(std::string_view name_or_path) const {
  // Paths are tried over the whole list before any name, so an exact path wins whatever the order.
  // With the states "Combo.Idle" and then "Idle", looking up "Idle" gives 1, although state 0 has
  // that name too. A bare name shared by several groups gives the first of them in the list.
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].path == name_or_path) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name_or_path) return static_cast<int>(i);
  }
  return -1;
}

// The index returned is what conditions and blends store in place of the name. It is also called
// while the list is still being filled, to notice a parameter declared twice.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Reads one controller file, collecting every problem rather than stopping at the first.
class ControllerReader {
 public:
  // The problem list is held by reference, so it must outlive the reader.
  ControllerReader(std::string shown, std::vector<std::string>& problems) : shown_(std::move(shown)), problems_(problems) {}

  std::shared_ptr<const AnimatorController> Read(const Json& json) {
    // The caller's list may already hold problems from elsewhere; success is judged by whether
    // this read added any.
    const std::size_t before = problems_.size();
    if (!json.is_object()) {
      Problem("", "must be an object with \"parameters\" and \"layers\"");
      return nullptr;
    }
    // An unknown key is a problem in its own right, so a misspelt optional key fails the load
    // instead of quietly leaving the default in place.
    CheckKeys(json, {"name", "parameters", "layers"}, "");
    auto controller = std::make_shared<AnimatorController>();
    // The helpers write through this raw pointer while the local shared_ptr owns the object, so it
    // is of use only during this call.
    controller_ = controller.get();
    if (json.contains("name")) {
      if (json["name"].is_string()) {
        controller->name_ = json["name"].get<std::string>();
      } else {
        Problem("", "\"name\" must be text");
      }
    }
    // Parameters must be in place before any layer, since blends and conditions turn parameter
    // names into indices as they are read.
    if (json.contains("parameters")) ReadParameters(json["parameters"]);
    // Presence is tested before the lookup because operator[] on a const JSON object must not be
    // given a key it lacks. The same pattern is used throughout the reader.
    const Json* layers = json.contains("layers") ? &json["layers"] : nullptr;
    if (layers == nullptr || !layers->is_array() || layers->empty()) {
      Problem("", "needs \"layers\", a list of at least one layer");
    } else {
      for (std::size_t i = 0; i < layers->size(); ++i) ReadLayer((*layers)[i], i);
    }
    if (problems_.size() != before) return nullptr;
    return controller;
  }

 private:
  void Problem(const std::string& where, const std::string& message) {
    // The parts run from wide to narrow, as in: shown: layer "Base", state "Idle": message. An
    // empty `where` drops the middle part.
    problems_.push_back(shown_ + ": " + (where.empty() ? "" : where + ": ") + message);
  }

  // Reports each unknown key separately and returns nothing, so the caller still reads the keys it
  // knows.
  void CheckKeys(const Json& object, std::initializer_list<const char*> allowed, const std::string& where) {
    for (const auto& item : object.items()) {
      const std::string& key = item.key();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; })) {
        Problem(where, "unknown key " + Quoted(key));
      }
    }
  }

  void ReadParameters(const Json& list) {
    if (!list.is_array()) {
      Problem("", "\"parameters\" must be a list");
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      // Entries are named by position until their name is known to be usable; after that, problems
      // quote the name.
      const std::string where = "parameter " + std::to_string(i);
      if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
          entry["name"].get<std::string>().empty()) {
        Problem(where, "needs a text \"name\"");
        continue;
      }
      AnimatorParameter parameter;
      parameter.name = entry["name"].get<std::string>();
      const std::string named = "parameter " + Quoted(parameter.name);
      CheckKeys(entry, {"name", "type", "default"}, named);
      // The first declaration is kept and the repeat dropped, so names stay unique and an index
      // found by name is unambiguous.
      if (controller_->FindParameter(parameter.name) >= 0) {
        Problem(named, "is declared twice");
        continue;
      }
      // A missing type, or one that is not text, becomes the empty string and so ends in the same
      // error branch as an unknown type.
      const std::string type = entry.contains("type") && entry["type"].is_string() ? entry["type"].get<std::string>() : "";
      if (type == "float") {
        parameter.type = ParameterType::Float;
      } else if (type == "int") {
        parameter.type = ParameterType::Int;
      } else if (type == "bool") {
        parameter.type = ParameterType::Bool;
      } else {
        Problem(named, "\"type\" must be \"float\", \"int\" or \"bool\"");
        // The parameter is not added, so conditions and blends that name it will be reported as
        // well, as naming something undeclared.
        continue;
      }
      // A bad default is reported but the parameter is still added with 0 or false, which spares
      // later uses of it a misleading "not declared" problem.
      if (entry.contains("default")) ReadDefault(entry["default"], parameter, named);
      controller_->parameters_.push_back(std::move(parameter));
    }
  }

  void ReadDefault(const Json& value, AnimatorParameter& parameter, const std::string& where) {
    // Only the member that matches the type is written; the other two keep their zero values.
    switch (parameter.type) {
      case ParameterType::Float:
        if (!FitsFloat(value)) return Problem(where, "\"default\" must be a number");
        parameter.initial.f = value.get<float>();
        return;
      case ParameterType::Int:
        // A number counts as whole by its value, not its spelling: 3.0 passes and 3.5 does not.
        // The limit of 2147483647 either way keeps the conversion to int below from overflowing.
        // FitsFloat stands first so that the later get<double>() calls only see numbers.
        if (!FitsFloat(value) || std::nearbyint(value.get<double>()) != value.get<double>() ||
            std::fabs(value.get<double>()) > 2147483647.0) {
          return Problem(where, "\"default\" must be a whole number");
        }
        parameter.initial.i = value.get<int>();
        return;
      case ParameterType::Bool:
        if (!value.is_boolean()) return Problem(where, "\"default\" must be true or false");
        parameter.initial.b = value.get<bool>();
        return;
    }
  }

  void ReadLayer(const Json& json, std::size_t index) {
    std::string where = "layer " + std::to_string(index);
    if (!json.is_object() || !json.contains("name") || !json["name"].is_string() || json["name"].get<std::string>().empty()) {
      Problem(where, "needs a text \"name\"");
      return;
    }
    AnimatorLayer layer;
    layer.name = json["name"].get<std::string>();
    where = "layer " + Quoted(layer.name);
    CheckKeys(json, {"name", "weight", "ikPass", "mask", "defaultState", "states", "transitions"}, where);
    // The layer joins the list only at the end, so it is not compared with itself. A repeated name
    // is reported, yet the layer is still read to bring out its other problems.
    for (const AnimatorLayer& other : controller_->layers_) {
      if (other.name == layer.name) Problem(where, "is declared twice");
    }
    if (json.contains("weight")) {
      const Json& weight = json["weight"];
      if (!FitsFloat(weight) || weight.get<double>() < 0 || weight.get<double>() > 1) {
        Problem(where, "\"weight\" must be a number from 0 to 1");
      } else {
        layer.weight = weight.get<float>();
      }
    }
    if (json.contains("ikPass")) {
      if (json["ikPass"].is_boolean()) {
        layer.ikPass = json["ikPass"].get<bool>();
      } else {
        Problem(where, "\"ikPass\" must be true or false");
      }
    }
    ReadMask(json, layer, where);
    const Json* states = json.contains("states") ? &json["states"] : nullptr;
    if (states == nullptr || !states->is_array() || states->empty()) {
      Problem(where, "needs \"states\", a list of at least one state");
      // The layer is kept even without states so that a later one of the same name is still
      // reported as a repeat. Returning here skips the default state and the transitions, which
      // would have no state to refer to.
      controller_->layers_.push_back(std::move(layer));
      return;
    }
    // All states are read before the default state and the transitions, which may therefore name a
    // state that stands anywhere in the list.
    for (std::size_t i = 0; i < states->size(); ++i) ReadState((*states)[i], i, layer, where);
    if (json.contains("defaultState")) {
      const Json& initial = json["defaultState"];
      // Without a "defaultState" key the index stays 0, the first state. Text is looked up by path
      // and then by name, and anything else counts as not found.
      const int found = initial.is_string() ? layer.FindState(initial.get<std::string>()) : -1;
      if (found < 0) {
        Problem(where, "\"defaultState\" " + (initial.is_string() ? Quoted(initial.get<std::string>()) : initial.dump()) +
                           " is not a state of the layer");
      } else {
        layer.defaultState = found;
      }
    }
    if (json.contains("transitions")) {
      const Json& transitions = json["transitions"];
      if (!transitions.is_array()) {
        Problem(where, "\"transitions\" must be a list");
      } else {
        for (std::size_t i = 0; i < transitions.size(); ++i) ReadTransition(transitions[i], i, layer, where);
      }
    }
    controller_->layers_.push_back(std::move(layer));
  }

  void ReadMask(const Json& json, AnimatorLayer& layer, const std::string& where) {
    if (!json.contains("mask")) {
      // Leaving the mask out means every bone, while an empty list means none, since the bits
      // start cleared and only the named bones are set.
      layer.mask.set();
      return;
    }
    const Json& mask = json["mask"];
    if (!mask.is_array()) return Problem(where, "\"mask\" must be a list of bone names");
    for (const Json& bone : mask) {
      const std::optional<HumanBone> found = bone.is_string() ? FindHumanBone(bone.get<std::string>()) : std::nullopt;
      if (!found) {
        Problem(where, "\"mask\" names " + bone.dump() + ", which is not a bone of the skeleton");
        continue;
      }
      layer.mask.set(static_cast<std::size_t>(Index(*found)));
    }
  }

  // Reports a clip that cannot be found and returns null, which callers must check before using
  // it. The pointer is not owned: states keep it, so the clips must outlive the controller.
  const AnimationClip* Clip(const Json& json, const std::string& where) {
    if (!json.is_string()) {
      Problem(where, "a clip must be named by text");
      return nullptr;
    }
    const AnimationClip* clip = FindClip(json.get<std::string>());
    if (clip == nullptr) Problem(where, "has the clip " + Quoted(json.get<std::string>()) + ", which does not exist");
    return clip;
  }

  void ReadState(const Json& json, std::size_t index, AnimatorLayer& layer, const std::string& layer_where) {
    std::string where = layer_where + ", state " + std::to_string(index);
    if (!json.is_object() || !json.contains("name") || !json["name"].is_string() || json["name"].get<std::string>().empty()) {
      Problem(where, "needs a text \"name\"");
      return;
    }
    AnimatorState state;
    state.name = json["name"].get<std::string>();
    state.path = state.name;
    if (json.contains("group")) {
      if (!json["group"].is_string() || json["group"].get<std::string>().empty()) {
        Problem(layer_where + ", state " + Quoted(state.name), "\"group\" must be text");
      } else {
        state.path = json["group"].get<std::string>() + "." + state.name;
      }
    }
    where = layer_where + ", state " + Quoted(state.path);
    CheckKeys(json, {"name", "group", "tag", "clip", "blend", "loop", "speed"}, where);
    // A transition's "from" reads "any" as every state before it looks for a state of that name.
    // Only the path is tested, so a grouped state such as "Combo.any" is allowed, but a transition
    // can leave it only by its full path.
    if (state.path == "any") Problem(where, "\"any\" stands for every state and cannot name one");
    // Paths must be unique within the layer, names need not be: "Left.Punch" and "Right.Punch" can
    // stand side by side.
    for (const AnimatorState& other : layer.states) {
      if (other.path == state.path) Problem(where, "is declared twice");
    }
    if (json.contains("tag")) {
      if (json["tag"].is_string()) {
        state.tag = json["tag"].get<std::string>();
      } else {
        Problem(where, "\"tag\" must be text");
      }
    }
    const bool has_clip = json.contains("clip");
    const bool has_blend = json.contains("blend");
    // The two flags are equal when both keys are given or neither is; exactly one is required.
    if (has_clip == has_blend) {
      Problem(where, has_clip ? "has both a \"clip\" and a \"blend\"" : "has no clip (give \"clip\" or \"blend\")");
    } else if (has_clip) {
      state.clip = Clip(json["clip"], where);
      // The clip's own loop flag is only the starting value. The "loop" key is read afterwards and
      // overrides it, so this order matters.
      if (state.clip) state.loop = state.clip->Loop();
    } else {
      ReadBlend(json["blend"], state, where);
    }
    if (json.contains("loop")) {
      if (json["loop"].is_boolean()) {
        state.loop = json["loop"].get<bool>();
      } else {
        Problem(where, "\"loop\" must be true or false");
      }
    }
    if (json.contains("speed")) {
      // Zero is accepted as a speed, but a negative one is refused.
      if (!FitsFloat(json["speed"]) || json["speed"].get<double>() < 0) {
        Problem(where, "\"speed\" must be a number of 0 or more");
      } else {
        state.speed = json["speed"].get<float>();
      }
    }
    // A named state is added even when it had problems, so that transitions leading to it are not
    // reported as well. A state without a usable name never gets this far.
    layer.states.push_back(std::move(state));
  }

  // Fills in the parameters and motions that place the blend, and takes the loop flag from the
  // first motion. Parameters and motions are checked independently, so problems in both show up in
  // one load.
  void ReadBlend(const Json& json, AnimatorState& state, const std::string& where) {
    if (!json.is_object()) return Problem(where, "\"blend\" must be an object with \"parameters\" and \"motions\"");
    CheckKeys(json, {"parameters", "motions"}, where);
    const Json* parameters = json.contains("parameters") ? &json["parameters"] : nullptr;
    if (parameters == nullptr || !parameters->is_array() || parameters->empty() || parameters->size() > 2) {
      Problem(where, "the blend needs \"parameters\", one or two float parameters");
    } else {
      for (const Json& name : *parameters) {
        const int found = name.is_string() ? controller_->FindParameter(name.get<std::string>()) : -1;
        // The test for a negative index must come first, as it guards the lookup after it. An int
        // parameter is refused here even though it is declared.
        if (found < 0 || controller_->parameters_[static_cast<std::size_t>(found)].type != ParameterType::Float) {
          Problem(where, "the blend is placed by " + name.dump() + ", which is not a declared float parameter");
          continue;
        }
        state.blendParameters.push_back(found);
      }
    }
    const Json* motions = json.contains("motions") ? &json["motions"] : nullptr;
    if (motions == nullptr || !motions->is_array() || motions->empty()) {
      return Problem(where, "has no clip: the blend needs \"motions\", a list of clips with thresholds");
    }
    for (const Json& motion : *motions) {
      if (!motion.is_object() || !motion.contains("clip") || !motion.contains("threshold") ||
          !FitsFloat(motion["threshold"])) {
        Problem(where, "each blend motion needs a \"clip\" and a numeric \"threshold\"");
        continue;
      }
      CheckKeys(motion, {"clip", "threshold"}, where);
      const AnimationClip* clip = Clip(motion["clip"], where);
      const float threshold = motion["threshold"].get<float>();
      // Each threshold is compared with that of the last motion kept, and an equal one is refused
      // too: 0, 2, 2 is reported at the third. This upholds the strictly rising order of
      // `motions`.
      if (!state.motions.empty() && threshold <= state.motions.back().threshold) {
        Problem(where, "blend thresholds must rise from one motion to the next");
      }
      if (clip) state.motions.push_back({clip, threshold});
    }
    // The list can still be empty here if no entry was usable, so front() needs the guard.
    if (!state.motions.empty()) state.loop = state.motions.front().clip->Loop();
  }

  // Reads one transition, which may leave several states at once, and stores a separate copy for
  // each source. Nothing is stored unless the target and all the sources were found.
  void ReadTransition(const Json& json, std::size_t index, AnimatorLayer& layer, const std::string& layer_where) {
    const std::string numbered = "transition " + std::to_string(index);
    if (!json.is_object()) return Problem(layer_where, numbered + " must be an object");
    // Problems are named by the state the transition leaves.
    std::vector<int> sources;
    // Stays at the layer when no source is found. With several sources, the last one found gives
    // its name to the problems that follow.
    std::string where = layer_where;
    // A missing "from" becomes a JSON null. It then passes through the loop as a single source
    // that cannot be found and is reported as leaving from "nowhere". A single name is wrapped in
    // a list so that both spellings share the loop.
    const Json from = json.contains("from") ? json["from"] : Json();
    const std::vector<Json> names = from.is_array() ? std::vector<Json>(from.begin(), from.end()) : std::vector<Json>{from};
    for (const Json& name : names) {
      if (name.is_string() && name.get<std::string>() == "any") {
        sources.push_back(kAnyState);
        where = layer_where + ", any state";
        continue;
      }
      const int found = name.is_string() ? layer.FindState(name.get<std::string>()) : -1;
      if (found < 0) {
        Problem(layer_where, numbered + " leaves from " + (name.is_null() ? std::string("nowhere") : name.dump()) +
                                 ", which is not a state of the layer (or \"any\")");
        continue;
      }
      sources.push_back(found);
      where = layer_where + ", state " + Quoted(layer.states[static_cast<std::size_t>(found)].path);
    }
    CheckKeys(json, {"from", "to", "conditions", "exitTime", "duration"}, where + ": " + numbered);
    AnimatorTransition transition;
    const Json to = json.contains("to") ? json["to"] : Json();
    // "any" has no special meaning as a target; it is looked up like any other name.
    transition.to = to.is_string() ? layer.FindState(to.get<std::string>()) : -1;
    if (transition.to < 0) {
      Problem(where, numbered + " leads to " + (to.is_null() ? std::string("nowhere") : to.dump()) +
                         ", which is not a state of the layer");
    }
    if (json.contains("exitTime")) {
      if (!FitsFloat(json["exitTime"]) || json["exitTime"].get<double>() < 0) {
        Problem(where, numbered + ": \"exitTime\" must be a normalised time of 0 or more");
      } else {
        // An absent "exitTime" leaves the optional empty, which differs from 0: with no
        // conditions, a 0 satisfies the check below and an empty one does not.
        transition.exitTime = json["exitTime"].get<float>();
      }
    }
    if (json.contains("duration")) {
      if (!FitsFloat(json["duration"]) || json["duration"].get<double>() < 0) {
        Problem(where, numbered + ": \"duration\" must be a number of seconds, 0 or more");
      } else {
        transition.duration = json["duration"].get<float>();
      }
    }
    if (json.contains("conditions")) {
      const Json& conditions = json["conditions"];
      if (!conditions.is_array()) {
        Problem(where, numbered + ": \"conditions\" must be a list");
      } else {
        for (const Json& condition : conditions) ReadCondition(condition, transition, where + ": " + numbered);
      }
    }
    // Judged from the JSON rather than from the conditions that were read, so a condition already
    // reported as faulty does not also bring the complaint about having none. An empty list counts
    // as no conditions.
    const bool conditional = json.contains("conditions") && json["conditions"].is_array() && !json["conditions"].empty();
    if (!conditional && !transition.exitTime) {
      Problem(where, numbered + " has neither conditions nor an exit time, so it would never wait");
    }
    // The counts differ when some source was not found. Those problems are already reported, and
    // stopping here keeps a -1 target out of the stored transitions.
    if (transition.to < 0 || sources.size() != names.size()) return;
    for (const int source : sources) {
      transition.from = source;
      // States hold positions in the layer's list, which stay valid when the vector grows or the
      // layer is moved, as pointers into it might not. If four transitions are stored and this one
      // leaves from "Idle" and "any", the copies land at 4 and 5; Idle records 4 and the any-state
      // list records 5.
      const int at = static_cast<int>(layer.transitions.size());
      layer.transitions.push_back(transition);
      // kAnyState is -1 and must not be used as an index into the states, hence the separate list.
      if (source == kAnyState) {
        layer.anyStateTransitions.push_back(at);
      } else {
        layer.states[static_cast<std::size_t>(source)].transitions.push_back(at);
      }
    }
  }

  // Adds the condition only at the very end, so every early return leaves the transition without
  // it.
  void ReadCondition(const Json& json, AnimatorTransition& transition, const std::string& where) {
    if (!json.is_object() || !json.contains("parameter") || !json["parameter"].is_string()) {
      return Problem(where, "each condition needs a \"parameter\"");
    }
    const std::string name = json["parameter"].get<std::string>();
    const int found = controller_->FindParameter(name);
    if (found < 0) return Problem(where, "tests " + Quoted(name) + ", which is not a declared parameter");
    const ParameterType type = controller_->parameters_[static_cast<std::size_t>(found)].type;
    CheckKeys(json, {"parameter", "is", "equals", "greater", "less"}, where);
    AnimatorCondition condition;
    condition.parameter = found;
    condition.whole = type == ParameterType::Int;
    const char* test = nullptr;
    // Finds the single test among the four keys. A second one is refused rather than ranked, so
    // {"greater": 1, "less": 5} has to be written as two conditions, which must both hold.
    for (const char* key : {"is", "equals", "greater", "less"}) {
      if (!json.contains(key)) continue;
      if (test != nullptr) return Problem(where, "a condition on " + Quoted(name) + " has more than one test");
      test = key;
    }
    const std::string kind = ParameterTypeName(type);
    const std::string wrong = "a condition on the " + kind + " " + Quoted(name);
    if (test == nullptr) return Problem(where, wrong + " needs a test (\"is\", \"equals\", \"greater\" or \"less\")");
    const Json& value = json[test];
    // As a string_view the key is compared by its text; comparing the char pointers with == would
    // only compare addresses.
    const std::string_view key = test;
    if (type == ParameterType::Bool) {
      if (key != "is" || !value.is_boolean()) return Problem(where, wrong + " must be \"is\": true or false");
      // For a bool the expected value is folded into the mode, so the threshold stays at 0.
      condition.mode = value.get<bool>() ? ConditionMode::IsTrue : ConditionMode::IsFalse;
    } else if (key == "is" || (type == ParameterType::Float && key == "equals")) {
      return Problem(where, wrong + (type == ParameterType::Float ? " must be \"greater\" or \"less\""
                                                                   : " must be \"equals\", \"greater\" or \"less\""));
    } else {
      // An int needs a whole threshold for every test, so "greater": 2.5 is refused on an int but
      // accepted on a float.
      const bool whole = FitsFloat(value) && std::nearbyint(value.get<double>()) == value.get<double>();
      if (!FitsFloat(value) || (type == ParameterType::Int && !whole)) {
        return Problem(where, wrong + " compares with " + value.dump() + ", which is not a " +
                                  (type == ParameterType::Int ? "whole number" : "number"));
      }
      condition.threshold = value.get<float>();
      condition.mode = key == "equals" ? ConditionMode::Equals : key == "greater" ? ConditionMode::Greater : ConditionMode::Less;
    }
    transition.conditions.push_back(condition);
  }

  std::string shown_;
  std::vector<std::string>& problems_;
  AnimatorController* controller_ = nullptr;
};

// `shown` serves only as the label at the front of each problem. The reader is a temporary made
// for this one call, and the result does not depend on it afterwards.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& json, const std::string& shown,
                                                                    std::vector<std::string>& problems) {
  return ControllerReader(shown, problems).Read(json);
}

std::shared_ptr<const AnimatorController> AnimatorController::ReadAsset(const std::filesystem::path& file,
                                                                        const std::string& shown,
                                                                        std::vector<std::string>& problems) {
  std::string problem;
  const std::optional<Json> json = ReadJsonAsset(file, problem);
  // A file that cannot be read or parsed is reported in the same form as a mistake in its content,
  // so callers need only look at the list and the null result.
  if (!json) {
    problems.push_back(shown + ": " + problem);
    return nullptr;
  }
  return Parse(*json, shown, problems);
}

}  // namespace engine
