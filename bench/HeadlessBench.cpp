// The headless host from nothing to the end of the first frame of scene 0, against a
// bare world stepping one empty frame.

#include <ostream>

#include "BenchCommon.h"
#include "game/GameRegistry.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessHost.h"

namespace {

void BM_Headless_StartToFirstFrame(benchmark::State& state) {
  game::RegisterGameTypes();
  // No trace: the lines the host would print go nowhere.
  std::ostream discard(nullptr);
  for (auto _ : state) {
    engine::RunOptions options;
    options.scene_index = 0;
    options.frames = 1;
    options.out = &discard;
    options.err = &discard;
    engine::HeadlessHost host(options);
    if (host.Run() != engine::kExitOk) {
      state.SkipWithError("the host did not run scene 0");
      break;
    }
  }
}
BENCHMARK(BM_Headless_StartToFirstFrame)->Unit(benchmark::kMicrosecond);

void BM_Headless_Baseline_EmptyWorldFrame(benchmark::State& state) {
  for (auto _ : state) {
    engine::World world;
    world.Step(bench::kFrameTicks);
  }
}
BENCHMARK(BM_Headless_Baseline_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
