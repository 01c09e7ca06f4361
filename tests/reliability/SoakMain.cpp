// momsday_soak: plays every level of the gameplay scene through, over and over, by
// placing the player in each task zone and pressing the buttons a player would, for at
// least the given number of physics steps. It measures the resident memory after the
// first rounds of levels (the warm-up) and at the end, and the live objects after every
// load of a level, which must come back to what that level had the first time.
//   momsday_soak [--steps N] [--fps F] [--trace FILE]

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTutorial.h"
#include "game/activities/ActivityGoal.h"
#include "game/flow/ActivityZone.h"
#include "game/flow/LevelObjectiveHandler.h"
#include "platform/app/Application.h"
#include "platform/host/EngineTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "tests/reliability/TraceCheck.h"
#include "tests/reliability/WorldChecks.h"

namespace {

constexpr int kGameplayScene = 4;
// Task zones that open only to a drawn weapon are on this layer (tools/gen_gameplay_scene.py).
constexpr int kArmedZoneLayer = 11;
// The first rounds settle the allocator and the caches: memory is measured after them.
constexpr int kWarmUpRounds = 5;

// The second number in statm is the resident size in pages: with 4096-byte pages it is multiplied
// by 4 to give KiB. If the file can't be read, the result is 0.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class StepCounter : public engine::FrameSystem {
 public:
  // Counts calls whatever the phase; main adds it for Physics alone, so the count is that of
  // physics steps.
  void RunPhase(engine::FramePhase, engine::World&) override { ++steps; }
  long long steps = 0;
};

// Filled by Player during the run and completed by main after it. Once problem is set, the next
// decision stops the run, and main reports it as the failure.
struct SoakFigures {
  long long steps = 0;
  int frames = 0;
  int levels_played = 0;
  int levels_failed = 0;
  int rounds = 0;
  long warm_kib = 0;  // after the warm-up rounds
  long end_kib = 0;
  long peak_kib = 0;
  std::map<int, std::size_t> objects_at_start;  // per level, from its first load
  int object_mismatches = 0;
  std::string problem;
};

// Counts up from Level1 to the first gap: Level1, Level2 and Level4 give 2.
int LevelCount(const engine::World& world) {
  int count = 0;
  while (world.FindByPath("Levels/Level" + std::to_string(count + 1)) != nullptr) ++count;
  return count;
}

// What a player does, one decision at a time; each returns the frames to let run.
class Player {
 public:
  // The references are kept, so the figures, the host's actions and the counter have to outlive
  // the player.
  Player(SoakFigures& figures, const engine::ActionRegistry& actions, const StepCounter& counter, long long target,
         int frames_per_second)
      : figures_(figures), actions_(actions), counter_(counter), target_(target), fps_(frames_per_second) {}

  // What the trace tells: scenes going live, and errors.
  void Heard(std::string_view line) {
    // The line is searched as plain text, so this depends on the trace having no space after the
    // colon.
    if (line.find(R"("event":"scene")") != std::string_view::npos) ++scene_loads_;
    if (line.find(R"("level":"error")") != std::string_view::npos) last_error_ = line;
  }

  int Decide(engine::ScenarioContext& context) {
    engine::World& world = context.GetWorld();
    figures_.steps = counter_.steps;
    if (!figures_.problem.empty()) return Stop();
    const int level = game::GameManager::Instance().CurrentLevel;
    if (level_count_ == 0) level_count_ = LevelCount(world);
    if (fresh_scene_) {
      fresh_scene_ = false;
      if (scene_loads_ == loads_before_) {
        figures_.problem =
            "scene " + std::to_string(kGameplayScene) + " did not load again; the last error: " + last_error_;
        return Stop();
      }
      NoteObjects(world, level);
      if (!figures_.problem.empty()) return Stop();
    }
    if (Active(world, "Canvas/InstructionPanel")) return Click(context, "path:Canvas/InstructionPanel/Card/OkButton");
    if (const engine::Button* message = TutorialButton(world)) return Click(context, "path:" + message->Owner().Path());
    if (Active(world, "Canvas/LevelComplete") || Active(world, "Canvas/FinalComplete")) {
      ++figures_.levels_played;
      return NextLevel(context, world, level % level_count_ + 1);
    }
    if (Active(world, "Canvas/LevelFailed")) {
      ++figures_.levels_failed;
      return NextLevel(context, world, level);
    }
    if (Active(world, "Canvas/HUD/TaskButton")) {
      Click(context, "path:Canvas/HUD/TaskButton");
      return 4 * fps_;  // the fades and the cutscene
    }
    if (const game::ActivityZone* board = world.FindObjectOfType<game::ActivityZone>(); board && board->openBoard) {
      return FinishBoard(context, *board);
    }
    const engine::Component* zone = TaskZone(world);
    if (zone == nullptr) return Stuck("no task zone is active in level " + std::to_string(level));
    const std::string path = zone->Owner().Path();
    // A zone that opens only to a drawn weapon: draw it, as a player would.
    if (path == placed_at_ && zone->Owner().Layer() == kArmedZoneLayer &&
        Active(world, "HeroRig/HUD/CombatControls/DrawButton")) {
      return Do(context, "key", {"tap", "c"}) + 3;
    }
    if (path == placed_at_) return Stuck("the task button does not show in " + path);
    placed_at_ = path;
    stuck_frames_ = 0;
    Do(context, "place", {"tag:Player", "path:" + path});
    return 2;
  }

