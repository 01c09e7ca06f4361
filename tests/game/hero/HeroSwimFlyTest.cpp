// Water and flight: entering and leaving water volumes, buoyancy, swimming along the
// camera or her own axes, the take-off and hover in flight, the dive tilt, and what
// happens when a controller is missing.

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/hero/HeroFixture.h"

namespace game::hero_test {
namespace {

// Seconds that one step advances; it turns step counts into time (2.5 s is 125 steps) and
// per-second rates into the change of a single step.
constexpr float kStep = 0.02f;
// Drag is applied before each simulation step: what a handler sets reads this much smaller after it.
constexpr float kWaterDragFactor = 1 / (1 + 1.4f * kStep);

class HeroWater : public HeroFixture {
 protected:
  void SetUp() override {
    HeroFixture::SetUp();
    hero->animCtrl.swim = Load("swim");
    hero->animCtrl.fly = Load("fly");
    // Differs from the 1.4 that swimming sets, so a test can tell that leaving the water put this
    // value back.
    hero->baseDrag = 0.5f;
    Steps(30);
  }

  // A load problem is reported with EXPECT because ASSERT's bare return does not compile in a
  // function that returns a value; the controller is handed back either way.
  static engine::AnimatorControllerRef Load(const char* name) {
    std::vector<std::string> problems;
    engine::AnimatorControllerRef controller = engine::AnimatorControllerRef::Load(name, problems);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    return controller;
  }

  // A water volume over the ground, from its floor up to `top`.
  engine::BoxCollider* Pool(float top, const char* name = "WaterTrigger") {
    GameObject* water = world.CreateObject(name);
    // The box is centred on its object, so half the height puts the floor at 0: a top of 5 gives a
    // centre at 2.5 and a span from 0 to 5.
    water->GetTransform().SetPosition({0, top / 2, 0});
    auto* box = water->AddComponent<engine::BoxCollider>();
    box->SetSize({200, top, 200});
    box->SetIsTrigger(true);
    return box;
  }

  // Puts her `depth` under the surface of a deep pool and steps until she is in it.
  void SwimAt(float depth, float top = 8) {
    Pool(top);
    Place({0, top - depth, 0});
    Steps();
    ASSERT_EQ(hero->baseState, BaseState::Swim);
  }

  // Clears the velocity as well, so that speed from earlier steps, such as the downward push on
  // entering water, does not carry into the next measurement.
  void Place(Vector3 at) {
    hero->GetTransform().SetPosition(at);
    rb->SetVelocity({});
  }

  // Positive below the surface. It means something only while she is in a volume, since distY is
  // the top of that volume and goes back to 0 when she leaves.
  float Depth() const { return hero->distY - hero->GetTransform().Position().y; }

