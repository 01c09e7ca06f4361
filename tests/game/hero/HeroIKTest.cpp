// Foot placement and look IK as the animator's IK pass runs them: the layer-1 weight
// fades with the stick, uneven ground lowers the body and plants both feet, flat ground
// or a probe over a gap leaves the pose alone, and in combat the head and chest turn
// toward where the camera looks.

#include <cmath>
#include <ostream>
#include <string>

#include "tests/game/hero/HeroFixture.h"

namespace game::hero_test {
namespace {

using engine::AvatarIKGoal;
using engine::HumanBone;
using engine::Quaternion;

constexpr float kFrame = 0.02f;

class HeroFeet : public HeroFixture {
 protected:
  void SetUp() override {
    HeroFixture::SetUp();
    Pin();
    Steps(30);
  }

  // A box whose top is at `top`, spanning x0..x1 under her, z -1..1.
  GameObject* Block(float x0, float x1, float top) {
    GameObject* block = world.CreateObject("Block");
    block->GetTransform().SetPosition({(x0 + x1) / 2, top - 0.5f, 0});
    block->AddComponent<engine::BoxCollider>()->SetSize({x1 - x0, 1, 2});
    return block;
  }

  float FootWeight() const { return animator->GetIKPositionWeight(AvatarIKGoal::LeftFoot); }
  Vector3 BonePosition(HumanBone bone) const { return animator->Bone(bone)->Position(); }
};

struct WeightCase {
  const char* name;
  Vector2 stick;
  float height;       // where she is pinned; above 0.6 the probe finds no ground
  const char* state;  // played on layer 0 first; "" stays in the move tree
  bool feet_placement;
  float after;        // layer 1's weight after one pass from 0.5
};
void PrintTo(const WeightCase& c, std::ostream* out) { *out << c.name; }

class FootWeight : public HeroFeet, public testing::WithParamInterface<WeightCase> {};

TEST_P(FootWeight, FadesInAtRestOutWhileMovingAndHoldsElsewhere) {
  const WeightCase& c = GetParam();
  hero->useIdleFeetPlacement = c.feet_placement;
  hero->GetTransform().SetPosition({0, c.height, 0});
  if (*c.state != '\0') animator->Play(c.state, 0);
  Steps();  // the snapshot takes the state and the probe the height
  animator->SetLayerWeight(1, 0.5f);
  joystick->Hold(c.stick);
  Steps();
  EXPECT_NEAR(animator->LayerWeight(1), c.after, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Hero, FootWeight,
    testing::Values(WeightCase{"AtRest", {0, 0}, 0, "", true, 0.5f + kFrame + 0.1f},
                    WeightCase{"Forward", {0, 1}, 0, "", true, 0.5f - kFrame - 0.2f},
                    WeightCase{"Sideways", {-0.3f, 0}, 0, "", true, 0.5f - kFrame - 0.2f},
                    WeightCase{"Airborne", {0, 0}, 2, "", true, 0.5f},
                    WeightCase{"Dancing", {0, 0}, 0, "Dance1", true, 0.5f},
                    WeightCase{"Off", {0, 0}, 0, "", false, 0}),
    [](const testing::TestParamInfo<WeightCase>& param) { return std::string(param.param.name); });

TEST_F(HeroFeet, FlatGroundLeavesTheFeetToTheAnimation) {
  ASSERT_EQ(animator->LayerWeight(1), 1);
  Block(0.1f, 1, 0.04f);  // under the right foot, within the tolerance
  Steps();
  EXPECT_EQ(FootWeight(), 0);
}

TEST_F(HeroFeet, OneFootOnAStepLowersTheBodyAndPlantsBothFeet) {
  GameObject* step = Block(0.1f, 1, 0.2f);  // the right probe sits at x = 1 / 4.5
  step->SetActive(false);
  Steps();
  const float hips_flat = BonePosition(HumanBone::Hips).y;
  step->SetActive(true);
  Steps();

  EXPECT_EQ(FootWeight(), 1);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightFoot), 1);
  const Vector3 left_goal{-1 / 4.5f, 0.09f, 0};
  const Vector3 right_goal{1 / 4.5f, 0.29f, 0};
  EXPECT_LT(Vector3::Distance(animator->GetIKPosition(AvatarIKGoal::LeftFoot), left_goal), 1e-4f);
  EXPECT_LT(Vector3::Distance(animator->GetIKPosition(AvatarIKGoal::RightFoot), right_goal), 1e-4f);
  EXPECT_NEAR(BonePosition(HumanBone::Hips).y, hips_flat - 0.2f, 0.01f);
  // The pose shows it: each ankle is where its goal is.
  EXPECT_LT(Vector3::Distance(BonePosition(HumanBone::LeftFoot), left_goal), 0.03f) << BonePosition(HumanBone::LeftFoot);
  EXPECT_LT(Vector3::Distance(BonePosition(HumanBone::RightFoot), right_goal), 0.03f) << BonePosition(HumanBone::RightFoot);
}

TEST_F(HeroFeet, AProbeOverAGapDeeperThanItsReachStopsThePass) {
  ground->GetTransform().SetPosition({0, -3, 0});
  Block(-1, 0.1f, 0);  // she and her left foot stand on its edge
  Steps();
  ASSERT_TRUE(hero->grounded);
  EXPECT_EQ(FootWeight(), 0);
}

TEST_F(HeroFeet, WalkingOffStopsTheFeetAfterFivePasses) {
  Block(0.1f, 1, 0.2f);
  Steps();
  ASSERT_EQ(FootWeight(), 1);
  joystick->Hold({0, 1});
  int passes = 0;
  for (; passes < 10 && (passes == 0 || FootWeight() > 0); ++passes) Steps();
  // From 1 by 0.22 a pass: 1, 0.78, 0.56, 0.34 and 0.12 still reach, 0 does not.
  EXPECT_EQ(passes, 6);
}

class HeroLook : public HeroFixture {
 protected:
  void SetUp() override {
    HeroFixture::SetUp();
    hero->weapons.sword_Hand = Model("SwordHand");
    hero->weapons.sword_Holster = Model("SwordHolster");
    Pin();
    Steps(30);
    // The camera looks 60 degrees to her right.
    camera->GetTransform().SetRotation(Quaternion::Euler(0, 60, 0));
  }

