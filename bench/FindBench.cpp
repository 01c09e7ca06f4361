// Finding by name and by tag at three scene sizes, against a bare hash-map lookup.
// Names are looked up two ways: a few names over and over, as game code does, and
// every name of the scene in turn, which keeps each lookup out of the cache once the
// scene outgrows it.

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "BenchCommon.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {

constexpr std::array<const char*, 4> kTags = {"Untagged", "Player", "Pickup", "Enemy"};
constexpr std::size_t kFewNames = 16;

enum class Queries { Few, EveryName };

// Same length at every size, so only the scene's size changes.
std::vector<std::string> Names(std::int64_t count) {
  std::vector<std::string> names;
  for (std::int64_t i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Object %05lld", static_cast<long long>(i));
    names.emplace_back(name);
  }
  return names;
}

// The few are spread evenly over the scene, so a large scene does not find them sooner.
std::vector<std::string> Queried(const std::vector<std::string>& names, Queries queries) {
  if (queries == Queries::EveryName) return names;
  std::vector<std::string> few;
  for (std::size_t i = 0; i < kFewNames; ++i) few.push_back(names[i * names.size() / kFewNames]);
  return few;
}

void Populate(engine::World& world, const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i) world.CreateObject(names[i])->SetTag(kTags[i % kTags.size()]);
}

void BM_Find_ByName(benchmark::State& state, Queries queries) {
  const std::vector<std::string> names = Names(state.range(0));
  const std::vector<std::string> queried = Queried(names, queries);
  engine::World world;
  Populate(world, names);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.FindByName(queried[next]));
    if (++next == queried.size()) next = 0;
  }
}
BENCHMARK_CAPTURE(BM_Find_ByName, few_names, Queries::Few)->Arg(100)->Arg(1'000)->Arg(10'000);
BENCHMARK_CAPTURE(BM_Find_ByName, every_name, Queries::EveryName)->Arg(100)->Arg(1'000)->Arg(10'000);

void BM_Find_WithTag(benchmark::State& state) {
  const std::vector<std::string> names = Names(state.range(0));
  engine::World world;
  Populate(world, names);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.FindWithTag(kTags[next]));
    if (++next == kTags.size()) next = 0;
  }
}
BENCHMARK(BM_Find_WithTag)->Arg(100)->Arg(1'000)->Arg(10'000);

struct Hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

void BM_Find_Baseline_HashMap(benchmark::State& state, Queries queries) {
  const std::vector<std::string> names = Names(state.range(0));
  const std::vector<std::string> queried = Queried(names, queries);
  engine::World world;
  std::unordered_map<std::string, engine::GameObject*, Hash, std::equal_to<>> map;
  for (const std::string& name : names) map.emplace(name, world.CreateObject(name));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.find(std::string_view(queried[next])));
    if (++next == queried.size()) next = 0;
  }
}
BENCHMARK_CAPTURE(BM_Find_Baseline_HashMap, few_names, Queries::Few)->Arg(100)->Arg(1'000)->Arg(10'000);
BENCHMARK_CAPTURE(BM_Find_Baseline_HashMap, every_name, Queries::EveryName)->Arg(100)->Arg(1'000)->Arg(10'000);

}  // namespace