  void Look(float pitch, float yaw = 0) { camera->GetTransform().SetEulerAngles({pitch, yaw, 0}); }
};

TEST_F(HeroWater, EnteringAVolumeSwimsAtItsTopAndLeavingItWalksWithTheDesignersDrag) {
  hero->GetTransform().SetPosition({0, 3, 0});
  Pool(5);
  Steps();
  EXPECT_EQ(hero->baseState, BaseState::Swim);
  EXPECT_FLOAT_EQ(hero->distY, 5);
  EXPECT_FALSE(rb->UseGravity());
  // Exactly -5, so no drag has acted on the entry push yet: one step at 1.4 would leave about
  // -4.86. The swimming drag is therefore checked after a second step.
  EXPECT_NEAR(rb->Velocity().y, -5, 1e-4f);
  EXPECT_EQ(animator->Controller(), hero->animCtrl.swim);
  Steps();
  EXPECT_FLOAT_EQ(rb->Drag(), 1.4f);
  // The parameter is written before the step moves her, so it may lag by one step of travel: at 5
  // m/s that is 5 * 0.02 = 0.1.
  EXPECT_NEAR(animator->GetFloat("WaterLevel"), 5 - hero->GetTransform().Position().y, 5 * kStep);

  Place({0, 12, 0});
  Steps();
  EXPECT_EQ(hero->baseState, BaseState::Base);
  EXPECT_FLOAT_EQ(hero->distY, 0);
  EXPECT_TRUE(rb->UseGravity());
  EXPECT_FLOAT_EQ(rb->Drag(), 0.5f);
  EXPECT_EQ(animator->Controller(), hero->animCtrl.baseC);
}

// One contact with a trigger: the object name that marks it as water or not, her state beforehand,
// and whether entering and leaving should change anything.
struct ContactCase {
  const char* name;
  const char* volume;
  bool can_swim;
  BaseState state;
  bool acts;
};
// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the struct's raw bytes.
void PrintTo(const ContactCase& c, std::ostream* out) { *out << c.name; }

class WaterContact : public HeroWater, public testing::WithParamInterface<ContactCase> {};

// Called directly: a limp or climbing character would be walking again by the next step.
TEST_P(WaterContact, OnlyWaterVolumesActAndNeverOnALimpCharacter) {
  const ContactCase& c = GetParam();
  engine::BoxCollider* water = Pool(5, c.volume);
  hero->canSwim = c.can_swim;
  hero->baseState = c.state;
  rb->SetVelocity({1, 0, 0});
  hero->OnTriggerEnter(*water);
  EXPECT_EQ(hero->baseState, c.acts ? BaseState::Swim : c.state);
  EXPECT_FLOAT_EQ(hero->distY, c.acts ? 5.0f : 0.0f);
  EXPECT_EQ(rb->UseGravity(), !c.acts);
  EXPECT_EQ(rb->Velocity().x, c.acts ? 0.0f : 1.0f);

  // Gravity is forced off so the exit has something to undo: a contact that acts must turn it on
  // again, one that is ignored must leave it off.
  rb->SetUseGravity(false);
  hero->OnTriggerExit(*water);
  // Leaving leads to Base whatever she did before the water, so the Flying case does not return to
  // Fly.
  EXPECT_EQ(hero->baseState, c.acts ? BaseState::Base : c.state);
  EXPECT_EQ(rb->UseGravity(), c.acts);
}

INSTANTIATE_TEST_SUITE_P(
    Hero, WaterContact,
    testing::Values(ContactCase{"OnFoot", "WaterTrigger", true, BaseState::Base, true},
                    ContactCase{"Flying", "WaterTrigger", true, BaseState::Fly, true},
                    ContactCase{"Limp", "WaterTrigger", true, BaseState::PhysX, false},
                    ContactCase{"NotAbleToSwim", "WaterTrigger", false, BaseState::Base, false},
                    ContactCase{"OtherTrigger", "Water", true, BaseState::Base, false}),
    [](const testing::TestParamInfo<ContactCase>& param) { return std::string(param.param.name); });

TEST_F(HeroWater, EnteringWaterWhileClimbingKeepsTheBodyKinematicAndStill) {
  engine::BoxCollider* water = Pool(5);
  Place({30, 0, 0});  // away from the water, so no contact of its own follows
  Pin();
  hero->baseState = BaseState::Climb;
  hero->OnTriggerEnter(*water);
  EXPECT_EQ(hero->baseState, BaseState::Swim);
  const Vector3 start = hero->GetTransform().Position();
  // Half a second in the swim state; with a tolerance of 0.1 mm even a slow drift would show.
  Steps(25);
  EXPECT_EQ(hero->baseState, BaseState::Swim);
  EXPECT_TRUE(rb->IsKinematic());
  EXPECT_LT(Vector3::Distance(hero->GetTransform().Position(), start), 1e-4f);
}

TEST_F(HeroWater, WithoutInputSheBobsAboutTheFloatDepthAtUpToTheLiftSpeed) {
  SwimAt(3.5f);
  Steps(50);  // the push of the entry dies away
  float fastest = 0;
  int crossings = 0;
  // She starts well below the float depth of 1.6, so the first change of side is her coming up
  // through it.
  bool deeper = true;
  float shallowest = 10;
  float deepest = 0;
  for (int i = 0; i < 400; ++i) {
    Steps();
    fastest = std::max(fastest, std::fabs(rb->Velocity().y));
    if ((Depth() > 1.6f) != deeper) {
      deeper = !deeper;
      ++crossings;
    }
    // The extremes count only after the first crossing; otherwise the climb from the starting
    // depth would be taken for the deepest point of the bobbing.
    if (crossings > 0) {
      shallowest = std::min(shallowest, Depth());
      deepest = std::max(deepest, Depth());
    }
    // Written before the step moved her.
    ASSERT_NEAR(animator->GetFloat("WaterLevel"), Depth(), 2 * kStep);
  }
  EXPECT_LE(fastest, 2.0f);
  EXPECT_GT(fastest, 1.0f);
  EXPECT_GE(crossings, 4);
  EXPECT_GT(shallowest, 1.45f);
  EXPECT_LT(deepest, 1.7f);
  EXPECT_NEAR(Depth(), 1.6f, 0.01f);
}

struct SwimCase {
  const char* name;
  float pitch;  // camera, degrees down
  float depth;
  Vector3 velocity;  // set by the handler, before drag
};
void PrintTo(const SwimCase& c, std::ostream* out) { *out << c.name; }

class SwimDirection : public HeroWater, public testing::WithParamInterface<SwimCase> {};

TEST_P(SwimDirection, AtOrBelowTheFloatDepthSheSwimsWhereTheCameraLooks) {
  const SwimCase& c = GetParam();
  SwimAt(c.depth);
  Look(c.pitch);
  // Entering pushed her down, so she is put back at the wanted depth at rest before the one step
  // that is measured.
  Place({0, 8 - c.depth, 0});
  joystick->Hold({0, 1});
  Steps();
  // Divides the step's drag out again to get what the handler set: 2.5 reads as about 2.43
  // afterwards, and 2.43 / 0.973 is 2.5.
  const Vector3 velocity = rb->Velocity() * (1 / kWaterDragFactor);
  EXPECT_LT(Vector3::Distance(velocity, c.velocity), 0.01f) << velocity.x << ", " << velocity.y << ", " << velocity.z;
}

// Each velocity is the camera's forward times the swim speed of 2.5. Looking 45 degrees down gives
// about -1.77 in y and 1.77 in z; 30 degrees up gives 1.25 and 2.17. The depth of 1.65 sits just
// under the float depth, where the camera still decides the direction.
INSTANTIATE_TEST_SUITE_P(
    Hero, SwimDirection,
    testing::Values(SwimCase{"DivingFromTheFloatDepth", 45, 1.65f, Vector3{0, -1, 1} * (2.5f / std::sqrt(2.0f))},
                    SwimCase{"RisingFromDeep", -30, 4, Vector3{0, 0.5f, std::sqrt(0.75f)} * 2.5f},
                    SwimCase{"Level", 0, 2, Vector3{0, 0, 2.5f}}),
    [](const testing::TestParamInfo<SwimCase>& param) { return std::string(param.param.name); });

TEST_F(HeroWater, RisingAlongTheCameraStopsBelowTheSurfaceWhereTheStickSinksHerAgain) {
  SwimAt(4);
  Look(-45);
  joystick->Hold({0, 1});
  float shallowest = 10;
  // Five seconds is ample: at 2.5 * sin 45, about 1.77 m/s, the climb from depth 4 to 1.6 takes
  // under a second and a half, and the rest shows whether she stays there.
  for (int i = 0; i < 250; ++i) {
    Steps();
    shallowest = std::min(shallowest, Depth());
  }
  EXPECT_GT(shallowest, 1.0f);
  EXPECT_LT(shallowest, 1.6f);
  EXPECT_NEAR(Depth(), 1.6f, 0.5f);
}

TEST_F(HeroWater, StandingInShallowWaterSheWadesAlongHerOwnAxesWhereverTheCameraLooks) {
  // Her forward is now +X while the camera keeps looking along +Z and down, so speed in x can only
  // come from her own axes, and speed in y or z would betray the camera's.
  hero->GetTransform().SetEulerAngles({0, 90, 0});
  Pool(1);
  Steps();
  ASSERT_EQ(hero->baseState, BaseState::Swim);
  ASSERT_TRUE(hero->grounded);
  Look(60);
  hero->moveSpeed = 0;  // the joystick translation would turn her toward the camera
  joystick->Hold({0, 1});
  Steps(5);
  EXPECT_NEAR(rb->Velocity().x, 2.5f * kWaterDragFactor, 0.05f);
  EXPECT_NEAR(rb->Velocity().y, 0, 0.05f);
  EXPECT_NEAR(rb->Velocity().z, 0, 0.05f);
}

TEST_F(HeroWater, LookingLeftTurnsHerAtFiftyFiveDegreesASecondInWaterAndInFlight) {
  for (BaseState state : {BaseState::Swim, BaseState::Fly}) {
    SCOPED_TRACE(static_cast<int>(state));
    Pin();
    hero->baseState = state;
    hero->GetTransform().SetEulerAngles({0, 0, 0});
    hero->diveRotSpeed = 2;
    MouseX(-1);
    Steps();
    // Euler angles read back from 0 to 360, so a left turn from 0 wraps: 2 * 55 * 0.02 is 2.2
    // degrees, which reads as 357.8.
    EXPECT_NEAR(hero->GetTransform().EulerAngles().y, 360 - 2 * 55 * kStep, 1e-3f);
  }
}

// The trigger and key handlers change gravity even when the controller they need is missing; only
// the state stays as it was. Each part removes one controller and checks both halves.
TEST_F(HeroWater, MissingControllersBlockTheStateChangeButNotGravity) {
  hero->animCtrl.swim = {};
  Place({0, 3, 0});
  engine::BoxCollider* water = Pool(5);
  Steps();
  EXPECT_EQ(hero->baseState, BaseState::Base);
  EXPECT_FALSE(rb->UseGravity());
  EXPECT_NEAR(rb->Velocity().y, -5, 1e-4f);

  hero->animCtrl.swim = Load("swim");
  // She already overlaps the volume, so the entry is repeated by hand now that the controller is
  // there.
  hero->OnTriggerEnter(*water);
  ASSERT_EQ(hero->baseState, BaseState::Swim);
  hero->animCtrl.baseC = {};
  Place({0, 12, 0});
  Steps();
  EXPECT_EQ(hero->baseState, BaseState::Swim);
  EXPECT_TRUE(rb->UseGravity());
  EXPECT_FLOAT_EQ(hero->distY, 0);

  hero->baseState = BaseState::Fly;
  // Flight was set by hand, so gravity is switched off here to make its return visible when the
  // landing is refused.
  rb->SetUseGravity(false);
  Tap({"z"});
  Steps();
  EXPECT_EQ(hero->baseState, BaseState::Fly);
  EXPECT_TRUE(rb->UseGravity());
}

TEST_F(HeroWater, EnteringWaterWithTheRifleDrawnPutsItAwayAndLowersItAfterTheSwap) {
  hero->weapons.rifle_Hand = world.CreateObject("RifleHand", hero->Owner().FindDescendant("hips"));
  hero->weapons.rifle_Holster = world.CreateObject("RifleHolster", hero->Owner().FindDescendant("hips"));
  hero->weapons.rifle_Hand->AddComponent<engine::Renderer>();
  hero->weapons.rifle_Holster->AddComponent<engine::Renderer>();
  hero->weaponState = WeaponState::None;
  Tap({"q"});
  Steps(20);
  ASSERT_EQ(hero->weaponState, WeaponState::Rifle);
  Tap({"c"});
  Steps(static_cast<int>(2.5f / kStep));
  ASSERT_EQ(hero->baseState, BaseState::Combat);
  const auto shown = [](const engine::Ref<GameObject>& model) { return model->GetComponent<engine::Renderer>()->Enabled(); };
  ASSERT_TRUE(shown(hero->weapons.rifle_Hand));

  Place({0, 3, 0});
  Pool(5);
  Steps();
  ASSERT_EQ(hero->baseState, BaseState::Swim);
  // The swap started the swim controller afresh; raise the weapon on it to see it lowered.
  animator->SetBool("Rifle", true);
  const int stowed = StepsUntil([&] { return shown(hero->weapons.rifle_Holster); });
  EXPECT_NEAR(static_cast<float>(stowed) * kStep, 0.9f, 0.03f);
  EXPECT_FALSE(shown(hero->weapons.rifle_Hand));
  // Counting goes on from the moment of stowing, so the two counts are added to get the time since
  // entry: about 45 steps to stow and 145 in all to lower, each within one step.
  const int lowered = StepsUntil([&] { return !animator->GetBool("Rifle"); });
  EXPECT_NEAR(static_cast<float>(stowed + lowered) * kStep, 2.9f, 0.03f);
}

class HeroFlight : public HeroWater {
 protected:
  // Takes off with the fly key, then stands her back on the ground, still flying.
  void FlyOnTheGround() {
    Tap({"z"});
    Steps();
    ASSERT_EQ(hero->baseState, BaseState::Fly);
    Place({0, 0, 0});
    // Restarts the wait before take-off, so that time already gathered does not shorten the 0.6
    // seconds being measured.
    hero->groundTime = 0;
  }
};

TEST_F(HeroFlight, AfterPointSixSecondsOfStickOnTheGroundSheTakesOffAndThenHovers) {
  FlyOnTheGround();
  joystick->Hold({0, 1});
  // Ten lies above the 7.5 of ordinary flight, so only the launch can pass it.
  const int steps = StepsUntil([&] { return rb->Velocity().y > 10; });
  // Accepts 30 or 31 steps, 0.60 or 0.62 s, since summing 0.02 in floating point may reach the
  // limit one step late.
  EXPECT_NEAR(static_cast<float>(steps) * kStep, 0.61f, 0.011f);
  const float launch = rb->Velocity().y / kWaterDragFactor;
  // The launch speed is 22 times the time on the ground, so it lies between 22 * 0.6 = 13.2 and 22
  // * 0.62 = 13.64.
  EXPECT_GT(launch, 13.2f);
  EXPECT_LE(launch, 22 * 0.62f + 1e-3f);

  joystick->Hold({0, 0});
  float speed = rb->Velocity().y;
  for (int i = 0; i < 100; ++i) {
    Steps();
    ASSERT_NEAR(rb->Velocity().y, speed * kWaterDragFactor, 1e-3f);  // drag only, no gravity
    speed = rb->Velocity().y;
  }
  // Under drag alone some 13 m/s dies down to about 0.8 in these two seconds and carries her
  // between 8 and 9 m up.
  EXPECT_GT(hero->GetTransform().Position().y, 5);
  EXPECT_EQ(hero->baseState, BaseState::Fly);
}

TEST_F(HeroFlight, AirborneSheFliesWhereTheCameraLooksAndTheFlyKeyLandsHer) {
  Tap({"z"});
  Steps();
  Place({0, 6, 0});
  Look(30);
  joystick->Hold({0, 1});
  Steps();
  const Vector3 velocity = rb->Velocity() * (1 / kWaterDragFactor);
  // Flight uses the camera's forward at 7.5: looking 30 degrees down gives -3.75 in y and about
  // 6.5 in z.
  EXPECT_LT(Vector3::Distance(velocity, Vector3{0, -0.5f, std::sqrt(0.75f)} * 7.5f), 0.01f);

  Tap({"z"});
  Steps();
  EXPECT_EQ(hero->baseState, BaseState::Base);
  EXPECT_TRUE(rb->UseGravity());
  EXPECT_EQ(animator->Controller(), hero->animCtrl.baseC);
  // The rest of the step still flew her.
  EXPECT_GT(rb->Velocity().z, 5);
}

struct TiltCase {
  const char* name;
  float pitch;
  bool grounded;
  float target;
};
void PrintTo(const TiltCase& c, std::ostream* out) { *out << c.name; }

class DiveTilt : public HeroWater, public testing::WithParamInterface<TiltCase> {
 protected:
  // A root bone the animator leaves alone, so each frame's turn can be read back.
  void SetUp() override {
    HeroWater::SetUp();
    probe = world.CreateObject("TiltProbe", &hero->Owner());
    hero->rootBone = &probe->GetTransform();
    Pin();
  }

