// The ragdoll: going limp hands the bones to physics with the thrown velocity, the body
// stands up once it rests on the ground (or on the climb key, or on request) with the
// variant and the turn its hips' facing gives, and a fall long enough goes limp.

#include <cmath>
#include <ostream>
#include <string>

#include "platform/physics/CharacterJoint.h"
#include "tests/game/hero/HeroFixture.h"

namespace game::hero_test {
namespace {

using engine::Quaternion;

constexpr int kHeroLayer = 10;

bool Near(Vector3 a, Vector3 b, float within) { return Vector3::Distance(a, b) <= within; }

// The fixture's hero with a small ragdoll: the hips and both thighs, jointed. Her own
// capsule is on a layer the bones pass through and her probes pass over both, as in
// the shipped project.
class HeroRagdoll : public HeroFixture {
 protected:
  void SetUp() override {
    HeroFixture::SetUp();
    hero->Owner().SetLayer(kHeroLayer);
    engine::Physics::IgnoreLayerCollision(HeroCtrl::kRagdollLayer, kHeroLayer);
    hero->groundLayers = ~engine::LayerMask::Of({HeroCtrl::kRagdollLayer, kHeroLayer});
    hips = Bone("hips", 12);
    auto* box = hips->Owner().AddComponent<engine::BoxCollider>();
    box->SetSize({0.32f, 0.24f, 0.22f});
    for (const char* name : {"hips/leftUpperLeg", "hips/rightUpperLeg"}) {
      engine::Rigidbody* thigh = Bone(name, 6);
      auto* capsule = thigh->Owner().AddComponent<engine::CapsuleCollider>();
      capsule->SetCenter({0, -0.215f, 0});
      capsule->SetRadius(0.07f);
      capsule->SetHeight(0.43f);
      auto* joint = thigh->Owner().AddComponent<engine::CharacterJoint>();
      joint->connectedBody = hips;
      joint->axis = {0, -1, 0};
      joint->swingAxis = {1, 0, 0};
    }
    hero->rootBone = &hips->GetTransform();
    Steps(30);
  }

  engine::Rigidbody* Bone(const char* name, float mass) {
    GameObject* bone = hero->Owner().FindDescendant(name);
    bone->SetLayer(HeroCtrl::kRagdollLayer);
    auto* body = bone->AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetDrag(0.5f);  // going limp clears it
    thighs_and_hips.push_back(body);
    return body;
  }

  // Limp from where she stands, the hips turned `pitch` degrees about her right axis
  // (-90 face up, 90 face down), then left to come to rest.
  void LieDown(float pitch) {
    hero->startRagdoll = true;
    Steps();
    ASSERT_EQ(hero->baseState, BaseState::PhysX);
    hips->GetTransform().SetRotation(Quaternion::Euler(pitch, 0, 0));
  }

  engine::Rigidbody* hips = nullptr;
  std::vector<engine::Rigidbody*> thighs_and_hips;
};

TEST_F(HeroRagdoll, GoingLimpThrowsEveryBoneAlongTheStickWithHerMomentum) {
  hero->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));  // forward +X, right -Z
  rb->SetVelocity({1, 0.5f, 0});
  hero->v = 1;
  hero->h = 0.5f;
  hero->StartRagdoll();

  const Vector3 thrown = Vector3(1, 0.5f, 0) + Vector3(2, 0, 0) + Vector3(0, 0, -1) + Vector3(0, -3, 0);
  for (engine::Rigidbody* body : thighs_and_hips) {
    EXPECT_FALSE(body->IsKinematic()) << body->Owner().Name();
    EXPECT_FALSE(body->Owner().GetComponent<engine::Collider>()->IsTrigger()) << body->Owner().Name();
    EXPECT_EQ(body->Drag(), 0);
    EXPECT_TRUE(Near(body->Velocity(), thrown, 1e-4f)) << body->Velocity();
  }
  EXPECT_TRUE(rb->IsKinematic());
  EXPECT_FALSE(animator->Enabled());
  EXPECT_EQ(animator->CullingMode(), engine::AnimatorCullingMode::AlwaysAnimate);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(HeroCtrl::kRagdollLayer, HeroCtrl::kRagdollLayer));
  EXPECT_EQ(hero->baseState, BaseState::PhysX);

  // The bodies made solid keep the throw through their first step.
  Steps();
  EXPECT_TRUE(Near(hips->Velocity(), thrown + engine::Physics::Gravity() * 0.02f, 0.05f)) << hips->Velocity();
}

