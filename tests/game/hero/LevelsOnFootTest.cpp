// The shipped house as the hero meets it: every zone on the floor lies within walking
// reach of the level's spawn point, on the floor plan and under the hero's own physics,
// and at every spawn point she stands on ground her probe finds.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/support/FreshGame.h"
#include "game/GameRegistry.h"
#include "game/flow/ActivityZone.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelObjectiveHandler.h"
#include "game/flow/Preferences.h"
#include "game/hero/HeroCtrl.h"
#include "platform/app/Application.h"
#include "platform/host/EngineTypes.h"
#include "platform/core/Services.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Joystick.h"

namespace game {
namespace {

using engine::Vector3;

constexpr std::int64_t kFrame = engine::FrameClock::kTicksPerSecond / 60;
constexpr int kHeroLayer = 10;
constexpr float kRadius = 0.3f;     // the hero's capsule
constexpr float kHeight = 1.8f;
constexpr float kStepOver = 0.02f;  // solid things lower than this do not stop her
constexpr float kCell = 0.05f;

struct Rect {
  float x0, z0, x1, z1;
};

constexpr Rect kSite = {-18, -14, 18, 34};  // the grounds, edge to edge

// The level numbers of the shipped scene, read from its file so that a level added to
// the house is tested too.
std::vector<int> LevelNumbers() {
  std::ifstream file(std::string(MOMSDAY_ASSET_DIR) + "/scenes/Gameplay.json");
  const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
  std::vector<int> numbers;
  if (scene.is_discarded()) return numbers;
  for (const nlohmann::json& object : scene["objects"]) {
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
      if (component.value("type", "") != "LevelManager") continue;
      const std::size_t count = component["fields"]["Levels"].size();
      for (std::size_t n = 1; n <= count; ++n) numbers.push_back(static_cast<int>(n));
    }
  }
  return numbers;
}

// Gameplay scene 4 loaded with one level started, frozen behind its instruction.
class ShippedLevel : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    test::StartFreshGame();
  }
  void TearDown() override {
    GameManager::ResetInstance();
    Preferences::ResetInstance();
    engine::Services::Reset();
  }

  // The scene's level controller; null when the scene brought none.
  LevelManager* Start(engine::World& world) {
    engine::Diagnostics problems;
    EXPECT_TRUE(test::LoadShippedLevel(world, GetParam(), problems)) << problems.ToString();
    world.Step(kFrame);
    return world.FindObjectOfType<LevelManager>();
  }

  static const Level_Data& Level(const LevelManager& controller) {
    return controller.Levels[static_cast<std::size_t>(GetParam() - 1)];
  }
};

// The floor plan at one height band, on a grid: where the hero's centre may stand
// (over floor, no solid thing nearer than the clearance, her radius unless told), and
// which cells she can walk to.
class FloorPlan {
 public:
  FloorPlan(const engine::World& world, Rect site, float clearance = kRadius) : site_(site) {
    columns_ = static_cast<int>(std::ceil((site.x1 - site.x0) / kCell));
    rows_ = static_cast<int>(std::ceil((site.z1 - site.z0) / kCell));
    floor_.assign(static_cast<std::size_t>(columns_ * rows_), false);
    blocked_.assign(floor_.size(), false);
    for (const engine::Collider* collider : world.FindObjectsOfType<engine::Collider>()) {
      if (!collider->Enabled()) continue;
      const engine::GameObject& owner = collider->Owner();
      // Water is swum, not walked: a walk goes round the pool, whatever slope leads in.
      if (collider->IsTrigger()) {
        if (owner.Name() == "WaterTrigger") {
          const engine::Bounds water = collider->GetBounds();
          Paint(blocked_, {water.Min().x, water.Min().z, water.Max().x, water.Max().z}, clearance);
        }
        continue;
      }
      if (owner.Layer() == kHeroLayer || owner.Layer() == HeroCtrl::kRagdollLayer) continue;
      const Vector3 lo = collider->GetBounds().Min();
      const Vector3 hi = collider->GetBounds().Max();
      if (std::abs(hi.y) < 0.01f) Paint(floor_, {lo.x, lo.z, hi.x, hi.z}, 0);
      if (hi.y > kStepOver && lo.y < kHeight) Paint(blocked_, {lo.x, lo.z, hi.x, hi.z}, clearance);
    }
  }

  bool Free(int cell) const { return floor_[Index(cell)] && !blocked_[Index(cell)]; }

  int CellAt(float x, float z) const {
    const int c = static_cast<int>(std::floor((x - site_.x0) / kCell));
    const int r = static_cast<int>(std::floor((z - site_.z0) / kCell));
    if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return -1;
    return r * columns_ + c;
  }

