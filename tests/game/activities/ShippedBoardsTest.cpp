// The activity boards of the shipped house, opened from their zones: each shows its
// field through an orthographic main camera with the hero away, lays its drag objects
// out where their limits let them move, and gives the hero back on the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/support/FreshGame.h"
#include "game/GameRegistry.h"
#include "game/activities/DragColor.h"
#include "game/activities/DragShake.h"
#include "game/activities/JigSaw.h"
#include "game/activities/Scroller.h"
#include "game/flow/ActivityZone.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Preferences.h"
#include "platform/app/Application.h"
#include "platform/camera/Camera.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Services.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/host/EngineTypes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

namespace game {
namespace {

// One 60th of a second in clock ticks, the length of each world step here.
constexpr std::int64_t kFrame = engine::FrameClock::kTicksPerSecond / 60;

// The bounds are strict: a position exactly on a limit counts as outside.
bool InsideShakeLimits(engine::Vector3 at) {
  const double x = at.x;
  const double y = at.y;
  return DragShake::kMinX < x && x < DragShake::kMaxX && DragShake::kMinY < y && y < DragShake::kMaxY;
}

// Walks the tree depth first, an object before its children, and takes at most one T from each
// object.
template <class T>
void Collect(const engine::GameObject& object, std::vector<T*>& found) {
  if (T* own = object.GetComponent<T>()) found.push_back(own);
  for (const engine::GameObject* child : object.Children()) Collect(*child, found);
}

// The root itself is searched too, so a component on the board object is included.
template <class T>
std::vector<T*> Below(const engine::GameObject& object) {
  std::vector<T*> found;
  Collect(object, found);
  return found;
}

class ShippedBoards : public testing::Test {
 protected:
  // Game state lives in process-wide singletons. Each test begins with a fresh game, and the
  // destructor resets them so that nothing carries over into the next test.
  ShippedBoards() {
    test::StartFreshGame();
  }
  ~ShippedBoards() override {
    GameManager::ResetInstance();
    Preferences::ResetInstance();
    engine::Services::Reset();
  }

  // Scene 4 with `level` started; its level controller.
  LevelManager* Start(engine::World& world, int level) {
    // A failed load is recorded with its diagnostics but does not end the function, since ASSERT
    // cannot be used where a value is returned. Callers therefore check the controller for null.
    // It belongs to the world and must not outlive it.
    engine::Diagnostics problems;
    EXPECT_TRUE(test::LoadShippedLevel(world, level, problems)) << problems.ToString();
    world.Step(kFrame);
    return world.FindObjectOfType<LevelManager>();
  }