TEST_F(HeroRagdoll, TheRequestGoesLimpAtTheNextStepOnFootAndIsConsumed) {
  hero->startRagdoll = true;
  hero->canRagdoll = false;
  Steps(5);
  EXPECT_EQ(hero->baseState, BaseState::Base);
  hero->canRagdoll = true;
  Steps();
  EXPECT_EQ(hero->baseState, BaseState::PhysX);
  EXPECT_FALSE(hero->startRagdoll);
}

struct FallCase {
  const char* name;
  float time;  // normalised time the fall is played from
  bool can_ragdoll;
  bool limp;
};
void PrintTo(const FallCase& c, std::ostream* out) { *out << c.name; }

class FallingState : public HeroRagdoll, public testing::WithParamInterface<FallCase> {};

// The test reads the snapshot of the step before, so the body goes limp one step after
// the fall has shown past the threshold.
TEST_P(FallingState, GoesLimpOneStepAfterPassingTheStartTime) {
  const FallCase& c = GetParam();
  hero->canRagdoll = c.can_ragdoll;
  Pin();
  hero->GetTransform().SetPosition({0, 8, 0});
  Steps();
  animator->Play("Fall", 0, c.time);
  Steps();
  ASSERT_TRUE(hero->st.IsTag("Fall"));
  EXPECT_EQ(hero->baseState, BaseState::Base);
  Steps();
  EXPECT_EQ(hero->baseState == BaseState::PhysX, c.limp);
}

INSTANTIATE_TEST_SUITE_P(Hero, FallingState,
                         testing::Values(FallCase{"PastTheStartTime", 0.45f, true, true},
                                         FallCase{"BeforeTheStartTime", 0.1f, true, false},
                                         FallCase{"RagdollOff", 0.45f, false, false}),
                         [](const testing::TestParamInfo<FallCase>& param) { return std::string(param.param.name); });

struct StandUpCase {
  const char* name;
  float pitch;
  int variant;
  float facing_x;  // her forward's x after the turn: the hips' right axis times the side
};
void PrintTo(const StandUpCase& c, std::ostream* out) { *out << c.name; }

class StandUp : public HeroRagdoll, public testing::WithParamInterface<StandUpCase> {};

TEST_P(StandUp, AtRestOnTheGroundChoosesTheVariantAndTurnByTheHips) {
  const StandUpCase& c = GetParam();
  LieDown(c.pitch);
  const int steps = StepsUntil([&] { return hero->baseState == BaseState::Base; }, 300);
  ASSERT_GT(steps, 0) << "never came to rest";
  EXPECT_EQ(animator->GetInteger("RandomM"), c.variant);
  EXPECT_TRUE(animator->GetBool("StandUp"));
  EXPECT_NEAR(hero->GetTransform().Forward().x, c.facing_x, 0.2f) << hero->GetTransform().Forward();
  EXPECT_NEAR(hero->GetTransform().Forward().y, 0, 1e-4f);

  // Everything handed back: bones passive, her own body free, the animator running.
  for (engine::Rigidbody* body : thighs_and_hips) {
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(body->Owner().GetComponent<engine::Collider>()->IsTrigger());
  }
  EXPECT_FALSE(rb->IsKinematic());
  EXPECT_TRUE(animator->Enabled());
  EXPECT_EQ(animator->CullingMode(), engine::AnimatorCullingMode::CullUpdateTransforms);
  // Ragdoll bones stay apart for the rest of the game.
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(HeroCtrl::kRagdollLayer, HeroCtrl::kRagdollLayer));

  ASSERT_GT(StepsUntil([&] { return SettledTagged("StandUp"); }, 60), 0);
  Steps();
  EXPECT_FALSE(animator->GetBool("StandUp"));
  EXPECT_EQ(animator->GetInteger("RandomM"), 3);
}

INSTANTIATE_TEST_SUITE_P(Hero, StandUp,
                         testing::Values(StandUpCase{"FaceUp", -80, 0, 1}, StandUpCase{"FaceDown", 85, 1, -1}),
                         [](const testing::TestParamInfo<StandUpCase>& param) { return std::string(param.param.name); });