  // Every cell reachable from `start` in steps to the four neighbours; `from` gets the
  // cell each was reached from (the start: itself).
  std::vector<bool> Reach(int start, std::vector<int>* from = nullptr) const {
    std::vector<bool> seen(floor_.size(), false);
    if (from != nullptr) from->assign(floor_.size(), -1);
    if (start < 0 || !Free(start)) return seen;
    std::deque<int> open{start};
    seen[Index(start)] = true;
    if (from != nullptr) (*from)[Index(start)] = start;
    while (!open.empty()) {
      const int cell = open.front();
      open.pop_front();
      const int c = cell % columns_;
      const int r = cell / columns_;
      const int next[] = {c > 0 ? cell - 1 : -1, c + 1 < columns_ ? cell + 1 : -1, r > 0 ? cell - columns_ : -1,
                          r + 1 < rows_ ? cell + columns_ : -1};
      for (int n : next) {
        if (n < 0 || seen[Index(n)] || !Free(n)) continue;
        seen[Index(n)] = true;
        if (from != nullptr) (*from)[Index(n)] = cell;
        open.push_back(n);
      }
    }
    return seen;
  }

  // Whether a reached cell's centre lies inside the rectangle.
  bool Reaches(const std::vector<bool>& reached, Rect area) const { return Nearest(reached, area) >= 0; }

  // The reached cell inside the rectangle nearest its middle, or -1.
  int Nearest(const std::vector<bool>& reached, Rect area) const {
    int best = -1;
    float best_distance = 0;
    for (float z = area.z0; z <= area.z1; z += kCell) {
      for (float x = area.x0; x <= area.x1; x += kCell) {
        const int cell = CellAt(x, z);
        if (cell < 0 || !reached[Index(cell)]) continue;
        const float distance = std::hypot(x - (area.x0 + area.x1) / 2, z - (area.z0 + area.z1) / 2);
        if (best < 0 || distance < best_distance) best = cell, best_distance = distance;
      }
    }
    return best;
  }

  Vector3 Centre(int cell) const {
    return {site_.x0 + (static_cast<float>(cell % columns_) + 0.5f) * kCell, 0,
            site_.z0 + (static_cast<float>(cell / columns_) + 0.5f) * kCell};
  }

  // Points half a metre apart along the search tree from its start to `goal`.
  std::vector<Vector3> Path(const std::vector<int>& from, int goal) const {
    std::vector<Vector3> points;
    for (int cell = goal, steps = 0;; cell = from[Index(cell)], ++steps) {
      if (steps % 10 == 0) points.push_back(Centre(cell));
      if (from[Index(cell)] == cell) break;
    }
    std::reverse(points.begin(), points.end());
    return points;
  }

 private:
  static std::size_t Index(int cell) { return static_cast<std::size_t>(cell); }

  // Marks each cell whose centre lies within `margin` of the rectangle.
  void Paint(std::vector<bool>& grid, Rect rect, float margin) const {
    const int c0 = std::max(0, static_cast<int>(std::floor((rect.x0 - margin - site_.x0) / kCell)));
    const int c1 = std::min(columns_ - 1, static_cast<int>(std::floor((rect.x1 + margin - site_.x0) / kCell)));
    const int r0 = std::max(0, static_cast<int>(std::floor((rect.z0 - margin - site_.z0) / kCell)));
    const int r1 = std::min(rows_ - 1, static_cast<int>(std::floor((rect.z1 + margin - site_.z0) / kCell)));
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        const float x = site_.x0 + (static_cast<float>(c) + 0.5f) * kCell;
        const float z = site_.z0 + (static_cast<float>(r) + 0.5f) * kCell;
        const float dx = std::max({rect.x0 - x, 0.0f, x - rect.x1});
        const float dz = std::max({rect.z0 - z, 0.0f, z - rect.z1});
        if (dx * dx + dz * dz < margin * margin || (margin == 0 && dx == 0 && dz == 0)) {
          grid[static_cast<std::size_t>(r * columns_ + c)] = true;
        }
      }
    }
  }

  Rect site_;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<bool> floor_;
  std::vector<bool> blocked_;
};

bool IsTaskZone(const engine::GameObject& object) {
  return object.GetComponent<LevelObjectiveHandler>() != nullptr || object.GetComponent<ActivityZone>() != nullptr;
}

// The zone's trigger box, seen from above; zones stand unturned.
Rect ZoneArea(const engine::GameObject& zone) {
  const auto* box = zone.GetComponent<engine::BoxCollider>();
  const Vector3 centre = zone.GetTransform().Position() + box->Center();
  const Vector3 half = box->Size() * 0.5f;
  return {centre.x - half.x, centre.z - half.z, centre.x + half.x, centre.z + half.z};
}

// A zone at the bottom of the pool or up on a roof is reached swimming, flying or
// climbing, which its level's scenario plays; the walks below leave it out.
bool OnTheFloor(const engine::GameObject& zone) { return std::abs(zone.GetTransform().Position().y) < 0.01f; }

// From its spawn point the hero walks to every task zone of the level, with her capsule
// clear of walls and furniture, through the doors and over the floor.