  float Tilt() const {
    // Angle() has no sign, so the forward vector supplies it: nose down counts as positive, like
    // the camera's pitch.
    return engine::Quaternion::Angle(probe->GetTransform().LocalRotation(), engine::Quaternion::Identity()) *
           (probe->GetTransform().Forward().y < 0 ? 1.0f : -1.0f);
  }

  GameObject* probe = nullptr;
};

TEST_P(DiveTilt, FollowsTheCameraPitchAtTheBlendRateAndShowsOnlyAboveFiveDegrees) {
  const TiltCase& c = GetParam();
  Place({0, c.grounded ? 0.0f : 10.0f, 0});
  Look(c.pitch);
  hero->flyRotSpeed = 2;
  for (BaseState state : {BaseState::Swim, BaseState::Fly}) {
    SCOPED_TRACE(static_cast<int>(state));
    hero->baseState = state;
    hero->curAngle = 0;
    // The angle closes this fraction of the remaining gap each step, and flyRotSpeed counts only
    // in flight: toward 45 the first step gives 0.9 swimming and 1.8 flying.
    const float rate = (state == BaseState::Fly ? 2.0f : 1.0f) * kStep;
    probe->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    Steps();
    EXPECT_NEAR(hero->curAngle, c.target * rate, 1e-3f);
    for (int i = 0; i < 400; ++i) {
      // The tilt is turned onto whatever rotation the bone has and no animation resets it here, so
      // without this the turns of successive frames would add up.
      probe->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
      Steps();
    }
    // After some 400 steps at 0.02 about 0.0003 of the gap is left, which for the largest target,
    // 140, is 0.04 and inside the tolerance.
    EXPECT_NEAR(hero->curAngle, c.target, 0.1f);
    EXPECT_NEAR(Tilt(), hero->curAngle > 5 ? hero->curAngle : 0, 0.05f);
  }
}

// The target equals the pitch up to 59 degrees, but by 61 it has jumped to 140, and on the ground
// it is 0. Down4 and Up30 are followed by curAngle yet leave the bone unturned, as neither exceeds
// 5.
INSTANTIATE_TEST_SUITE_P(Hero, DiveTilt,
                         testing::Values(TiltCase{"Level", 0, false, 0}, TiltCase{"Down45", 45, false, 45},
                                         TiltCase{"Down4", 4, false, 4}, TiltCase{"Down59", 59, false, 59},
                                         TiltCase{"Down61", 61, false, 140}, TiltCase{"StraightDown", 90, false, 140},
                                         TiltCase{"Up30", -30, false, -30},
                                         TiltCase{"StraightDownOnTheGround", 90, true, 0}),
                         [](const testing::TestParamInfo<TiltCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game::hero_test