 private:
  static const engine::Component* TaskZone(const engine::World& world) {
    if (const auto* zone = world.FindObjectOfType<game::LevelObjectiveHandler>()) return zone;
    return world.FindObjectOfType<game::ActivityZone>();
  }

  // An open activity board is played to its end at once; the boards' own play is the
  // scenarios' business.
  int FinishBoard(engine::ScenarioContext& context, const game::ActivityZone& zone) {
    const game::ActivityGoal* goal = zone.openBoard->GetComponentInChildren<game::ActivityGoal>();
    if (goal == nullptr) return Stuck("the board " + zone.openBoard->Path() + " has no goal");
    if (goal->finished) return Stuck("the finished board " + zone.openBoard->Path() + " stays open");
    Do(context, "call", {"path:" + goal->Owner().Path(), "Finish"});
    return 2 * fps_;
  }

  static bool Active(const engine::World& world, const std::string& path) {
    const engine::GameObject* object = world.FindByPath(path);
    return object != nullptr && object->ActiveInHierarchy();
  }

  // The confirmation of a tutorial message on show.
  static const engine::Button* TutorialButton(const engine::World& world) {
    const game::GameTutorial* tutorial = world.FindObjectOfType<game::GameTutorial>();
    if (tutorial == nullptr) return nullptr;
    // The button may exist while its message is hidden, so it counts only when it is active.
    const engine::Button* button = tutorial->Owner().GetComponentInChildren<engine::Button>();
    return button != nullptr && button->Owner().ActiveInHierarchy() ? button : nullptr;
  }

  int Stop() {
    engine::Application::Quit();
    return 0;
  }

  // Waits for the game (a hand-over, a cutscene still running); too long is a fault.
  int Stuck(const std::string& why) {
    // Waits half a second at a time. At 30 frames a second that is 15 frames against a limit of
    // 1800, so the 121st wait in a row is the one that fails. A click or a new placement sets the
    // count back to 0.
    stuck_frames_ += fps_ / 2;
    if (stuck_frames_ > 60 * fps_) {
      figures_.problem = why + " for a minute";
      return Stop();
    }
    return fps_ / 2;
  }

  int Click(engine::ScenarioContext& context, const std::string& target) {
    stuck_frames_ = 0;
    // The extra frame lets the click take effect before the next decision looks at the screen.
    return Do(context, "click", {target}) + 1;
  }

  int NextLevel(engine::ScenarioContext& context, engine::World& world, int next) {
    // Hand the allocator's free pages back first: otherwise the figure drifts with where
    // freed blocks happen to lie, not with what the game holds.
    malloc_trim(0);
    const long kib = ResidentKiB();
    figures_.peak_kib = std::max(figures_.peak_kib, kib);
    if (next == 1) {
      ++figures_.rounds;
      if (figures_.rounds == kWarmUpRounds) figures_.warm_kib = kib;
      figures_.end_kib = kib;
      std::cout << "  round " << figures_.rounds << ": " << counter_.steps << " steps, " << kib << " KiB resident, "
                << world.ObjectCount() << " objects" << std::endl;
      if (const std::string problem = reliability::FindNonFinite(world); !problem.empty()) figures_.problem = problem;
      if (counter_.steps >= target_ || !figures_.problem.empty()) return Stop();
    }
    Do(context, "set", {"record:GameManager", "GameManager.CurrentLevel", std::to_string(next)});
    Do(context, "load", {std::to_string(kGameplayScene)});
    fresh_scene_ = true;
    loads_before_ = scene_loads_;
    placed_at_.clear();
    return 2;
  }

  void NoteObjects(const engine::World& world, int level) {
    const std::size_t count = world.ObjectCount();
    // emplace leaves an existing entry alone, so the first load stays the measure: 310 objects
    // then and 312 now is a mismatch. The problem ends the run, so at most one mismatch is
    // counted.
    const auto [first, inserted] = figures_.objects_at_start.emplace(level, count);
    if (!inserted && first->second != count) {
      ++figures_.object_mismatches;
      figures_.problem = "level " + std::to_string(level) + " started with " + std::to_string(count) +
                         " objects, the first time with " + std::to_string(first->second);
    }
  }

