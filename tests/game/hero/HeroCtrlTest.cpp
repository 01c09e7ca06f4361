// The controller's set-up, its data model as scenes see it, and the step up to the
// dispatch: input gathering, the joystick translation and facing, the ground probe.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "game/GameRegistry.h"
#include "platform/host/EngineTypes.h"
#include "platform/scene/SceneAsset.h"
#include "support/ScratchFolder.h"
#include "tests/game/hero/HeroFixture.h"

namespace game::hero_test {
namespace {

using engine::Quaternion;

// Seconds in one step, so 50 steps make one second.
constexpr float kStep = 0.02f;

TEST_F(HeroFixture, AddingTheControllerAddsTheAnimatorBodyAndCapsuleItNeedsOnce) {
  GameObject* bare = world.CreateObject("Bare");
  // The body is there before the controller, so a count of one shows that it is reused and not
  // doubled, while the animator and the capsule come with the controller.
  bare->AddComponent<engine::Rigidbody>();
  bare->AddComponent<HeroCtrl>();
  EXPECT_EQ(bare->GetComponents<engine::Animator>().size(), 1u);
  EXPECT_EQ(bare->GetComponents<engine::Rigidbody>().size(), 1u);
  EXPECT_EQ(bare->GetComponents<engine::CapsuleCollider>().size(), 1u);
}

TEST_F(HeroFixture, SetUpTakesItsPartsAndMakesTheRagdollPassive) {
  GameObject* hips = hero->Owner().FindDescendant("hips");
  ASSERT_NE(hips, nullptr);
  // The bone gets its parts before the first step, because the set-up that turns them passive runs
  // in that step.
  auto* bone_body = hips->AddComponent<engine::Rigidbody>();
  auto* bone_collider = hips->AddComponent<engine::SphereCollider>();
  Steps();
  EXPECT_TRUE(bone_body->IsKinematic());
  EXPECT_TRUE(bone_collider->IsTrigger());
  // The hero's own body and capsule are spared: they must keep moving and colliding while those on
  // the bones go passive.
  EXPECT_FALSE(rb->IsKinematic());
  EXPECT_FALSE(hero->col->IsTrigger());
  EXPECT_FLOAT_EQ(rb->Mass(), 3);
  EXPECT_FLOAT_EQ(animator->Speed(), 1.2f);
  EXPECT_FLOAT_EQ(animator->LayerWeight(1), 1);
  EXPECT_EQ(hero->cam.Get(), camera);
  EXPECT_EQ(hero->bones.front().Get(), &hero->GetTransform());
  std::size_t objects = 0;
  // A lambda cannot name itself, so it receives itself as an argument in order to recurse. It
  // counts the root too, matching the bone list, which starts with the hero's own transform.
  const auto count = [&objects](const auto& self, const GameObject& object) -> void {
    ++objects;
    for (const GameObject* child : object.Children()) self(self, *child);
  };
  count(count, hero->Owner());
  EXPECT_EQ(hero->bones.size(), objects);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_EQ(hero->liftVector, Vector3(0, 2, 0));
  EXPECT_FLOAT_EQ(hero->cacheDist, 3);
}

// The step's inputs, its results and the current states are the controller's own: a
// scene may set the designer's values beside them, but not them.
TEST(HeroCtrlScene, RefusesTheRunTimeStateAndTakesTheDesignersValues) {
  // The reader looks component types up by name, and this test has no fixture to register them.
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  engine::test::ScratchFolder root;
  std::filesystem::create_directories(root.Path() / "scenes");
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is read. Of the fifteen fields set, moveSpeed, canFly and climbCheckDistance are the
  // designer's and must be missing from the refusals.
  std::ofstream(root.Path() / "scenes/Hero.json") << R"({"name": "Hero", "objects": [{"name": "Player",
      "components": [{"type": "HeroCtrl", "fields": {"moveSpeed": 2, "canFly": false, "climbCheckDistance": 4,
          "doJumpDown": true, "mX": 1, "MoveAxis": [0, 1], "grounded": true, "groundTime": 0.5,
          "baseState": "Swim", "climbState": "Top", "weaponState": "Bow", "isDoubleTap": true,
          "startRagdoll": true, "cacheDist": 2, "bones": []}}]}]})";
  engine::Diagnostics problems;
  // A run-time field makes the read itself fail, unlike a value out of range, which the next test
  // reads successfully. The reader goes on after the first refusal, so all twelve are reported
  // together.
  EXPECT_FALSE(engine::ReadSceneAsset(root.Path() / "scenes/Hero.json", root.Path(), problems));
  std::vector<std::string> refused;
  for (const engine::Diagnostic& problem : problems.Items()) {
    EXPECT_EQ(problem.object, "Player");
    EXPECT_NE(problem.message.find("is run-time state"), std::string::npos) << problem.ToString();
    refused.push_back(problem.field);
  }
  // Sorting makes the check independent of the order of reports. Strings compare by character
  // code, so the capital in MoveAxis comes first and groundTime comes before grounded.
  std::sort(refused.begin(), refused.end());
  EXPECT_EQ(refused, (std::vector<std::string>{"HeroCtrl.MoveAxis", "HeroCtrl.baseState", "HeroCtrl.bones",
                                               "HeroCtrl.cacheDist", "HeroCtrl.climbState", "HeroCtrl.doJumpDown",
                                               "HeroCtrl.groundTime", "HeroCtrl.grounded", "HeroCtrl.isDoubleTap",
                                               "HeroCtrl.mX", "HeroCtrl.startRagdoll", "HeroCtrl.weaponState"}));
}