  GameObject* Model(const char* name) {
    GameObject* model = world.CreateObject(name, hero->Owner().FindDescendant("hips"));
    model->AddComponent<engine::Renderer>();
    return model;
  }

  // How far her head has turned from her own facing, in degrees about the vertical.
  float HeadYaw() const {
    const Vector3 look = animator->Bone(HumanBone::Head)->Forward();
    return std::atan2(look.x, look.z) * 57.2957795f;
  }
};

TEST_F(HeroLook, InCombatTheHeadFollowsTheCameraOutsideItAndInAForwardEvadeItDoesNot) {
  Steps();
  EXPECT_NEAR(HeadYaw(), 0, 5) << "looked round on foot";

  Tap({"c"});
  ASSERT_GT(StepsUntil([&] { return hero->baseState == BaseState::Combat; }), 0);
  Steps(5);
  const float turned = HeadYaw();
  EXPECT_GT(turned, 20) << "the head did not follow the camera";
  EXPECT_LT(turned, 75);  // the point 22 units along the view lies 70 degrees round
  // The chest takes part of the turn.
  const Vector3 chest = animator->Bone(HumanBone::Chest)->Forward();
  EXPECT_GT(std::atan2(chest.x, chest.z) * 57.2957795f, 5);

  animator->Play("Evade.Forward", 0);
  Steps(2);
  ASSERT_TRUE(hero->st.IsTag("Evade_F"));
  EXPECT_NEAR(HeadYaw(), 0, 5) << "looked round in a forward evade";
}

}  // namespace
}  // namespace game::hero_test
