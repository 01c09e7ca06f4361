/*
 * Plays one scene of the game headlessly with random input and judges the world after every frame.
 * RunMonkey writes a script of identical "monkey" lines and registers an action of that name, so
 * that the host calls Step between frames; Step checks the frame that ran, then queues new input
 * through the host's own script actions. Each start of the host gets a new Monkey with nothing
 * held down, while the dice, the report and the trace carry on from start to start. A failure may
 * come from the world, the trace, a refused script line, an exception or the host's exit, and it
 * ends the loop.
 */
#include "tests/reliability/Monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "tests/reliability/TraceCheck.h"
#include "tests/reliability/WorldChecks.h"
#include "tests/support/TempFolder.h"

namespace reliability {
namespace {

using Clock = std::chrono::steady_clock;

// Draws by plain arithmetic on the generator's output, so that a seed gives the same
// run with every standard library.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : generator_(seed) {}
  // The shift keeps the top 53 of 64 bits, as many as a double holds exactly, so the result lies
  // in [0, 1) and never rounds up to 1.
  double Unit() { return static_cast<double>(generator_() >> 11) * 0x1.0p-53; }
  bool Chance(double p) { return Unit() < p; }
  // Gives 0 to n - 1: with n = 27, a draw of 0.999 gives 26.97, cut to 26. For n = 0 it still
  // gives 0, so a caller indexing a list must first see that it is not empty.
  int Below(int n) { return static_cast<int>(Unit() * n); }
  // Narrowing the draw to float can round it up to 1, so `high` itself can come out.
  float Range(float low, float high) { return low + static_cast<float>(Unit()) * (high - low); }

 private:
  std::mt19937_64 generator_;
};

// The game's bindings (docs/controls.md): the hero's keys, sprint, the attacks, the
// camera modes, jump, and the arrows of the prop camera.
constexpr const char* kKeys[] = {"w",          "a", "s", "d", "q",     "c",  "z",    "e",    "x",
                                 "v",          "h", "j", "k", "l",     "p",  "g",    "f",    "r",
                                 "left shift", "1", "2", "3", "space", "up", "down", "left", "right"};
// Keys whose quick double press does something of its own (an evade).
constexpr const char* kDoubleTapKeys[] = {"w", "a", "s", "d"};
// From still to the largest the clock holds, where each frame runs the most steps it may.
constexpr const char* kTimeScales[] = {"0", "0.25", "3", "1e10", "1e12"};
// Sizes both the draw of a key and `held_`, so a key added to the table needs no other change.
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));
constexpr int kFingers = 2;

// Rounds to tenths, which is enough for positions and stick values; a number that must come back
// more exactly goes through std::to_string instead.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// One press in progress: where it is and how far it moves each frame. With 3 frames left it sends
// two moves and then the release.
struct Drag {
  int frames_left = 0;  // 0: not down
  float x = 0, y = 0, dx = 0, dy = 0;
};

class Monkey {
 public:
  Monkey(Dice& dice, MonkeyReport& report, const CheckedTrace& trace, const engine::ActionRegistry& actions)
      : dice_(dice), report_(report), trace_(trace), actions_(actions) {}