TEST_P(ShippedLevel, EveryZoneIsReachableOnFootFromTheSpawnPoint) {
  engine::World world;
  const LevelManager* controller = Start(world);
  ASSERT_NE(controller, nullptr);
  const Level_Data& data = Level(*controller);
  const FloorPlan plan(world, kSite);
  const Vector3 spawn = data.SpawnPoint->Position();
  const int start = plan.CellAt(spawn.x, spawn.z);
  ASSERT_GE(start, 0);
  ASSERT_TRUE(plan.Free(start)) << "the spawn point stands in something or off the floor";
  const std::vector<bool> reached = plan.Reach(start);
  int zones = 0;
  for (const engine::GameObject* child : data.LevelObject->Children()) {
    if (!IsTaskZone(*child)) continue;
    ++zones;
    if (!OnTheFloor(*child)) continue;
    EXPECT_TRUE(plan.Reaches(reached, ZoneArea(*child))) << child->Path() << " cannot be reached";
  }
  EXPECT_GT(zones, 0);
}

// The hero walks it for real: from the spawn point she is steered with the joystick alone
// along a path the floor plan finds, a hand's breadth clear of things, and the physics of
// her capsule brings her inside each zone's box in time. Doorways, floor seams and corners
// that would catch her fail here.
TEST_P(ShippedLevel, HeroWalksWithTheJoystickIntoEveryZone) {
  engine::World world;
  LevelManager* controller = Start(world);
  ASSERT_NE(controller, nullptr);
  controller->HideInstruction();
  const Level_Data& data = Level(*controller);
  engine::Transform& body = world.FindWithTag("Player")->GetTransform();
  auto* joystick = world.FindObjectOfType<engine::Joystick>();
  ASSERT_NE(joystick, nullptr);
  const engine::Transform& camera = world.FindWithTag("MainCamera")->GetTransform();
  const FloorPlan plan(world, kSite, kRadius + 0.1f);
  const Vector3 spawn = data.SpawnPoint->Position();
  for (const engine::GameObject* zone : data.LevelObject->Children()) {
    if (!IsTaskZone(*zone) || !OnTheFloor(*zone)) continue;
    SCOPED_TRACE(zone->Path());
    const Rect area = ZoneArea(*zone);
    std::vector<int> from;
    const int goal = plan.Nearest(plan.Reach(plan.CellAt(spawn.x, spawn.z), &from), area);
    ASSERT_GE(goal, 0) << "no way there with room to spare";
    const std::vector<Vector3> path = plan.Path(from, goal);

    body.SetPosition(spawn);
    body.SetRotation(data.SpawnPoint->Rotation());
    std::size_t next = 0;
    const int limit = 60 * (static_cast<int>(path.size()) + 5);  // two seconds a metre, and some
    for (int frame = 0; frame < limit && next < path.size(); ++frame) {
      Vector3 to = path[next] - body.Position();
      to.y = 0;
      if (to.Magnitude() < 0.15f) {
        ++next;
        continue;
      }
      // The joystick's axes follow the camera's, flattened: solve v F + h R = direction.
      Vector3 f = camera.Forward();
      Vector3 r = camera.Right();
      f.y = r.y = 0;
      const Vector3 d = to.Normalized();
      const float det = f.x * r.z - f.z * r.x;
      const float v = (d.x * r.z - d.z * r.x) / det;
      const float h = (f.x * d.z - f.z * d.x) / det;
      joystick->Hold(engine::Vector2{h, v}.Normalized());
      world.Step(kFrame);
    }
    joystick->Hold({});
    world.Step(kFrame);
    const Vector3 at = body.Position();
    EXPECT_EQ(next, path.size()) << "stuck at " << at.x << ", " << at.z << " on the way to point " << next << " of "
                                 << path.size();
    EXPECT_TRUE(at.x > area.x0 && at.x < area.x1 && at.z > area.z0 && at.z < area.z1)
        << "ended at " << at.x << ", " << at.z;
    EXPECT_NEAR(at.y, 0, 0.05f);
  }
}

// Past the instruction, the hero settles where the level put her, on ground her probe
// finds: the capsule's height and the ground layers meet the floor in every level.
TEST_P(ShippedLevel, HeroStandsOnFoundGroundAtTheSpawnPoint) {
  engine::World world;
  LevelManager* controller = Start(world);
  ASSERT_NE(controller, nullptr);
  controller->HideInstruction();
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  const auto* hero = world.FindWithTag("Player")->GetComponent<HeroCtrl>();
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(hero->Grounded());
  const Vector3 spawn = Level(*controller).SpawnPoint->Position();
  EXPECT_NEAR((hero->Owner().GetTransform().Position() - spawn).Magnitude(), 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(House, ShippedLevel, testing::ValuesIn(LevelNumbers()),
                         [](const testing::TestParamInfo<int>& level) { return "Level" + std::to_string(level.param); });

}  // namespace
}  // namespace game