  // The levels whose zones open boards.
  std::vector<int> BoardLevels() {
    // Level 1 is loaded merely to read the controller's list, which holds the objects of the other
    // levels as well. The world ends with the function, so plain numbers are returned instead of
    // pointers.
    engine::World world;
    std::vector<int> found;
    const LevelManager* controller = Start(world, 1);
    if (controller == nullptr) return found;
    for (std::size_t i = 0; i < controller->Levels.size(); ++i) {
      for (const engine::GameObject* child : controller->Levels[i].LevelObject->Children()) {
        if (child->GetComponent<ActivityZone>() != nullptr) {
          // List index 0 is level 1. The break adds a level once even if several of its children
          // are zones.
          found.push_back(static_cast<int>(i) + 1);
          break;
        }
      }
    }
    return found;
  }
};

void CheckJigSaw(const JigSaw& jigsaw) {
  // The draw reaches exactly this many indices; a larger puzzle would leave pieces that are never
  // presented and could not be completed. As an ASSERT, a mismatch ends this function but not the
  // calling test.
  ASSERT_EQ(jigsaw.setUpObjects.size(), static_cast<std::size_t>(JigSaw::kDrawnPieces));
  int in_play = 0;
  for (std::size_t i = 0; i < jigsaw.setUpObjects.size(); ++i) {
    const engine::GameObject& piece = *jigsaw.setUpObjects[i];
    const engine::GameObject& slot = *jigsaw.settledObjects[i];
    SCOPED_TRACE(piece.Path());
    EXPECT_TRUE(InsideShakeLimits(slot.GetTransform().Position())) << "the piece could not be dragged onto it";
    EXPECT_FALSE(slot.GetComponent<engine::Renderer>()->Enabled());
    EXPECT_NE(piece.GetComponent<DragShake>(), nullptr);
    const engine::Bounds a = piece.GetComponent<engine::Collider>()->GetBounds();
    const engine::Bounds b = slot.GetComponent<engine::Collider>()->GetBounds();
    // Touching boxes are what places a piece, so one that started on its slot would be placed
    // without being dragged as soon as it came into play.
    EXPECT_FALSE(a.Intersects(b)) << "starts on its slot";
    // Waiting pieces may lie outside the drag limits, because they are flown to a marker before
    // the player handles them. Just the one in play has to be in reach from the start.
    if (piece.CompareTag("1")) {
      ++in_play;
      EXPECT_TRUE(InsideShakeLimits(piece.GetTransform().Position()));
    }
  }
  EXPECT_EQ(in_play, 1);
}

// Each level gets its own world, and its boards are opened and closed one after another in it. A
// board that failed to restore the hero or the camera would show up at its own closing checks.
TEST_F(ShippedBoards, OpenOverTheHiddenHeroWithTheirToysInReachAndCloseAgain) {
  const std::vector<int> levels = BoardLevels();
  ASSERT_FALSE(levels.empty());
  int boards = 0;
  for (int level : levels) {
    engine::World world;
    const LevelManager* controller = Start(world, level);
    ASSERT_NE(controller, nullptr);
    for (engine::GameObject* child : controller->Levels[static_cast<std::size_t>(level - 1)].LevelObject->Children()) {
      auto* zone = child->GetComponent<ActivityZone>();
      if (zone == nullptr) continue;
      SCOPED_TRACE(child->Path());
      ++boards;
      zone->OpenBoard();
      world.Step(kFrame);
      world.Step(kFrame);
      engine::GameObject* board = zone->openBoard.Get();
      ASSERT_NE(board, nullptr);
      const engine::Camera* main = engine::Camera::Main();
      ASSERT_NE(main, nullptr);
      EXPECT_EQ(main->Owner().Parent(), board);
      EXPECT_TRUE(main->Orthographic());
      // The hero is looked up by path while switched off, and the pointer is kept to check after
      // closing that the same object is active again.
      const engine::GameObject* hero = world.FindByPath("HeroRig/Player");
      ASSERT_NE(hero, nullptr);
      EXPECT_FALSE(hero->ActiveSelf());

      for (const DragShake* toy : Below<DragShake>(*board)) {
        if (toy->Owner().CompareTag("Untagged")) continue;  // a jigsaw piece waiting in the pile
        EXPECT_TRUE(InsideShakeLimits(toy->GetTransform().Position())) << toy->Owner().Path();
      }
      for (const Scroller* strip : Below<Scroller>(*board)) {
        const double x = strip->GetTransform().Position().x;
        // A strip may rest exactly on either end of its range, unlike the drag objects, whose
        // limits exclude the ends.
        EXPECT_TRUE(Scroller::kMinX <= x && x <= Scroller::kMaxX) << strip->Owner().Path();
      }
      if (const JigSaw* jigsaw = board->GetComponentInChildren<JigSaw>()) CheckJigSaw(*jigsaw);
      // A board with DragColor needs these four objects, looked up by name across the whole world
      // and not just below the board.
      if (board->GetComponentInChildren<DragColor>() != nullptr) {
        for (const char* name : {"Ps_MaskClone", "P_DepthMask", "SoundPaint", "BallParticle"}) {
          EXPECT_NE(world.FindByName(name), nullptr) << name;
        }
      }

      zone->CloseBoard();
      world.Step(kFrame);
      EXPECT_TRUE(hero->ActiveSelf());
      ASSERT_NE(engine::Camera::Main(), nullptr);
      EXPECT_EQ(engine::Camera::Main()->Owner().Name(), "Main Camera");
    }
  }
  // Guards against a run that passes because hardly any zones were found and the checks in the
  // loop were skipped.
  EXPECT_GE(boards, 4);
}

}  // namespace
}  // namespace game