  // Checks the frame that has just run, then queues the input of the frame about to run.
  int Step(engine::ScenarioContext& context) {
    engine::World& world = context.GetWorld();
    // False only on the first call of a start, when no earlier call has set `frame_start_`.
    if (measuring_) {
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - frame_start_).count();
      if (ms > report_.slowest_frame_ms) {
        report_.slowest_frame_ms = ms;
        // The clock already counts the frame about to run, hence the - 1. If earlier starts ran 40
        // frames and the clock says 31, the frame measured is number 70 of the whole run.
        report_.slowest_frame = report_.frames + world.Clock().FrameCount() - 1;
      }
    }
    if (!Check(world, world.Clock().FrameCount() - 1)) {
      engine::Application::Quit();
      return 0;
    }
    const int scene = engine::SceneManager::Of(world).ActiveSceneIndex();
    // A scene index outside the five counters is left out, so their sum can be less than the
    // frames run.
    if (scene >= 0 && scene < static_cast<int>(std::size(report_.frames_in_scene))) ++report_.frames_in_scene[scene];
    Feed(context);
    measuring_ = true;
    // Taken after Feed, so the time spent choosing and queuing input does not count towards the
    // frame.
    frame_start_ = Clock::now();
    // One frame is let run for each script line, which is why RunMonkey writes as many lines as
    // frames remain.
    return 1;
  }

  // `frames_run`: of this start, up to the frame checked.
  bool Check(const engine::World& world, int frames_run) {
    // Keeps what was found earlier: RunMonkey calls this once more after the host has stopped, and
    // must not replace the failure or its frame.
    if (!report_.failure.empty()) return false;
    std::string problem = FindNonFinite(world);
    if (problem.empty() && !trace_.Problem().empty()) problem = "bad trace line: " + trace_.Problem();
    if (problem.empty()) return true;
    report_.failure = problem;
    report_.failure_frame = report_.frames + frames_run;
    return false;
  }

 private:
  // Looks the action up by name and parses the words as a script line's would be, then runs it at
  // once and passes on its result. An unknown name or a refused word becomes the run's failure,
  // which the next Check sees.
  int Do(engine::ScenarioContext& context, std::string_view name, std::initializer_list<std::string> args) {
    std::vector<engine::ScriptWord> words;
    for (const std::string& arg : args) words.push_back({arg, arg, false});
    const engine::ActionDefinition* definition = actions_.Find(name);
    std::string error;
    engine::ScenarioAction action;
    if (definition != nullptr) action = definition->parse(words, error);
    if (!action) {
      report_.failure = "the monkey wrote a bad line: " + std::string(name) + ": " + error;
      return 0;
    }
    return action(context);
  }

  // Mostly on the screen, sometimes past its edges.
  std::pair<float, float> Anywhere(float left = 0) {
    const auto w = static_cast<float>(engine::Screen::Width());
    const auto h = static_cast<float>(engine::Screen::Height());
    // One draw in twenty covers a quarter of the screen beyond each edge, -200 to 1000 for a width
    // of 800, and ignores `left`. Here as in the other braced lists, the draws are made from left
    // to right; as plain function arguments their order would be up to the compiler, and a seed
    // would no longer fix the run.
    if (dice_.Chance(0.05)) return {dice_.Range(-w / 4, w * 1.25f), dice_.Range(-h / 4, h * 1.25f)};
    return {dice_.Range(left * w, w), dice_.Range(0, h)};
  }

  void StartDrag(Drag& drag, float left) {
    const auto [x, y] = Anywhere(left);
    // Two in five are taps, released on the very next frame; the others last 2 to 61 frames. The
    // position is not held to the screen, so a long drag may run far off it.
    drag = {dice_.Chance(0.4) ? 1 : 2 + dice_.Below(60), x, y, dice_.Range(-40, 40), dice_.Range(-40, 40)};
  }

  void Feed(engine::ScenarioContext& context) {
    engine::World& world = context.GetWorld();
    FeedMouse(context, world);
    for (int id = 0; id < kFingers; ++id) {
      Drag& finger = fingers_[id];
      const std::string name = std::to_string(id);
      if (finger.frames_left > 0) {
        finger.x += finger.dx;
        finger.y += finger.dy;
        // The last frame sends the release instead of a move. A new touch of this finger can begin
        // on the next frame at the earliest, because the begin stands in the other branch.
        const bool last = --finger.frames_left == 0;
        Do(context, "touch", {last ? "end" : "move", name, Number(finger.x), Number(finger.y)});
      } else if (dice_.Chance(0.015)) {
        // The second finger looks around on the right half, as a player's thumb would.
        StartDrag(finger, id == 1 ? 0.5f : 0);
        Do(context, "touch", {"begin", name, Number(finger.x), Number(finger.y)});
      }
    }
    if (dice_.Chance(0.04)) {
      const int key = dice_.Below(kKeyCount);
      // A held key is let go when it is drawn again. One given key comes up with a chance of 0.04
      // / 27 a frame, so it stays down for about 675 frames on average.
      if (held_[key]) {
        Do(context, "key", {"up", kKeys[key]});
        held_[key] = false;
      } else if (dice_.Chance(0.5)) {
        Do(context, "key", {"tap", kKeys[key]});
      } else {
        Do(context, "key", {"down", kKeys[key]});
        held_[key] = true;
      }
    }
    // The second tap follows the first by 3 to 12 frames. The count must be back at 0 before
    // another pair starts, so two pairs never overlap.
    if (double_tap_frames_ > 0 && --double_tap_frames_ == 0) Do(context, "key", {"tap", double_tap_key_});
    if (double_tap_frames_ == 0 && dice_.Chance(0.004)) {
      double_tap_key_ = kDoubleTapKeys[dice_.Below(static_cast<int>(std::size(kDoubleTapKeys)))];
      double_tap_frames_ = 3 + dice_.Below(10);
      Do(context, "key", {"tap", double_tap_key_});
    }
    if (dice_.Chance(0.002)) Do(context, "key", {"tap", "escape"});
    FeedTimeScale(context, world);
    FeedJoystick(context, world);
    if (dice_.Chance(0.05)) Do(context, "mouse", {Number(dice_.Range(-8, 8)), Number(dice_.Range(-8, 8))});
    if (dice_.Chance(0.01)) Do(context, "scroll", {Number(dice_.Range(-1, 1))});
    if (dice_.Chance(0.01)) {
      Do(context, "accel",
         {Number(dice_.Range(-1.5f, 1.5f)), Number(dice_.Range(-1.5f, 1.5f)), Number(dice_.Range(-1.5f, 1.5f))});
    }
  }

  void FeedMouse(engine::ScenarioContext& context, engine::World& world) {
    if (click_frames_ > 0) {  // a click owns the mouse until its release has landed
      --click_frames_;
      return;
    }
    if (mouse_.frames_left > 0) {
      mouse_.x += mouse_.dx;
      mouse_.y += mouse_.dy;
      const bool last = --mouse_.frames_left == 0;
      Do(context, "pointer", {last ? "up" : "move", Number(mouse_.x), Number(mouse_.y)});
      return;
    }
    if (dice_.Chance(0.006)) {
      const std::vector<engine::Button*> buttons = world.FindObjectsOfType<engine::Button>();
      if (!buttons.empty()) {
        const engine::Button* button = buttons[static_cast<std::size_t>(dice_.Below(static_cast<int>(buttons.size())))];
        ++report_.clicks;
        // The action's result is the number of frames the click takes, and FeedMouse sends no
        // pointer input for that many calls. With no button found, control falls through to the
        // drag below.
        click_frames_ = Do(context, "click", {"path:" + button->Owner().Path()});
        return;
      }
    }
    if (dice_.Chance(0.03)) {
      StartDrag(mouse_, 0);
      Do(context, "pointer", {"down", Number(mouse_.x), Number(mouse_.y)});
    }
  }

  // Now and then a time scale held a few frames, then the one the game had.
  void FeedTimeScale(engine::ScenarioContext& context, const engine::World& world) {
    if (scale_frames_ > 0) {
      // Written with six decimals, since Number would turn a kept 0.25 into 0.2. The scale was
      // read before the change, and no second change starts while this one counts down, so the
      // monkey's own scale is never the one kept.
      if (--scale_frames_ == 0) Do(context, "timescale", {std::to_string(kept_scale_)});
    } else if (dice_.Chance(0.001)) {
      kept_scale_ = world.Clock().TimeScale();
      scale_frames_ = 1 + dice_.Below(5);
      Do(context, "timescale", {kTimeScales[dice_.Below(static_cast<int>(std::size(kTimeScales)))]});
    }
  }

  void FeedJoystick(engine::ScenarioContext& context, const engine::World& world) {
    // A scene change can take the joystick away in the middle of a sweep; the sweep is then
    // dropped without centring the stick.
    if (world.FindObjectOfType<engine::Joystick>() == nullptr) {
      sweep_frames_ = 0;
      return;
    }
    if (sweep_frames_ > 0) {
      sweep_angle_ += sweep_speed_;
      const bool last = --sweep_frames_ == 0;
      // A reach above 1 pushes the stick into the corners of its square: 1.4 at 45 degrees gives
      // 0.99 on both axes, while at 0 degrees x is cut to 1. The last frame sends 0, 0 to let the
      // stick go.
      const float x = last ? 0 : std::clamp(std::cos(sweep_angle_) * sweep_reach_, -1.0f, 1.0f);
      const float y = last ? 0 : std::clamp(std::sin(sweep_angle_) * sweep_reach_, -1.0f, 1.0f);
      Do(context, "joystick", {Number(x), Number(y)});
    } else if (dice_.Chance(0.01)) {
      sweep_frames_ = 20 + dice_.Below(200);
      sweep_angle_ = dice_.Range(0, 6.2832f);
      sweep_speed_ = dice_.Range(-0.2f, 0.2f);
      sweep_reach_ = dice_.Range(0.1f, 1.4f);
    }
  }

  // Shared by all starts of a run: dice made anew from the seed would give each start the same
  // input again.
  Dice& dice_;
  MonkeyReport& report_;
  const CheckedTrace& trace_;
  const engine::ActionRegistry& actions_;
  bool measuring_ = false;
  Clock::time_point frame_start_;
  Drag mouse_;
  Drag fingers_[kFingers];
  int click_frames_ = 0;
  bool held_[kKeyCount] = {};
  const char* double_tap_key_ = "";
  int double_tap_frames_ = 0;
  int sweep_frames_ = 0;
  int scale_frames_ = 0;
  float kept_scale_ = 1;
  float sweep_angle_ = 0, sweep_speed_ = 0, sweep_reach_ = 0;
};

