/*
 * Parses a "tween" line into a target, an optional receiver and the tween's arguments, then starts
 * the tween when the step runs. Names and numbers are checked at parse time, so a bad option
 * rejects the line. Objects are looked up at run time, because they may not exist until earlier
 * steps have run; one that isn't found is traced as missing and no tween starts.
 */
#include "platform/script/TweenActions.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/World.h"
#include "platform/script/ScenarioActions.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace engine {
namespace {

constexpr const char* kUsage =
    "tween TARGET move|scale|rotate|shake|punch [x=N] [y=N] [z=N] [time=S] [speed=N] [delay=S] [ease=NAME] "
    "[loop=none|loop|pingPong] [local] [oncomplete=METHOD] [receiver=TARGET]";

// Compares against the name of each kind from 0 up to kTweenKindCount, so the kinds must be
// numbered without gaps.
std::optional<TweenKind> KindFromName(std::string_view name) {
  for (int i = 0; i < kTweenKindCount; ++i) {
    const auto kind = static_cast<TweenKind>(i);
    if (name == TweenKindName(kind)) return kind;
  }
  return std::nullopt;
}

struct TweenLine {
  ScenarioTarget target;
  std::optional<ScenarioTarget> receiver;
  TweenArgs args;
};

// Reads one "key=value" word (or the bare "local") into the line.
bool ReadOption(const ScriptWord& word, TweenLine& line, std::string& error) {
  if (word.text == "local") {
    line.args.local = true;
    return true;
  }
  // Splits at the first '=', so a value may hold more of them. With no '=' the key is the whole
  // word and the check below rejects it.
  const std::size_t equals = word.text.find('=');
  const std::string key = word.text.substr(0, equals);
  const ScriptWord value{equals == std::string::npos ? "" : word.text.substr(equals + 1), "", false};
  if (equals == std::string::npos || value.text.empty()) {
    error = "tween option \"" + word.text + "\" must be written KEY=VALUE (or local)";
    return false;
  }
  if (key == "ease") {
    const std::optional<EaseType> ease = EaseFromName(value.text);
    if (!ease) error = "\"" + value.text + "\" is not an easing curve";
    // An unknown name keeps the old value here; the error set above makes the final return false.
    line.args.ease = ease.value_or(line.args.ease);
  } else if (key == "loop") {
    const std::optional<LoopType> loop = LoopFromName(value.text);
    if (!loop) error = "\"" + value.text + "\" is not a loop mode (none, loop, pingPong)";
    line.args.loop = loop.value_or(line.args.loop);
  } else if (key == "oncomplete") {
    line.args.onComplete = value.text;
  } else if (key == "receiver") {
    line.receiver = ParseTarget(value, error);
  } else {
    const int axis = key == "x" ? 0 : key == "y" ? 1 : key == "z" ? 2 : -1;
    // One pointer selects the field to write, so the axes and the timing options share the same
    // number check. Null means the key is unknown.
    float* number = axis >= 0        ? &line.args.values[axis]
                    : key == "time"  ? &line.args.time
                    : key == "speed" ? &line.args.speed
                    : key == "delay" ? &line.args.delay
                                     : nullptr;
    if (number == nullptr) {
      error = "unknown tween option \"" + key + "\"";
      return false;
    }
    const std::optional<double> read = ReadNumber(value);
    // A finite double can still exceed a float: 1e39 is refused before the cast.
    if (!read || std::fabs(*read) > std::numeric_limits<float>::max()) {
      error = "tween option " + key + " needs a 32-bit number, not \"" + value.text + "\"";
      return false;
    }
    *number = static_cast<float>(*read);
    // One bit per axis records which were written: x and z give 1 | 4 = 5, and x=0 still counts as
    // given.
    if (axis >= 0) line.args.given = static_cast<std::uint8_t>(line.args.given | (1u << axis));
  }
  return error.empty();
}

ScenarioAction ParseTween(const std::vector<ScriptWord>& words, std::string& error) {
  TweenLine line;
  std::optional<ScenarioTarget> target = ParseTarget(words[0], error);
  if (!target) return {};
  line.target = std::move(*target);
  const std::optional<TweenKind> kind = KindFromName(words[1].text);
  if (!kind) {
    error = "\"" + words[1].text + "\" is not a tween (move, scale, rotate, shake, punch)";
    return {};
  }
  line.args.kind = *kind;
  // Options may come in any order; when one is repeated, the last value stands.
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (!ReadOption(words[i], line, error)) return {};
  }
  return [line = std::move(line)](ScenarioContext& context) {
    World& world = context.GetWorld();
    GameObject* object = FindTarget(world, line.target).object;
    if (object == nullptr) {
      TraceMissing(context, line.target);
      return 0;
    }
    // Copied because the captured line is const inside the lambda, and the receiver's handle is
    // filled in for this run.
    TweenArgs args = line.args;
    if (line.receiver) {
      GameObject* receiver = FindTarget(world, *line.receiver).object;
      if (receiver == nullptr) {
        TraceMissing(context, *line.receiver);
        return 0;
      }
      args.receiver = receiver->GetHandle();
    }
    TweenSystem::Of(world).Start(*object, std::move(args));
    // Zero frames: the script doesn't wait for the tween to finish.
    return 0;
  };
}

}  // namespace

// 13 is the target, the kind and the eleven options, each given once.
void AddTweenActions(ActionRegistry& actions) { actions.Add("tween", {kUsage, 2, 13, ParseTween}); }

}  // namespace engine