// A designer's value is refused only where it cannot be played: a drag below 0 (the body
// refuses it) and a probe of negative length or radius (the casts find nothing).
TEST(HeroCtrlScene, RefusesOnlyNegativeDragsAndProbesAndTakesZeroProbes) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  engine::test::ScratchFolder root;
  std::filesystem::create_directories(root.Path() / "scenes");
  // Zero is taken for both probe sizes and the drag. Negative values also pass for the damp time,
  // the climb reach and the move speed, since none of these is limited to 0 or more.
  std::ofstream(root.Path() / "scenes/Good.json") << R"({"name": "Good", "objects": [{"name": "Player",
      "components": [{"type": "HeroCtrl", "fields": {"groundedDistance": 0, "climbCheckRadius": 0,
          "setFloatDampTime": -1, "baseDrag": 0, "climbCheckDistance": -3, "moveSpeed": -1, "rotSpeed": 0}}]}]})";
  std::ofstream(root.Path() / "scenes/Bad.json") << R"({"name": "Bad", "objects": [{"name": "Player",
      "components": [{"type": "HeroCtrl", "fields": {"groundedDistance": -0.1, "climbCheckRadius": -1,
          "baseDrag": -1, "waterDrag": -0.5, "flyDrag": -2}}]}]})";
  // The read must succeed for both files; values out of range show up as problems, not as a
  // missing asset. The assertion returns from the lambda alone, so the caller goes on to its own
  // checks. The world ends with the call, while the problems belong to the caller.
  const auto build = [&root](const char* file, engine::Diagnostics& problems) {
    const auto asset = engine::ReadSceneAsset(root.Path() / file, root.Path(), problems);
    ASSERT_TRUE(asset) << problems.ToString();
    engine::World world;
    world.BeginBatch();
    engine::BuildSceneAsset(*asset, world, problems);
    world.EndBatch();
  };
  engine::Diagnostics good;
  build("scenes/Good.json", good);
  EXPECT_TRUE(good.Empty()) << good.ToString();
  engine::Diagnostics problems;
  build("scenes/Bad.json", problems);
  std::vector<std::string> refused;
  for (const engine::Diagnostic& problem : problems.Items()) {
    EXPECT_EQ(problem.message, "must be 0 or more") << problem.ToString();
    refused.push_back(problem.field);
  }
  std::sort(refused.begin(), refused.end());
  EXPECT_EQ(refused, (std::vector<std::string>{"HeroCtrl.baseDrag", "HeroCtrl.climbCheckRadius", "HeroCtrl.flyDrag",
                                               "HeroCtrl.groundedDistance", "HeroCtrl.waterDrag"}));
}

// Full deflection for one second along each of the camera's level axes.
struct MoveCase {
  // The camera's angles and the stick go in; the expected value is the displacement after one
  // second.
  const char* name;
  Vector3 camera_euler;
  Vector2 stick;
  Vector3 expected;
};
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }


class JoystickTranslation : public HeroFixture, public testing::WithParamInterface<MoveCase> {};

TEST_P(JoystickTranslation, MovesBySquaredMoveSpeedAlongTheFlattenedCameraAxes) {
  const MoveCase& c = GetParam();
  camera->GetTransform().SetEulerAngles(c.camera_euler);
  // This step lets the set-up run before the start position is taken, so that the displacement
  // covers the 50 steps with the stick held and nothing else.
  Steps();
  const Vector3 start = hero->GetTransform().Position();
  joystick->Hold(c.stick);
  Steps(50);
  const Vector3 moved = hero->GetTransform().Position() - start;
  EXPECT_NEAR(moved.x, c.expected.x, 0.03f);
  EXPECT_NEAR(moved.z, c.expected.z, 0.03f);
}

