// One frame of 10,000, 20,000 and 40,000 updating components against the bare virtual
// calls it wraps.

#include <memory>
#include <string>
#include <vector>

#include "BareObjects.h"
#include "BenchCommon.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {

// The smallest component with an observable update: one increment of its own counter, the same
// work as the bare objects of the baseline do.
class Ticker : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BenchTicker";
  static void Describe(engine::ClassBuilder<Ticker>&) {}
  void Update() override { ++updates; }
  std::uint64_t updates = 0;
};

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(10'000)->Arg(20'000)->Arg(40'000); }

void BM_Frame_Updates(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::World world;
  for (int i = 0; i < count; ++i) world.CreateObject("Ticker " + std::to_string(i))->AddComponent<Ticker>();
  // Start callbacks run and the lists reach their steady size.
  for (int i = 0; i < 5; ++i) world.Step(bench::kFrameTicks);
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) world.Step(bench::kFrameTicks);
  bench::ReportAllocations(state, "allocs_per_frame", allocations);
  state.counters["time_per_update"] = bench::TimePer(state, count);
}
BENCHMARK(BM_Frame_Updates)->Apply(Sizes);

// As many objects of a component's size, one virtual call each. They are made back to
// back, with nothing else allocated between them (the lists are reserved first), so they
// lie in order 64 bytes apart: the best layout the heap gives.
void BM_Frame_Baseline_VirtualCalls(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<bench::BareBase>> objects;
  std::vector<bench::BareBase*> list;
  objects.reserve(static_cast<std::size_t>(count));
  list.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) objects.push_back(bench::MakeBareTicker());
  for (const auto& object : objects) list.push_back(object.get());
  for (auto _ : state) {
    for (bench::BareBase* object : list) object->Update();
    benchmark::ClobberMemory();
  }
  state.counters["time_per_update"] = bench::TimePer(state, count);
}
BENCHMARK(BM_Frame_Baseline_VirtualCalls)->Apply(Sizes);

}  // namespace
