// momsday_monkey: random input over the game's scenes, checked after every frame.
//   momsday_monkey [--scene S | --scenes A-B] [--seed N | --seeds A-B] [--frames F] [--trace FILE]
// Each scene is played once per seed, from its own start; the seed alone reproduces a run.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/GameRegistry.h"
#include "platform/host/EngineTypes.h"
#include "tests/reliability/Monkey.h"

namespace {

// Both ends belong to the range; a single number has them equal.
struct Range {
  long long first = 0;
  long long last = 0;
};

// Reads "7" as 7 to 7 and "2-5" as 2 to 5. On false, `range` may already be partly changed.
bool ReadRange(const std::string& text, Range& range) {
  // The search starts at the second character, so the minus of "-3" is read as a sign; the number
  // is then refused below as negative.
  const std::size_t dash = text.find('-', 1);
  try {
    std::size_t used = 0;
    range.first = std::stoll(text.substr(0, dash), &used);
    // std::stoll stops at the first character it cannot use, so "3x" would pass as 3 without this
    // comparison.
    if (used != (dash == std::string::npos ? text.size() : dash)) return false;
    range.last = range.first;
    if (dash != std::string::npos) {
      const std::string tail = text.substr(dash + 1);
      range.last = std::stoll(tail, &used);
      if (used != tail.size()) return false;
    }
  } catch (const std::exception&) {
    // std::stoll throws when there are no digits, as after the dash of "2-", and when the number
    // does not fit.
    return false;
  }
  return range.first >= 0 && range.first <= range.last;
}

int Usage() {
  std::cerr
      << "usage: momsday_monkey [--scene S | --scenes A-B] [--seed N | --seeds A-B] [--frames F] [--trace FILE]\n";
  // Kept apart from 1, with which main tells that a run failed.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Range scenes{0, 4};
  Range seeds{1, 1};
  long long frames = 5000;
  std::ofstream trace_file;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // Each option takes a value, so one standing last without it is an error.
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (option == "--trace") {
      // Opened once and kept open: the lines of all runs go into the same file, one run after
      // another.
      trace_file.open(value, std::ios::trunc);
      if (!trace_file) return Usage();
      continue;
    }
    Range range;
    if (!ReadRange(value, range)) return Usage();
    // The singular and plural names mean the same, so `--scene 1-3` plays three scenes. When an
    // option is repeated, the last one counts.
    if (option == "--scene" || option == "--scenes") {
      scenes = range;
    } else if (option == "--seed" || option == "--seeds") {
      seeds = range;
    } else if (option == "--frames" && range.first == range.last && range.first > 0 && range.first <= 100'000'000) {
      frames = range.first;
    } else {
      return Usage();
    }
  }
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();

  int failures = 0;
  for (long long scene = scenes.first; scene <= scenes.last; ++scene) {
    for (long long seed = seeds.first; seed <= seeds.last; ++seed) {
      const std::string run = "--scene " + std::to_string(scene) + " --seed " + std::to_string(seed) + " --frames " +
                              std::to_string(frames);
      // Before the run, so that a crash still says how to repeat it.
      std::cout << "monkey " << run << std::endl;
      reliability::MonkeyOptions options;
      options.scene = static_cast<int>(scene);
      options.seed = static_cast<std::uint64_t>(seed);
      options.frames = static_cast<int>(frames);
      if (trace_file.is_open()) options.trace_copy = &trace_file;
      const reliability::MonkeyReport report = reliability::RunMonkey(options);
      char figures[160];
      std::snprintf(figures, sizeof figures,
                    "%d frames, slowest %.2f ms (frame %d), %d restarts, %d scene loads, %d clicks", report.frames,
                    report.slowest_frame_ms, report.slowest_frame, report.restarts, report.scene_loads, report.clicks);
      std::cout << "  " << figures << ", trace " << report.trace_lines << " lines digest " << std::hex
                << report.trace_digest << std::dec << "\n";
      std::cout << "  frames in scenes 0 to 4:";
      for (int frames_there : report.frames_in_scene) std::cout << " " << frames_there;
      std::cout << "\n";
      if (report.log_errors > 0) {
        std::cout << "  " << report.log_errors << " logged errors, the first: " << report.first_log_error << "\n";
      }
      if (!report.failure.empty()) {
        // A failed run does not stop the others; it only turns the exit code to 1. Logged errors
        // alone leave it at 0.
        ++failures;
        std::cout << "  FAILED after frame " << report.failure_frame << ": " << report.failure << "\n"
                  << "  reproduce: " << argv[0] << " " << run << "\n";
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