// The expected 2.25 is 1.5 squared. A camera axis is flattened without being stretched back to
// unit length, so a pitch of 60 degrees leaves cos 60 = 0.5 of it, or 1.125, and a camera looking
// straight down gives no forward movement. Its sideways axis stays level and keeps the full 2.25.
INSTANTIATE_TEST_SUITE_P(
    Hero, JoystickTranslation,
    testing::Values(MoveCase{"Forward", {0, 0, 0}, {0, 1}, {0, 0, 2.25f}},
                    MoveCase{"Right", {0, 0, 0}, {1, 0}, {2.25f, 0, 0}},
                    MoveCase{"BackOfATurnedCamera", {0, 90, 0}, {0, -1}, {-2.25f, 0, 0}},
                    MoveCase{"PitchedCameraForward", {60, 0, 0}, {0, 1}, {0, 0, 1.125f}},
                    MoveCase{"DownwardCameraForward", {90, 0, 0}, {0, 1}, {0, 0, 0}},
                    MoveCase{"DownwardCameraSideways", {90, 0, 0}, {1, 0}, {2.25f, 0, 0}}),
    [](const testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });

TEST_F(HeroFixture, TheJoystickMovesTheCharacterWhateverItsState) {
  Steps();
  for (BaseState state : {BaseState::Combat, BaseState::Fly}) {
    SCOPED_TRACE(static_cast<int>(state));
    // The state is written directly, without the keys that lead to it. Ten steps at 2.25 must give
    // 0.45 in both states, so the translation does not depend on the handler that is dispatched.
    hero->baseState = state;
    const Vector3 start = hero->GetTransform().Position();
    joystick->Hold({0, 1});
    Steps(10);
    joystick->Hold({0, 0});
    EXPECT_EQ(hero->baseState, state);
    EXPECT_NEAR(hero->GetTransform().Position().z - start.z, 2.25f * 10 * kStep, 0.01f);
  }
}

TEST_F(HeroFixture, TurnsTowardTheJoystickAtRotSpeedAndNotAtRest) {
  Steps();
  joystick->Hold({1, 0});
  // She starts 90 degrees away from the target. At 90 degrees a second, 25 steps turn her by 45
  // and leave 45 to go.
  Steps(25);
  const Quaternion right = Quaternion::LookRotation(Vector3::Right());
  EXPECT_NEAR(Quaternion::Angle(hero->GetTransform().Rotation(), right), 45, 0.5f);
  // Another 30 steps would allow 54 degrees where 45 remain, so this also shows that the turn
  // stops at the target instead of overshooting.
  Steps(30);
  EXPECT_NEAR(Quaternion::Angle(hero->GetTransform().Rotation(), right), 0, 0.01f);
  joystick->Hold({0, 0});
  Steps(10);
  EXPECT_NEAR(Quaternion::Angle(hero->GetTransform().Rotation(), right), 0, 0.01f);
}

// The flattened forward axis has no length here, so the deflection gives no direction to face and
// her rotation must stay as it was.
TEST_F(HeroFixture, ACameraLookingStraightDownGivesNoTurnForForwardDeflection) {
  camera->GetTransform().SetEulerAngles({90, 0, 0});
  Steps();
  const Quaternion before = hero->GetTransform().Rotation();
  joystick->Hold({0, 1});
  Steps(10);
  EXPECT_NEAR(Quaternion::Angle(hero->GetTransform().Rotation(), before), 0, 1e-3f);
}

// The ground's layer and the probe's mask go in; the two flags are the expected answers.
struct ProbeCase {
  const char* name;
  int ground_layer;
  int ground_layers;
  bool grounded;
  bool balancing;
};
void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }


class GroundProbe : public HeroFixture, public testing::WithParamInterface<ProbeCase> {};

TEST_P(GroundProbe, HitsTheGroundLayersAndBalancesOnLayerNine) {
  const ProbeCase& c = GetParam();
  Pin();
  ground->SetLayer(c.ground_layer);
  hero->groundLayers = c.ground_layers;
  Steps(2);
  EXPECT_EQ(hero->Grounded(), c.grounded);
  // The hit must name the ground exactly when she is grounded, so a miss may not leave the ground
  // in the record.
  EXPECT_EQ(hero->groundHit.Object() == ground, c.grounded);
  EXPECT_EQ(animator->GetBool("Grounded"), c.grounded);
  EXPECT_EQ(animator->GetBool("Balancing"), c.balancing);
}