  // Runs a script action by name, through the same parser as a line of a script, and returns the
  // frames it asks for. An unknown name or refused arguments set the problem and return 0; the
  // caller carries on, and the run stops at the next check of the problem.
  int Do(engine::ScenarioContext& context, std::string_view name, std::initializer_list<std::string> args) {
    std::vector<engine::ScriptWord> words;
    for (const std::string& arg : args) words.push_back({arg, arg, false});
    std::string error;
    const engine::ActionDefinition* definition = actions_.Find(name);
    engine::ScenarioAction action = definition != nullptr ? definition->parse(words, error) : nullptr;
    if (!action) {
      figures_.problem = "a bad line: " + std::string(name) + ": " + error;
      return 0;
    }
    return action(context);
  }

  SoakFigures& figures_;
  const engine::ActionRegistry& actions_;
  const StepCounter& counter_;
  long long target_;
  int level_count_ = 0;
  int fps_;
  bool fresh_scene_ = true;
  int scene_loads_ = 0;
  int loads_before_ = -1;
  std::string last_error_ = "none";
  std::string placed_at_;
  int stuck_frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  long long target = 1'000'000;
  int fps = 30;
  std::ofstream trace_copy;
  bool understood = argc % 2 == 1;
  for (int i = 1; understood && i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    try {
      if (option == "--trace") {
        trace_copy.open(argv[i + 1], std::ios::trunc);
        understood = trace_copy.is_open();
      } else if (option == "--steps") {
        target = std::stoll(argv[i + 1]);
      } else if (option == "--fps") {
        fps = std::stoi(argv[i + 1]);
      } else {
        understood = false;
      }
    } catch (const std::exception&) {
      understood = false;
    }
  }
  if (!understood || target <= 0 || fps < 3 || fps > 1000) {
    std::cerr << "usage: momsday_soak [--steps N] [--fps F] [--trace FILE]  (F from 3 to 1000 frames a second)\n";
    return 2;
  }
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("momsday-soak-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "soak.scenario";
  {
    // One line a decision; most let the fades and cutscenes run, so a decision averages
    // well over 20 steps. Running out of lines ends the run short, which is reported.
    std::ofstream lines(script, std::ios::trunc);
    const long long count = target / 20 + 10'000;
    for (long long i = 0; i < count; ++i) lines << "soak\n";
  }

  engine::RunOptions options;
  options.scene_index = kGameplayScene;
  options.frame_seconds = 1.0 / fps;
  options.script_file = script;
  options.save_dir = folder / "save";
  reliability::CheckedTrace trace;
  std::ostringstream out;
  std::ostringstream err;
  options.trace = &trace;
  options.out = &out;
  options.err = &err;

  SoakFigures figures;
  StepCounter counter;
  engine::HeadlessHost host(options);
  engine::World world;
  world.AddSystem(engine::FramePhase::Physics, &counter);
  Player player(figures, host.Actions(), counter, target, fps);
  trace.OnLine([&](std::string_view line) {
    player.Heard(line);
    if (trace_copy.is_open()) trace_copy << line << "\n";
  });
  host.Actions().Add("soak", {"soak", 0, 0, [&](const std::vector<engine::ScriptWord>&, std::string&) {
                                return [&](engine::ScenarioContext& c) { return player.Decide(c); };
                              }});
  std::cout << "soak: every level of scene " << kGameplayScene << " over and over for " << target << " steps at " << fps
            << " frames a second" << std::endl;
  const auto start = std::chrono::steady_clock::now();
  const int code = host.Run(world);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  world.RemoveSystem(&counter);
  figures.steps = counter.steps;
  figures.frames = world.Clock().FrameCount();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  if (code != engine::kExitOk)
    figures.problem = "the host stopped with exit code " + std::to_string(code) + ": " + err.str();
  if (figures.problem.empty() && !trace.Problem().empty()) figures.problem = "bad trace line: " + trace.Problem();
  if (figures.problem.empty() && figures.steps < target) figures.problem = "the run ended before its steps";
  const double growth =
      figures.warm_kib > 0 ? 100.0 * static_cast<double>(figures.end_kib - figures.warm_kib) / figures.warm_kib : 0;
  if (figures.problem.empty() && figures.rounds <= kWarmUpRounds) {
    figures.problem = "no more rounds than the warm-up's " + std::to_string(kWarmUpRounds);
  }
  if (figures.problem.empty() && growth > 1.0) figures.problem = "resident memory grew by more than 1 %";

  char line[480];
  std::snprintf(
      line, sizeof line,
      "soak: %lld steps, %d frames, %d rounds, %d levels played, %d failed, in %.0f s\n"
      "  resident memory: %ld KiB after the warm-up (%d rounds), %ld KiB at the end (%+.2f %%), peak %ld KiB\n"
      "  live objects at level start: the same on every load (%d mismatches)\n",
      figures.steps, figures.frames, figures.rounds, figures.levels_played, figures.levels_failed, seconds,
      figures.warm_kib, kWarmUpRounds, figures.end_kib, growth, figures.peak_kib, figures.object_mismatches);
  std::cout << line;
  if (!figures.problem.empty()) {
    std::cout << "soak FAILED: " << figures.problem << "\n";
    return 1;
  }
  return 0;
}
