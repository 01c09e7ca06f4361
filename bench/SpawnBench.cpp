// Spawning a 20-object hierarchy with referencing fields and removing it at the end of
// a frame, against building and freeing the same tree as plain heap nodes.

#include <memory>
#include <string>
#include <vector>

#include "BenchCommon.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Vector3.h"

namespace {

constexpr int kHierarchy = 20;

class Part : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BenchPart";
  static void Describe(engine::ClassBuilder<Part>& c) {
    c.Field("speed", &Part::speed);
    c.Field("count", &Part::count);
    c.Field("label", &Part::label);
    c.Field("offset", &Part::offset);
    c.Field("link", &Part::link);
  }
  float speed = 1.5f;
  int count = 3;
  std::string label = "part";
  engine::Vector3 offset;
  engine::Ref<engine::GameObject> link;
};

// A binary tree: node i hangs under node (i - 1) / 2 and links to it; the root links to
// the last node.
engine::GameObject* BuildTemplate(engine::World& world) {
  std::vector<engine::GameObject*> nodes;
  for (int i = 0; i < kHierarchy; ++i) {
    engine::GameObject* parent = i == 0 ? nullptr : nodes[static_cast<std::size_t>((i - 1) / 2)];
    nodes.push_back(world.CreateObject("Node " + std::to_string(i), parent));
    nodes.back()->AddComponent<Part>()->offset = {static_cast<float>(i), 0, 0};
  }
  for (int i = 0; i < kHierarchy; ++i) {
    engine::GameObject* linked = i == 0 ? nodes.back() : nodes[static_cast<std::size_t>((i - 1) / 2)];
    nodes[static_cast<std::size_t>(i)]->GetComponent<Part>()->link = linked;
  }
  return nodes.front();
}

// range(0): objects already in the scene, which removal must not have to search.
void BM_Spawn_20ObjectHierarchy(benchmark::State& state) {
  engine::World world;
  for (std::int64_t i = 0; i < state.range(0); ++i) world.CreateObject("Scenery " + std::to_string(i));
  const engine::GameObject* original = BuildTemplate(world);
  for (int i = 0; i < 3; ++i) world.Step(bench::kFrameTicks);
  const std::uint64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    engine::GameObject* copy = world.Instantiate(*original);
    world.Destroy(copy);
    world.Step(0);
  }
  bench::ReportAllocations(state, "allocs_per_spawn", allocations);
  if (world.ObjectCount() != static_cast<std::size_t>(state.range(0) + kHierarchy)) {
    state.SkipWithError("copies were not removed");
  }
}
BENCHMARK(BM_Spawn_20ObjectHierarchy)->Arg(0)->Arg(10'000);

// The same tree with nothing but what it must hold: a name, children, a transform-sized
// and a part-sized payload per node.
struct BareNode {
  std::string name;
  std::vector<BareNode*> children;
  std::unique_ptr<engine::Vector3[]> placement;
  std::unique_ptr<Part> part;
};

void BM_Spawn_Baseline_BareTree(benchmark::State& state) {
  std::vector<std::unique_ptr<BareNode>> nodes;
  for (auto _ : state) {
    for (int i = 0; i < kHierarchy; ++i) {
      auto node = std::make_unique<BareNode>();
      node->name = "Node " + std::to_string(i);
      node->placement = std::make_unique<engine::Vector3[]>(3);
      node->part = std::make_unique<Part>();
      node->part->offset = {static_cast<float>(i), 0, 0};
      if (i > 0) nodes[static_cast<std::size_t>((i - 1) / 2)]->children.push_back(node.get());
      nodes.push_back(std::move(node));
    }
    benchmark::DoNotOptimize(nodes.data());
    nodes.clear();
  }
}
BENCHMARK(BM_Spawn_Baseline_BareTree);

}  // namespace
