/*
 * Plays small inline controllers on humanoid characters and checks the Animator from outside:
 * state times, transitions, parameters, layers, callbacks and bone rotations. The usual path is to
 * build a character in the fixture's World, set parameters or the time scale, step frames, then
 * read state snapshots or bone transforms. Events gathers warnings and state reports from the
 * event stream, Listener logs the callbacks of components beside the animator, and Requester
 * changes a parameter from a physics step. Expected poses are sampled straight from the clips, so
 * they follow the clip data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationTestSupport.h"
#include "platform/core/EventStream.h"
#include "platform/core/Log.h"

namespace engine::animation_test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Hears the event stream while it lives.
class Events {
 public:
  Events() {
    // The callback captures this, so the subscription must end before the object does; the
    // destructor sees to it with the token kept here.
    token_ = EventStream::Subscribe([this](std::string_view event, const EventFields& fields) {
      // The event name is tested first because fields is const, and reading a key from a const
      // JSON object requires that the key exists.
      if (event == "log" && fields["level"] == "warning") warnings.push_back(fields["text"].get<std::string>());
      if (event == "animator") states.push_back(fields);
    });
    // The destructor sets the echo to true without looking at its earlier value, so two of these
    // objects should not overlap.
    Log::SetEcho(false);
  }
  ~Events() {
    EventStream::Unsubscribe(token_);
    Log::SetEcho(true);
  }
  std::vector<std::string> warnings;
  std::vector<EventFields> states;

 private:
  int token_;
};

// Notes the animator callbacks it gets, and what an IK pass should do.
class Listener : public Component {
 public:
  static constexpr const char* kTypeName = "AnimatorTestListener";
  static void Describe(ClassBuilder<Listener>&) {}
  void Update() override {
    log.push_back("update");
    // The flag is cleared before the new listener is added, so one request adds one listener
    // however many updates follow.
    if (std::exchange(spawn, false)) Owner().AddComponent<Listener>()->label = "new";
  }
  void LateUpdate() override { log.push_back("late"); }
  void OnAnimatorMove() override { log.push_back("move " + label); }
  void OnAnimatorIK(int layer) override {
    log.push_back("ik" + std::to_string(layer) + " " + label);
    if (on_ik) on_ik(layer);
  }
  std::string label;
  bool spawn = false;  // adds a listener from its next update
  std::function<void(int)> on_ik;
  // Shared by all listeners, so calls to different components land in a single order. Being static
  // it outlasts a test, which is why the fixture clears it in SetUp.
  static inline std::vector<std::string> log;
};

// Play begins in Once, the first state listed. The one transition has no exit time, so it can
// start as soon as Go is true, and its 0.5 s cross-fade spans 30 frames.
constexpr const char* kTwoStates = R"({
  "parameters": [{"name": "Go", "type": "bool"}, {"name": "Level", "type": "float", "default": 0.25}],
  "layers": [{"name": "Base", "states": [{"name": "Once", "clip": "Land"}, {"name": "Cycle", "tag": "Loop", "clip": "Walk"}],
    "transitions": [{"from": "Once", "to": "Cycle", "conditions": [{"parameter": "Go", "is": true}], "duration": 0.5}]}]
})";

class AnimatorTest : public testing::Test {
 protected:
  void SetUp() override { Listener::log.clear(); }
  World world;
};

// Samples a clip without an Animator, to give the rotation a bone should have. The phase is a
// fraction of the clip, with 1 as its end, and the clip name must be one that FindClip knows.
Quaternion ClipRotation(const char* clip, float phase, HumanBone bone) {
  Pose pose;
  FindClip(clip)->Sample(phase, pose);
  return pose[bone];
}

TEST_F(AnimatorTest, NormalizedTimeGrowsPastOneOnAClipThatDoesNotLoopWhileItsPoseHolds) {
  Animator& animator = MakeCharacter(world, Controller(kTwoStates));
  Transform& knee = *animator.Bone(HumanBone::LeftLowerLeg);
  RunFor(world, 1.25f);  // Land lasts 0.5 s
  // 1.25 s over a 0.5 s clip is 2.5, neither wrapped nor capped, while the knee is compared with
  // phase 1, the end of the clip.
  EXPECT_NEAR(animator.CurrentState(0).NormalizedTime(), 2.5f, 1e-3f);
  EXPECT_FALSE(animator.CurrentState(0).Loop());
  EXPECT_LT(Degrees(knee.LocalRotation(), ClipRotation("Land", 1, HumanBone::LeftLowerLeg)), 0.01f);

  animator.Play("Cycle");
  RunFor(world, 1.25f);  // Walk lasts 1 s and loops
  EXPECT_NEAR(animator.CurrentState(0).NormalizedTime(), 1.25f, 1e-3f);
  // The count goes on to 1.25 but the pose wraps to phase 0.25. A close match with Walk alone also
  // shows that Play left no blend with the old state.
  EXPECT_LT(Degrees(knee.LocalRotation(), ClipRotation("Walk", 0.25f, HumanBone::LeftLowerLeg)), 0.01f);

  // Scaled time times the playback speed.
  animator.SetSpeed(2);
  world.SetTimeScale(0.5f);
  RunFor(world, 0.5f);
  // Half a second at time scale 0.5 and speed 2 plays 0.5 s of the 1 s clip, which takes 1.25 to
  // 1.75.
  EXPECT_NEAR(animator.CurrentState(0).NormalizedTime(), 1.75f, 1e-3f);
  world.SetTimeScale(0);
  RunFor(world, 0.5f);
  EXPECT_NEAR(animator.CurrentState(0).NormalizedTime(), 1.75f, 1e-3f);
}

TEST_F(AnimatorTest, DuringATransitionTheCurrentStateIsTheSource) {
  Animator& animator = MakeCharacter(world, Controller(kTwoStates));
  world.Step(kFrame);
  animator.SetBool("Go", true);
  world.SetTimeScale(0);
  // Six frames go by with Go set, but at time scale 0 they may not start the transition.
  RunFor(world, 0.1f);
  EXPECT_FALSE(animator.IsInTransition(0)) << "no time, no transition";
  world.SetTimeScale(1);
  world.Step(kFrame);
  // The step above started the 30-frame transition. Looking at 28 frames stays clear of its last
  // ones, where rounding could decide whether it has ended.
  for (int frame = 0; frame < 28; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.CurrentState(0).IsName("Once"));
    EXPECT_TRUE(animator.NextState(0).IsName("Cycle"));
    world.Step(kFrame);
  }
  RunFor(world, 0.05f);
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_TRUE(animator.CurrentState(0).IsTag("Loop"));
  // The transition started 32 frames ago: one step, 28 in the loop and 3 after it. That is at most
  // 32/60, about 0.53 of the 1 s clip, and within the tolerance.
  EXPECT_NEAR(animator.CurrentState(0).NormalizedTime(), 0.5f, 0.04f) << "the destination played during the cross-fade";
  EXPECT_EQ(animator.NextState(0).Name(), "");
}

// Clears its request the way the hero does: in a physics step, once the state it asked
// for is current and no transition runs.
class Requester : public Component {
 public:
  static constexpr const char* kTypeName = "AnimatorTestRequester";
  static void Describe(ClassBuilder<Requester>&) {}
  void FixedUpdate() override {
    Animator& animator = *GetComponent<Animator>();
    const AnimatorStateInfo state = animator.CurrentState(0);
    // Both checks are needed. On the way in the current state is still Run, so the tag does not
    // match; on the way out it is still Jump, and there the running transition holds the request
    // back.
    if (!animator.IsInTransition(0) && state.IsTag("Jump")) animator.SetBool("Jump", false);
    // Noted after the possible clearing, so the step that finds the jump arrived already records
    // false.
    held.push_back(animator.GetBool("Jump"));
    in_transition.push_back(animator.IsInTransition(0));
  }
  std::vector<bool> held;
  std::vector<bool> in_transition;
};

TEST_F(AnimatorTest, ARequestStaysSetThroughALongTransitionAndIsClearedOnArrival) {
  Animator& animator = MakeCharacter(world, Controller(R"({
    "parameters": [{"name": "Jump", "type": "bool"}],
    "layers": [{"name": "Base", "states": [{"name": "Run", "clip": "Run"}, {"name": "Jump", "tag": "Jump", "clip": "Fall"}],
      "transitions": [{"from": "Run", "to": "Jump", "conditions": [{"parameter": "Jump", "is": true}], "duration": 1.0},
                      {"from": "Jump", "to": "Run", "exitTime": 0.9, "duration": 0.2}]}]})"));
  auto& requester = *animator.Owner().AddComponent<Requester>();
  world.Step(kFrame);
  animator.SetBool("Jump", true);
  RunFor(world, 1.5f);
  // 50 steps a second: the transition covers the first 50, the request holds through them.
  ASSERT_GE(requester.held.size(), 70u);
  // Finds the first step after entry 0 that is outside a transition. Entry 0 is skipped because it
  // may have been noted before the transition began and would then pass for the arrival.
  const std::size_t arrival = static_cast<std::size_t>(
      std::find(requester.in_transition.begin() + 1, requester.in_transition.end(), false) - requester.in_transition.begin());
  EXPECT_GE(arrival, 49u);
  EXPECT_LE(arrival, 52u);
  for (std::size_t step = 0; step < arrival; ++step) EXPECT_TRUE(requester.held[step]) << "step " << step;
  EXPECT_FALSE(requester.held[arrival]);
  // The jump is acknowledged and left again.
  RunFor(world, 1.0f);
  // The way back needs just its exit time of 0.9. With the request still set, Run would at once be
  // eligible to go to Jump again.
  EXPECT_TRUE(animator.CurrentState(0).IsName("Run"));
}

TEST_F(AnimatorTest, ADampedFloatEasesTowardsItsTargetWithoutOvershoot) {
  Animator& animator = MakeCharacter(world, Controller(kTwoStates));
  EXPECT_FLOAT_EQ(animator.GetFloat("Level"), 0.25f) << "the controller's default";
  animator.SetFloat("Level", 0);
  std::vector<float> values;
  for (int step = 0; step < 50; ++step) {
    // The last two arguments are the damping time and the time step. The call itself moves the
    // value, so the glide runs here without stepping the world.
    animator.SetFloat("Level", 1, 0.15f, 0.02f);
    values.push_back(animator.GetFloat("Level"));
  }
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  // The values are sorted, so the last is the largest and this one bound rules out an overshoot at
  // any step.
  EXPECT_LE(values.back(), 1.0f);
  EXPECT_GT(values[7], 0.5f);  // after 0.16 s
  EXPECT_LT(values[7], 0.7f);
  EXPECT_GT(values[29], 0.99f);  // after 0.6 s
  // Setting it at once ends the glide: the next damped step starts from rest.
  animator.SetFloat("Level", 0);
  animator.SetFloat("Level", 1, 0.15f, 0.02f);
  EXPECT_NEAR(animator.GetFloat("Level"), values[0], 1e-6f);
}

TEST_F(AnimatorTest, AControllerSwapStartsTheNewControllerAfresh) {
  // Both controllers declare Go, but Level and the Feet layer belong to the first alone. Whatever
  // is carried over by name or by layer index in a swap would therefore show.
  const AnimatorControllerRef first = Controller(R"({
    "parameters": [{"name": "Go", "type": "bool"}, {"name": "Level", "type": "float", "default": 0.25}],
    "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]},
               {"name": "Feet", "weight": 0, "ikPass": true, "mask": [], "states": [{"name": "Hold", "clip": "Idle"}]}]})", "first");
  const AnimatorControllerRef second = Controller(R"({
    "parameters": [{"name": "Go", "type": "bool"}],
    "layers": [{"name": "Base", "defaultState": "Walk", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}]}]})",
                                                  "second");
  Events events;
  Animator& animator = MakeCharacter(world, first);
  animator.SetBool("Go", true);
  animator.SetFloat("Level", 0.75f);
  animator.SetLayerWeight(1, 1);
  RunFor(world, 0.5f);
  const AnimatorStateInfo before = animator.CurrentState(0);

  animator.SetController(first);
  EXPECT_NEAR(animator.CurrentState(0).NormalizedTime(), before.NormalizedTime(), 1e-6f) << "the same one changes nothing";
  EXPECT_TRUE(animator.GetBool("Go"));

  animator.SetController(second);
  EXPECT_FALSE(animator.GetBool("Go"));
  EXPECT_EQ(animator.LayerCount(), 1);
  // Read before any step: the swap itself enters the default state, which here is named explicitly
  // and is not the first in the list.
  EXPECT_TRUE(animator.CurrentState(0).IsName("Walk"));
  EXPECT_EQ(animator.CurrentState(0).NormalizedTime(), 0);
  EXPECT_EQ(animator.GetFloat("Level"), 0) << "not declared by the second";
  EXPECT_TRUE(before.IsName("Idle")) << "an earlier snapshot stays readable";

  // Coming back restores the declared values, 0.25 and weight 0, and not the 0.75 and 1 set before
  // the first swap.
  animator.SetController(first);
  EXPECT_FLOAT_EQ(animator.GetFloat("Level"), 0.25f);
  EXPECT_FLOAT_EQ(animator.LayerWeight(1), 0);

  // An empty reference takes the controller away. Queries then answer with empty values, and the
  // world can still be stepped.
  animator.SetController({});
  EXPECT_EQ(animator.LayerCount(), 0);
  EXPECT_EQ(animator.CurrentState(0).Name(), "");
  RunFor(world, 0.1f);
  // Two warnings in all: one from reading Level under the second controller, one from asking for
  // layer 0 without a controller. The frames run without a controller add none.
  EXPECT_THAT(events.warnings, ElementsAre(R"(Animator on "Mom": controller "second" has no parameter "Level")",
                                          R"(Animator on "Mom": no controller, so no layer 0)"));
}

TEST_F(AnimatorTest, RootMotionThenOneIKPassPerLayerWithIKBetweenUpdateAndLateUpdate) {
  Animator& animator = MakeCharacter(world, Controller(R"({"layers": [
    {"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]},
    {"name": "Feet", "ikPass": true, "mask": [], "states": [{"name": "Hold", "clip": "Idle"}]},
    {"name": "Still", "mask": [], "states": [{"name": "Hold", "clip": "Idle"}]},
    {"name": "Look", "ikPass": true, "mask": [], "states": [{"name": "Hold", "clip": "Idle"}]}]})"));
  GameObject& mom = animator.Owner();
  mom.AddComponent<Listener>()->label = "a";
  mom.AddComponent<Listener>()->label = "b";
  world.Step(kFrame);
  // Drops what the first frame logged, so that the list below holds exactly one later frame.
  Listener::log.clear();
  world.Step(kFrame);
  // Each phase reaches both listeners before the next begins, so "ik1 b" comes before "ik3 a".
  // Layers 0 and 2 have no ikPass and cause no call.
  EXPECT_THAT(Listener::log, ElementsAre("update", "update", "move a", "move b", "ik1 a", "ik1 b", "ik3 a", "ik3 b", "late", "late"));

  // A component added during the frame has not had its Start and hears nothing.
  mom.GetComponent<Listener>()->spawn = true;
  Listener::log.clear();
  world.Step(kFrame);
  // The move and ik entries carry the label, so those are the callbacks this search covers.
  EXPECT_THAT(testing::PrintToString(Listener::log), testing::Not(HasSubstr("new")));
}

TEST_F(AnimatorTest, IKGoalsSetInThePassAreAppliedToThisFramesPose) {
  Animator& animator = MakeCharacter(world, Controller(R"({"layers": [
    {"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]},
    {"name": "Feet", "ikPass": true, "mask": [], "states": [{"name": "Hold", "clip": "Idle"}]}]})"));
  Transform& mom = animator.GetTransform();
  mom.SetPosition({2, 0, 3});
  // Standing away from the origin and turned by 90 degrees, the character would miss its goals if
  // world and local space were mixed up.
  mom.SetEulerAngles({0, 90, 0});
  auto& listener = *animator.Owner().AddComponent<Listener>();
  const Vector3 step_up = mom.TransformPoint({-0.09f, 0.3f, 0.1f});
  // 4 to the side against 0.5 ahead is about 83 degrees away from the character's forward
  // direction, so the head has to turn far.
  const Vector3 look = mom.TransformPoint({-4, 1.6f, 0.5f});
  bool reach = true;
  // reach is captured by reference, so setting it to false later stops the goals while the
  // callback stays in place.
  listener.on_ik = [&](int) {
    if (!reach) return;
    animator.SetIKPosition(AvatarIKGoal::LeftFoot, step_up);
    animator.SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1);
    animator.SetBodyPosition(animator.BodyPosition() - Vector3(0, 0.1f, 0));
    animator.SetLookAtPosition(look);
    animator.SetLookAtWeight(1, 0, 1, 0, 0);
  };
  world.Step(kFrame);
  world.Step(kFrame);
  Transform& foot = *animator.Bone(HumanBone::LeftFoot);
  Transform& head = *animator.Bone(HumanBone::Head);
  EXPECT_LT(Vector3::Distance(foot.Position(), step_up), 1e-3f);
  // The body is lowered from each frame's own pose, so the offset does not pile up over the two
  // steps: 0.98 - 0.1 = 0.88.
  EXPECT_NEAR(animator.Bone(HumanBone::Hips)->Position().y, 0.98f - 0.1f, 0.02f);
  const Vector3 knee = mom.InverseTransformPoint(animator.Bone(HumanBone::LeftLowerLeg)->Position());
  EXPECT_GT(knee.z, 0.1f) << "the knee bends forward";
  EXPECT_LT(Vector3::Angle(head.Forward(), look - head.Position()), 1.0f);
  const Vector3 right_foot = mom.InverseTransformPoint(animator.Bone(HumanBone::RightFoot)->Position());
  EXPECT_LT(right_foot.y, 0.0f) << "the other foot has no goal and drops with the body";

  // Goals last one frame.
  reach = false;
  world.Step(kFrame);
  EXPECT_GT(Vector3::Distance(foot.Position(), step_up), 0.1f);
  EXPECT_NEAR(animator.Bone(HumanBone::Hips)->LocalPosition().y, 0.98f, 0.02f);
}

TEST_F(AnimatorTest, ALookAtIsHeldBackByItsClamp) {
  Animator& animator = MakeCharacter(world, Controller(R"({"layers": [
    {"name": "Base", "ikPass": true, "states": [{"name": "Idle", "clip": "Idle"}]}]})"));
  auto& listener = *animator.Owner().AddComponent<Listener>();
  bool look = false;
  listener.on_ik = [&](int) {
    if (!look) return;
    animator.SetLookAtPosition({0, 1.6f, -5});  // right behind
    animator.SetLookAtWeight(1, 0, 1, 0, 0.5f);
  };
  world.Step(kFrame);
  // Taken while the callback sets no goal, so the angle below is measured from the head as the
  // clip poses it.
  const Vector3 ahead = animator.Bone(HumanBone::Head)->Forward();
  look = true;
  world.Step(kFrame);
  // Facing a point right behind would take 180 degrees; a clamp of 0.5 stops the head at half of
  // that.
  EXPECT_NEAR(Vector3::Angle(animator.Bone(HumanBone::Head)->Forward(), ahead), 90.0f, 0.5f);
}

TEST_F(AnimatorTest, AnUndeclaredParameterChangesNothingAndIsWarnedAboutOncePerName) {
  Events events;
  Animator& animator = MakeCharacter(world, Controller(kTwoStates));
  // Covers an unknown name, a bool set as a float and a float set as an integer. Three rounds must
  // still give three warnings, not nine.
  for (int i = 0; i < 3; ++i) {
    animator.SetBool("Nope", true);
    animator.SetFloat("Go", 1);
    animator.SetInteger("Level", 2);
  }
  // Reading the unknown name adds no warning either, since the writes above have already reported
  // it.
  EXPECT_FALSE(animator.GetBool("Nope"));
  EXPECT_FALSE(animator.GetBool("Go"));
  EXPECT_FLOAT_EQ(animator.GetFloat("Level"), 0.25f);
  EXPECT_THAT(events.warnings,
              ElementsAre(R"(Animator on "Mom": controller "test" has no parameter "Nope")",
                          R"(Animator on "Mom": parameter "Go" of controller "test" is declared bool, not float)",
                          R"(Animator on "Mom": parameter "Level" of controller "test" is declared float, not int)"));
}

TEST_F(AnimatorTest, OffScreenCullingStopsThePoseOrEverything) {
  struct Case {
    AnimatorCullingMode mode;
    bool advances;
    bool poses;
  };
  // The visibility test is shared by all animators, so it has to be removed again below or later
  // tests would run with every character off screen.
  AnimationSystem::SetVisibilityTest([](const Animator&) { return false; });
  for (const Case c : {Case{AnimatorCullingMode::AlwaysAnimate, true, true},
                       Case{AnimatorCullingMode::CullUpdateTransforms, true, false},
                       Case{AnimatorCullingMode::CullCompletely, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Animator& animator = MakeCharacter(world, Controller(kTwoStates));
    animator.SetCullingMode(c.mode);
    Transform& knee = *animator.Bone(HumanBone::LeftLowerLeg);
    RunFor(world, 0.25f);
    // 0.25 s is half of the 0.5 s Land clip, so a state that advances is near 0.5 and one that is
    // culled completely stays below 0.4.
    EXPECT_EQ(animator.CurrentState(0).NormalizedTime() > 0.4f, c.advances);
    // The knee starts at the identity rotation, so finding it there means that no pose was
    // written.
    EXPECT_EQ(knee.LocalRotation() == Quaternion::Identity(), !c.poses);
    world.Destroy(&animator.Owner());
  }
  AnimationSystem::SetVisibilityTest(nullptr);
  Animator& animator = MakeCharacter(world, Controller(kTwoStates));
  animator.SetCullingMode(AnimatorCullingMode::CullCompletely);
  world.Step(kFrame);
  EXPECT_NE(animator.Bone(HumanBone::LeftLowerLeg)->LocalRotation(), Quaternion::Identity())
      << "without a visibility test every animator is on screen";
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndGoesOnWhereItWas) {
  Animator& animator = MakeCharacter(world, Controller(kTwoStates));
  RunFor(world, 0.1f);
  // Set before disabling and with no step in between, so the request is still waiting when the
  // animator is switched off.
  animator.SetBool("Go", true);
  animator.SetEnabled(false);
  const float time = animator.CurrentState(0).NormalizedTime();
  RunFor(world, 0.5f);
  EXPECT_EQ(animator.CurrentState(0).NormalizedTime(), time);
  EXPECT_FALSE(animator.IsInTransition(0));
  animator.SetEnabled(true);
  // One frame is enough: the kept parameter starts the transition, and the source state plays on
  // from its old time.
  world.Step(kFrame);
  EXPECT_TRUE(animator.IsInTransition(0)) << "parameters were kept";
  EXPECT_GT(animator.CurrentState(0).NormalizedTime(), time);
}

TEST_F(AnimatorTest, AnExitTimeOnALoopingStateIsOfferedOnceACycle) {
  Animator& animator = MakeCharacter(world, Controller(R"({
    "parameters": [{"name": "Go", "type": "bool"}],
    "layers": [{"name": "Base", "states": [{"name": "Cycle", "clip": "Walk"}, {"name": "Rest", "clip": "Idle"}, {"name": "Once", "clip": "Land"}],
      "transitions": [{"from": "Cycle", "to": "Rest", "conditions": [{"parameter": "Go", "is": true}], "exitTime": 0.5},
                      {"from": "Once", "to": "Rest", "exitTime": 0.5}]}]})"));
  RunFor(world, 0.7f);
  animator.SetBool("Go", true);  // past this cycle's 0.5: wait for the next
  // Walk lasts 1 s, so this goes from 0.7 to 1.35, short of the next exit at 1.5. The 0.2 s below
  // pass it, and without a duration the change to Rest is immediate.
  RunFor(world, 0.65f);
  EXPECT_TRUE(animator.CurrentState(0).IsName("Cycle"));
  EXPECT_NEAR(animator.CurrentState(0).NormalizedTime(), 1.35f, 1e-3f);
  RunFor(world, 0.2f);
  EXPECT_TRUE(animator.CurrentState(0).IsName("Rest"));

  // Without a loop the exit is open from its time on.
  animator.Play("Once", 0, 0.8f);
  world.Step(kFrame);
  EXPECT_TRUE(animator.CurrentState(0).IsName("Rest"));
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndNeverRestartTheirTarget) {
  Animator& animator = MakeCharacter(world, Controller(R"({
    "parameters": [{"name": "Hit", "type": "bool"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Flinch", "clip": "Land"}, {"name": "Other", "clip": "Walk"}],
      "transitions": [{"from": "Idle", "to": "Other", "conditions": [{"parameter": "Hit", "is": true}]},
                      {"from": "any", "to": "Flinch", "conditions": [{"parameter": "Hit", "is": true}]}]}]})"));
  // Makes both transitions eligible in the same frame. The one from Idle is listed first, yet the
  // one from any state must win.
  animator.SetBool("Hit", true);
  RunFor(world, 1.0f);
  EXPECT_TRUE(animator.CurrentState(0).IsName("Flinch"));
  // 1 s over the 0.5 s clip comes to about 2. If Hit, which is still set, restarted Flinch each
  // frame, the time would stay near 0.
  EXPECT_GT(animator.CurrentState(0).NormalizedTime(), 1.5f);
}

TEST_F(AnimatorTest, ABlendByTwoParametersIsPlacedByTheLengthOfTheirVector) {
  Animator& animator = MakeCharacter(world, Controller(R"({
    "parameters": [{"name": "X", "type": "float"}, {"name": "Y", "type": "float"}],
    "layers": [{"name": "Base", "states": [{"name": "Move", "blend": {"parameters": ["X", "Y"],
      "motions": [{"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 1}]}}]}]})"));
  animator.SetFloat("X", -0.6f);
  animator.SetFloat("Y", 0.8f);
  // The vector (-0.6, 0.8) has length 1, which sits on the Walk threshold, so the state is as long
  // as Walk. The length follows the parameters without a step.
  EXPECT_FLOAT_EQ(animator.CurrentState(0).Length(), 1.0f);
  world.Step(kFrame);
  EXPECT_LT(Degrees(animator.Bone(HumanBone::RightUpperLeg)->LocalRotation(),
                    ClipRotation("Walk", kFrameSeconds, HumanBone::RightUpperLeg)),
            0.01f);
  animator.SetFloat("X", 0.3f);
  animator.SetFloat("Y", -0.4f);
  // The vector (0.3, -0.4) has length 0.5, halfway between the thresholds, so the length is the
  // mean of Idle's 2.4 s and Walk's 1 s, 1.7 s.
  EXPECT_FLOAT_EQ(animator.CurrentState(0).Length(), (2.4f + 1.0f) / 2);
}

TEST_F(AnimatorTest, PlayJumpsToAStateByNameOrPathAndReportsIt) {
  Events events;
  Animator& animator = MakeCharacter(world, Controller(R"({"layers": [
    {"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Punch1", "group": "PunchCombo", "clip": "Punch1"}]},
    {"name": "Upper", "states": [{"name": "Wave", "clip": "Wave"}, {"name": "Sweep", "clip": "Sweep"}]}]})"));
  // A state in a group can be addressed as group.name. The last argument is the normalized time to
  // start from.
  animator.Play("PunchCombo.Punch1", 0, 0.5f);
  EXPECT_TRUE(animator.CurrentState(0).IsName("Punch1"));
  EXPECT_FLOAT_EQ(animator.CurrentState(0).NormalizedTime(), 0.5f);
  // Without a layer argument the state is looked up across layers, and this one is found in layer
  // 1.
  animator.Play("Sweep");
  EXPECT_TRUE(animator.CurrentState(1).IsName("Sweep"));
  animator.Play("Mop");
  EXPECT_TRUE(animator.CurrentState(1).IsName("Sweep"));
  EXPECT_THAT(events.warnings, ElementsAre(R"(Animator on "Mom": controller "test" has no state "Mop")"));
  ASSERT_GE(events.states.size(), 2u);
  // Counted from the end, because entering the default states may have been reported earlier. The
  // report carries the group path, though Sweep, which has no group, appears under its plain name.
  EXPECT_EQ(events.states[events.states.size() - 2], (EventFields{{"object", "Mom"}, {"layer", 0}, {"state", "PunchCombo.Punch1"}}));
  EXPECT_EQ(events.states.back(), (EventFields{{"object", "Mom"}, {"layer", 1}, {"state", "Sweep"}}));
}

}  // namespace
}  // namespace engine::animation_test
