// Loading a scene file of 10,000, 20,000 and 40,000 objects and unloading it again: empty
// roots, roots with a static collider each, roots with a kinematic body and its collider,
// and roots with a component updated every frame. The time per object should stay flat
// as the scene grows.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "BenchCommon.h"
#include "platform/core/Component.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/TypeOf.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/SceneManager.h"

namespace {

namespace fs = std::filesystem;

enum class Contents { Roots, Colliders, Bodies, Updaters };

class Updater : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BenchUpdater";
  static void Describe(engine::ClassBuilder<Updater>&) {}
  void Update() override { ++updates; }
  std::uint64_t updates = 0;
};

// Roots 3 m apart on a square grid, so that no two colliders touch.
fs::path WriteScene(Contents contents, int count) {
  const fs::path folder = fs::temp_directory_path() / ("momsday_load_bench_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / ("scene_" + std::to_string(static_cast<int>(contents)) + "_" +
                                  std::to_string(count) + ".json");
  std::ofstream out(file);
  out << "{\"name\": \"Large\", \"objects\": [\n";
  for (int i = 0; i < count; ++i) {
    out << (i == 0 ? "" : ",\n") << "{\"name\": \"Object " << i << "\", \"position\": [" << (i % 200) * 3 << ", 0, "
        << (i / 200) * 3 << "]";
    if (contents == Contents::Bodies) {
      out << ", \"components\": [{\"type\": \"Rigidbody\", \"fields\": {\"isKinematic\": true}}, "
             "{\"type\": \"BoxCollider\"}]";
    } else if (contents == Contents::Colliders) {
      out << ", \"components\": [{\"type\": \"BoxCollider\"}]";
    } else if (contents == Contents::Updaters) {
      out << ", \"components\": [{\"type\": \"BenchUpdater\"}]";
    }
    out << "}";
  }
  out << "\n]}\n";
  return file;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One iteration loads the file (read, checked in a trial world, built), steps a frame of
// one physics step, which takes every collider into the simulation, and destroys the scene.
void LoadAndUnload(benchmark::State& state, Contents contents) {
  const int count = static_cast<int>(state.range(0));
  engine::RegisterPhysicsTypes();
  engine::TypeOf<Updater>();
  const fs::path file = WriteScene(contents, count);
  engine::World world;
  engine::SceneManager& scenes = engine::SceneManager::Of(world);
  double load = 0;
  double unload = 0;
  for (auto _ : state) {
    engine::Diagnostics diagnostics;
    const auto started = std::chrono::steady_clock::now();
    if (!scenes.LoadFileNow(file, diagnostics)) {
      state.SkipWithError(diagnostics.ToString().c_str());
      break;
    }
    world.Step(engine::FrameClock::kFixedStepTicks);
    load += Seconds(started);
    const auto unloading = std::chrono::steady_clock::now();
    world.DestroyScene();
    unload += Seconds(unloading);
  }
  fs::remove(file);
  std::error_code still_used;  // other sizes' scenes may still be in the folder
  fs::remove(file.parent_path(), still_used);
  state.counters["load_per_object"] = benchmark::Counter(load / count, benchmark::Counter::kAvgIterations);
  state.counters["unload_per_object"] = benchmark::Counter(unload / count, benchmark::Counter::kAvgIterations);
  state.SetComplexityN(count);
}

void BM_Load_Roots(benchmark::State& state) { LoadAndUnload(state, Contents::Roots); }
void BM_Load_Colliders(benchmark::State& state) { LoadAndUnload(state, Contents::Colliders); }
void BM_Load_Bodies(benchmark::State& state) { LoadAndUnload(state, Contents::Bodies); }
void BM_Load_Updaters(benchmark::State& state) { LoadAndUnload(state, Contents::Updaters); }

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10'000)->Arg(20'000)->Arg(40'000)->Unit(benchmark::kMillisecond)->Complexity();
}
BENCHMARK(BM_Load_Roots)->Apply(Sizes);
BENCHMARK(BM_Load_Colliders)->Apply(Sizes);
BENCHMARK(BM_Load_Bodies)->Apply(Sizes);
BENCHMARK(BM_Load_Updaters)->Apply(Sizes);

}  // namespace