TEST_F(HeroRagdoll, StillSlidingStaysLimpUntilTheClimbKey) {
  LieDown(85);
  for (int i = 0; i < 60; ++i) {
    hips->SetVelocity({0.5f, 0, 0});
    Steps();
    ASSERT_EQ(hero->baseState, BaseState::PhysX) << "stood up while sliding, step " << i;
  }
  hips->SetVelocity({0.5f, 0, 0});
  Tap({"e"});
  Steps();
  EXPECT_EQ(hero->baseState, BaseState::Base);
  EXPECT_EQ(animator->GetInteger("RandomM"), 1);
}

TEST_F(HeroRagdoll, RestingWhereTheProbeFindsNoGroundWaitsForTheClimbKey) {
  hero->groundLayers = 0;
  LieDown(85);
  Steps(250);
  EXPECT_LE(hips->Velocity().Magnitude(), hero->endRagForce);
  EXPECT_EQ(hero->baseState, BaseState::PhysX);
  Tap({"e"});
  Steps();
  EXPECT_EQ(hero->baseState, BaseState::Base);
  EXPECT_EQ(animator->GetInteger("RandomM"), 1);
}

TEST_F(HeroRagdoll, TheEndRequestStandsUpWithVariantOneAndTheStepStillFollowsTheHips) {
  hero->GetTransform().SetPosition({0, 4, 0});
  Pin();
  Steps();
  LieDown(0);
  Steps(5);
  ASSERT_EQ(hero->baseState, BaseState::PhysX);
  hero->endRagdoll = true;
  Steps();
  EXPECT_EQ(hero->baseState, BaseState::Base);
  EXPECT_FALSE(hero->endRagdoll);
  EXPECT_EQ(animator->GetInteger("RandomM"), 1);
  EXPECT_TRUE(animator->GetBool("StandUp"));
  EXPECT_GT(hero->GetTransform().Position().y, 2);  // moved to the hips, in the air
}

// The animator was off while she lay limp, so until it plays the stand-up its state is
// still the fall that sent her limp.
TEST_F(HeroRagdoll, StandingUpFromAFallDoesNotGoLimpAgainFromThatFall) {
  hero->GetTransform().SetPosition({0, 4, 0});
  Pin();
  Steps();
  animator->Play("Fall", 0, 0.45f);
  Steps(2);
  ASSERT_EQ(hero->baseState, BaseState::PhysX);
  hero->endRagdoll = true;
  for (int step = 0; step < 20; ++step) {
    Steps();
    ASSERT_EQ(hero->baseState, BaseState::Base) << "limp again at step " << step;
  }
}

// The stick still moves and turns her root before the limp step puts it back on the hips.
TEST_F(HeroRagdoll, WhileLimpTheRootFollowsTheHipsWhateverTheStick) {
  hero->groundLayers = 0;  // never at rest on the ground, so never up
  LieDown(85);
  joystick->Hold({1, 0});
  Steps(20);
  const Vector3 root = hero->GetTransform().Position();
  const Vector3 at = hips->GetTransform().Position();
  EXPECT_TRUE(Near(root, at, 0.05f)) << root << " " << at;
}

// Dropped from high enough, she goes limp in the fall, lands limp and gets up.
TEST_F(HeroRagdoll, ALongFallGoesLimpBeforeTheGroundAndStandsUpAfter) {
  hero->GetTransform().SetPosition({0, 5, 0});
  const int limp = StepsUntil([&] { return hero->baseState == BaseState::PhysX; }, 100);
  ASSERT_GT(limp, 0) << "never went limp";
  EXPECT_GT(hips->GetTransform().Position().y, 0.6f) << "went limp only on the ground";
  const int up = StepsUntil([&] { return hero->baseState == BaseState::Base; }, 250);
  ASSERT_GT(up, 0) << "never stood up";
  for (engine::Rigidbody* body : thighs_and_hips) {
    const Vector3 p = body->GetTransform().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << body->Owner().Name();
    EXPECT_GT(p.y, -0.05f) << body->Owner().Name() << " went through the floor";
  }
}

}  // namespace
}  // namespace game::hero_test