// Balancing needs a hit as well as the layer: ground on layer 9 that the mask leaves out gives
// neither flag.
INSTANTIATE_TEST_SUITE_P(
    Hero, GroundProbe,
    testing::Values(ProbeCase{"PlainGround", 0, engine::LayerMask::kEverything, true, false},
                    ProbeCase{"ClimbableGround", 9, engine::LayerMask::kEverything, true, true},
                    ProbeCase{"GroundOutsideTheMask", 9, engine::LayerMask::Of({0}), false, false}),
    [](const testing::TestParamInfo<ProbeCase>& param) { return std::string(param.param.name); });

TEST_F(HeroFixture, TheProbeStartsAtTheCapsuleCentreAndReachesGroundedDistance) {
  Pin();
  Steps();
  // The probe runs from 0.9 above the feet: 1.5 reaches 0.6 below them.
  hero->GetTransform().SetPosition({0, 0.55f, 0});
  // From 0.9 + 0.55 = 1.45 above the ground a probe of 1.5 still reaches it. From 0.9 + 0.65 =
  // 1.55 it does not, and the miss also clears the earlier hit.
  Steps();
  EXPECT_TRUE(hero->grounded);
  hero->GetTransform().SetPosition({0, 0.65f, 0});
  Steps();
  EXPECT_FALSE(hero->grounded);
  EXPECT_EQ(hero->groundHit.Object(), nullptr);
}

TEST_F(HeroFixture, LeftShiftSilencesTheLookAxisAndSprintsOnlyInTheStepItWentDown) {
  Steps(30);
  Press("left shift", true);
  // The mouse moves before every step here, so a look axis of 0 comes from the held key and not
  // from a mouse at rest.
  MouseX(2);
  Steps();
  EXPECT_TRUE(hero->doLShift);
  EXPECT_TRUE(hero->doSprint);
  EXPECT_FLOAT_EQ(hero->mX, 0);
  EXPECT_TRUE(animator->GetBool("Sprinting"));
  // Taken while the key is held. The second held step must not turn her, so the angle measured at
  // the end comes from the one step after the release: 2 * 90 * 0.5 * 0.02 = 1.8 degrees.
  const Quaternion held = hero->GetTransform().Rotation();
  MouseX(2);
  Steps();
  EXPECT_TRUE(hero->doLShift);
  EXPECT_FALSE(hero->doSprint);
  EXPECT_FLOAT_EQ(hero->mX, 0);
  EXPECT_NEAR(Quaternion::Angle(hero->GetTransform().Rotation(), held), 0, 1e-3f);
  Press("left shift", false);
  MouseX(2);
  Steps();
  EXPECT_FALSE(hero->doLShift);
  EXPECT_FLOAT_EQ(hero->mX, 2);
  // Look turning: mX × rotSpeed × 0.5 × step degrees about the character's own up.
  EXPECT_NEAR(Quaternion::Angle(hero->GetTransform().Rotation(), held), 2 * 90 * 0.5f * kStep, 1e-3f);
}

TEST_F(HeroFixture, WithoutItsAnimatorTheCharacterStillMovesButStopsProbing) {
  Pin();
  Steps(2);
  ASSERT_TRUE(hero->grounded);
  // She must be grounded before the animator goes, because the test relies on that answer being
  // left over.
  world.Destroy(animator);
  Steps();
  // Five units up is far beyond the probe. That she still counts as grounded afterwards shows the
  // old answer was kept and no new probe was made, while the joystick goes on moving her by 0.45.
  hero->GetTransform().SetPosition({0, 5, 0});
  joystick->Hold({0, 1});
  Steps(10);
  EXPECT_NEAR(hero->GetTransform().Position().z, 2.25f * 10 * kStep, 1e-3f);
  EXPECT_TRUE(hero->grounded);
}

TEST_F(HeroFixture, AStateOutsideTheEnumerationRunsNoHandler) {
  Steps(30);
  // The value 7 names no state, so the dispatch has no handler for it. The number must stay as
  // written instead of falling back to a known state.
  hero->baseState = static_cast<BaseState>(7);
  rb->SetVelocity({2, 0, 0});
  Steps();
  EXPECT_EQ(static_cast<int>(hero->baseState), 7);
  // Most of the sideways speed of 2 must survive the step, since no handler runs that could stop
  // her on the ground.
  EXPECT_GT(rb->Velocity().x, 1);
  EXPECT_TRUE(animator->GetBool("Grounded"));
}

}  // namespace
}  // namespace game::hero_test