// The callback keeps `report` by reference and `copy` as a pointer, so both must live as long as
// lines are written. Events are found by their exact text, without spaces, not by parsing. Logged
// errors are counted and the first is kept, but they do not fail the run.
void WatchTrace(CheckedTrace& trace, MonkeyReport& report, std::ostream* copy) {
  trace.OnLine([&report, copy](std::string_view line) {
    if (copy != nullptr) *copy << line << "\n";
    if (line.find(R"("event":"scene")") != std::string_view::npos) ++report.scene_loads;
    if (line.find(R"("event":"log")") != std::string_view::npos &&
        line.find(R"("level":"error")") != std::string_view::npos) {
      if (report.log_errors++ == 0) report.first_log_error = std::string(line);
    }
  });
}


}  // namespace

MonkeyReport RunMonkey(const MonkeyOptions& options) {
  MonkeyReport report;
  // The saved data and the script of this run.
  const engine::test::TempFolder folder("momsday-monkey-" + std::to_string(options.scene) + "-" +
                                        std::to_string(options.seed) + "-" + std::to_string(std::random_device{}()));
  // Chosen once, before the loop, so a start after a quit finds what the earlier ones saved.
  const std::filesystem::path save_dir = options.save_dir.empty() ? folder.Path() / "save" : options.save_dir;
  const std::filesystem::path script = folder.Path() / "monkey.scenario";
  Dice dice(options.seed);
  CheckedTrace trace;
  WatchTrace(trace, report, options.trace_copy);

  int remaining = options.frames;
  while (remaining > 0 && report.failure.empty()) {
    {
      // The inner block closes the file, so every line is written before the host reads it.
      std::ofstream lines(script, std::ios::trunc);
      for (int i = 0; i < remaining; ++i) lines << "monkey\n";
    }
    engine::RunOptions host_options;
    host_options.frames = remaining;
    host_options.scene_index = options.scene;
    host_options.script_file = script;
    host_options.seed = options.seed;
    host_options.save_dir = save_dir;
    host_options.asset_root = options.asset_root;
    std::ostringstream out;
    std::ostringstream err;
    host_options.trace = &trace;
    host_options.out = &out;
    host_options.err = &err;

    engine::HeadlessHost host(host_options);
    Monkey monkey(dice, report, trace, host.Actions());
    // Both lambdas refer to this iteration's monkey, which is declared after the host and so is
    // gone before it; nothing may run the action later than that.
    host.Actions().Add("monkey", {"monkey", 0, 0, [&monkey](const std::vector<engine::ScriptWord>&, std::string&) {
                                    return [&monkey](engine::ScenarioContext& c) { return monkey.Step(c); };
                                  }});
    // Frame numbers and times begin at 0 again with each start; without this the trace check would
    // take them for a step back.
    trace.StartRun();
    engine::World world;
    try {
      const int code = host.Run(world);
      if (code != engine::kExitOk && report.failure.empty()) {
        report.failure = "the host stopped with exit code " + std::to_string(code) + ": " + err.str();
      }
    } catch (const std::exception& thrown) {
      if (report.failure.empty()) report.failure = std::string("an exception escaped: ") + thrown.what();
    }
    // No Step follows the last frame, so it is checked here, with the count itself as its number.
    monkey.Check(world, world.Clock().FrameCount());  // the last frame
    const int ran = world.Clock().FrameCount();
    // A bad line, an exception or an exit code sets no frame, and 0 stands for that. This must
    // come before `ran` is added to the total, or those frames would count twice.
    if (!report.failure.empty() && report.failure_frame == 0) report.failure_frame = report.frames + ran;
    report.frames += ran;
    remaining -= ran;
    if (remaining > 0 && report.failure.empty()) {
      // A start that ran no frame counts as a failure even if it quit: `remaining` would not
      // shrink, and the loop would never end.
      if (!engine::Application::QuitRequested() || ran == 0) {
        report.failure = "the run ended after " + std::to_string(ran) + " frames without quitting";
        report.failure_frame = report.frames;
      } else {
        ++report.restarts;
      }
    }
  }
  report.trace_digest = trace.Digest();
  report.trace_lines = trace.Lines();
  return report;
}

}  // namespace reliability
