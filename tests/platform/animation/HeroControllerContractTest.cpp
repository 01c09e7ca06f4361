// The hero's four controllers against what the hero expects of them: the parameters it
// writes, the tags and state names it tests, its IK layers, and for every request it
// makes a state that acknowledges it and is left again once the request is cleared.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/AnimationTestSupport.h"

namespace engine::animation_test {
namespace {

using testing::IsSupersetOf;

// Loads from the default asset folder and reports problems at once, but without stopping the test:
// on failure the caller gets an empty reference, so a test that dereferences the result has to
// assert it first.
AnimatorControllerRef Hero(const std::string& name) {
  std::vector<std::string> problems;
  AnimatorControllerRef controller = AnimatorControllerRef::Load(name, problems);
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  return controller;
}

// Keeps names alone, for the superset checks below; a parameter declared with the wrong type
// passes those, which is why types are tested separately.
std::set<std::string> Declared(const AnimatorController& controller) {
  std::set<std::string> names;
  for (const AnimatorParameter& parameter : controller.Parameters()) names.insert(parameter.name);
  return names;
}

// Required of all four controllers, so the hero can write these without asking which one is
// assigned. The three axes must be floats as well.
const std::vector<std::string> kShared = {"AxisX", "AxisY", "MouseX", "Grounded"};
// Written by routines that may outlive a swap: the holster, the evades, the wall-run cool-down.
const std::vector<std::string> kCarried = {"Sword", "Bow", "Rifle", "Pistol", "Evade_F", "Evade_B",
                                           "Evade_L", "Evade_R", "WallRunL", "WallRunR", "WallRunUp"};
// Written on the controller swapped in by the rest of the on-foot step that swaps to it.
const std::vector<std::string> kRestOfTheStepOnFoot = {"Jump",     "RandomM",   "CanLand",  "Balancing",
                                                       "WallLow",  "WallHigh",  "Walking",  "Sprinting",
                                                       "Sneaking", "Attack1",   "Attack2"};

// Superset checks let a controller declare more than is listed. The lists go beyond what a
// controller's own states need, because a swap happens in the middle of a step and the writes that
// follow land on the new controller.
TEST(HeroControllerContract, EachControllerDeclaresWhatTheHeroWritesWhileItIsAssigned) {
  const std::map<std::string, std::vector<std::string>> written = {
      {"baseC",
       {"Jump", "CanLand", "Balancing", "Walking", "Sprinting", "Sneaking", "Dance", "RandomM", "Pull", "Push", "Throw",
        "StandUp", "Attack1", "Attack2", "WallLow", "WallHigh", "Top",
        // the rest of the climbing step that lets go
        "Overhang"}},
      {"climb",
       {"Jump", "RandomM", "Top", "Climb", "ClimbShort", "ClimbDown", "ClimbDownShort", "Overhang", "HangL", "HangR",
        "CornerL", "CornerR", "WallClimb"}},
      {"swim", {"WaterLevel"}},
      // The on-foot step that takes off goes on after the swap, landing and wall checks included.
      {"fly", {"Jump", "CanLand", "Balancing", "WallLow", "WallHigh"}},
  };
  for (const auto& [name, own] : written) {
    SCOPED_TRACE(name);
    const AnimatorControllerRef controller = Hero(name);
    ASSERT_TRUE(controller);
    const std::set<std::string> declared = Declared(*controller);
    EXPECT_THAT(declared, IsSupersetOf(own));
    // baseC has the on-foot names in its own list already and swim is not held to them; climb and
    // fly are the two that a step on foot swaps to.
    if (name == "climb" || name == "fly") {
      EXPECT_THAT(declared, IsSupersetOf(kRestOfTheStepOnFoot));
    }
    EXPECT_THAT(declared, IsSupersetOf(kShared));
    EXPECT_THAT(declared, IsSupersetOf(kCarried));
    // RandomM is required of baseC, climb and fly but not of swim, hence the guard: FindParameter
    // gives -1 for an undeclared name, which must not become an index. An int is needed because
    // variants are chosen by whole values, such as 0, 1 and 2 for the vaults.
    if (const int random = controller->FindParameter("RandomM"); random >= 0) {
      EXPECT_EQ(controller->Parameters()[static_cast<std::size_t>(random)].type, ParameterType::Int);
    }
    for (const char* axis : {"AxisX", "AxisY", "MouseX"}) {
      EXPECT_EQ(controller->Parameters()[static_cast<std::size_t>(controller->FindParameter(axis))].type, ParameterType::Float);
    }
    // Layer 1 carries foot placement and layer 2 the look-at: both run the IK pass.
    ASSERT_GE(controller->Layers().size(), 3u);
    EXPECT_FALSE(controller->Layers()[0].ikPass);
    EXPECT_TRUE(controller->Layers()[1].ikPass);
    EXPECT_TRUE(controller->Layers()[2].ikPass);
  }
}

TEST(HeroControllerContract, TheTagsAndStateNamesTheHeroTestsExistOnLayerZero) {
  // The first list holds tags, the second group.state paths, as the hero compares them. For climb
  // the second is empty, and a check for an empty list passes whatever the controller contains.
  const std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> tested = {
      {"baseC",
       {{"Fall", "Jump", "Land", "LedgeJump", "Dance", "Action", "StandUp", "Evade", "Evade_F", "WallRun", "Attack1", "Attack2",
         "Shoot", "WalkTree", "SprintTree", "SneakTree", "MoveTree"},
        {"PunchCombo.Punch1", "PunchCombo.Punch2", "KickCombo.Kick1", "KickCombo.Kick2", "WalkTree.TreeW", "SprintTree.TreeS",
         "SneakTree.TreeSn", "SwordCombo_L.slash1", "SwordCombo_L.slash2", "SwordCombo_L.slash2.5", "SwordCombo_R.slash3",
         "SwordCombo_R.slash4", "SwordCombo_R.slash5", "WallRun.RunL", "WallRun.RunR", "WallRun.RunUp"}}},
      {"climb", {{"Jump", "Oh", "Pre", "Top"}, {}}},
  };
  for (const auto& [name, wanted] : tested) {
    SCOPED_TRACE(name);
    const AnimatorControllerRef controller = Hero(name);
    ASSERT_TRUE(controller);
    std::set<std::string> tags;
    std::set<std::string> paths;
    for (const AnimatorState& state : controller->Layers()[0].states) {
      tags.insert(state.tag);
      paths.insert(state.path);
    }
    EXPECT_THAT(tags, IsSupersetOf(wanted.first));
    EXPECT_THAT(paths, IsSupersetOf(wanted.second));
  }
}

// A parameter write, by the parameter's declared type.
struct Write {
  std::string name;
  // One number serves the three types: for a bool non-zero is true, an int drops the fraction, a
  // float takes it as it is. So {"Jump", 1} sets true and {"RandomM", 2} the int 2.
  float value;
};

// Writes in list order with no step in between, so the animator sees them together on its next
// step. An undeclared name ends this function through ASSERT_GE, leaving the later writes undone,
// but does not end the calling test.
void Apply(Animator& animator, const std::vector<Write>& writes) {
  for (const Write& write : writes) {
    const int index = animator.Controller()->FindParameter(write.name);
    ASSERT_GE(index, 0) << write.name;
    switch (animator.Controller()->Parameters()[static_cast<std::size_t>(index)].type) {
      case ParameterType::Bool: animator.SetBool(write.name, write.value != 0); break;
      case ParameterType::Int: animator.SetInteger(write.name, static_cast<int>(write.value)); break;
      case ParameterType::Float: animator.SetFloat(write.name, write.value); break;
    }
  }
}

// One case, played in this order: apply `setup`, settle, apply `request`, wait for `acknowledged`,
// apply `clear`, wait until that state is left. Writes made by `setup` stay in force unless
// `clear` undoes them, so a slash ends with the sword still drawn.
struct Request {
  const char* what;
  const char* controller;
  std::vector<Write> setup;  // then the character settles for `settle` seconds
  float settle;
  std::vector<Write> request;
  std::string acknowledged;  // "tag:Jump" or a state's name or path
  // Normalised time starts at 0, so -1 accepts the state as soon as it is entered, while 0.7 for
  // the punch demands that Punch1 is still playing past 70% of its length.
  float after = -1;          // and its normalised time past this
  std::vector<Write> clear;  // the hero's writes once it sees the acknowledgement
  std::string passes = {};   // a tag or name seen on the way
};

// The prefix "tag:" has four characters, so substr(4) leaves the bare tag: "tag:Jump" tests for
// the tag Jump. Anything else goes to IsName, which takes a state's name or its path.
bool Matches(const AnimatorStateInfo& state, const std::string& test) {
  return test.starts_with("tag:") ? state.IsTag(test.substr(4)) : state.IsName(test);
}

// The hero clears a request when it sees the acknowledgement, so a request that reaches no such
// state stays set, and a state that outlasts the clear holds the character.
TEST(HeroControllerContract, EveryRequestReachesAStateThatAcknowledgesItAndLeavesItOnceCleared) {
  // Some rows differ in how long a request is held. "punch" clears Attack1 once Punch1 is past
  // 0.7, whereas "punch held" leaves it set, sees Punch1 on the way and clears it in Punch2.
  // Settling times count too: the jump and wall runs in the air use 0.3 s, half of the 0.6 s after
  // which the fall takes over.
  const std::vector<Request> requests = {
      {"ground jump", "baseC", {}, 0.5f, {{"Jump", 1}}, "tag:Jump", -1, {{"Jump", 0}}},
      // Requests in the air come before the fall takes over, 0.6 s after leaving the ground.
      {"jump in the air", "baseC", {{"Grounded", 0}}, 0.3f, {{"Jump", 1}}, "tag:LedgeJump", -1, {{"Jump", 0}}},
      {"vault 0", "baseC", {{"WallLow", 1}, {"RandomM", 0}}, 0.3f, {{"Jump", 1}}, "Vaults.Vault", -1, {{"Jump", 0}, {"WallLow", 0}}},
      {"vault 1", "baseC", {{"WallLow", 1}, {"RandomM", 1}}, 0.3f, {{"Jump", 1}}, "Vaults.VaultSide", -1, {{"Jump", 0}, {"WallLow", 0}}},
      {"vault 2", "baseC", {{"WallLow", 1}, {"RandomM", 2}}, 0.3f, {{"Jump", 1}}, "Vaults.VaultDive", -1, {{"Jump", 0}, {"WallLow", 0}}},
      {"climb over", "baseC", {{"WallHigh", 1}}, 0.3f, {{"Jump", 1}}, "Vaults.ClimbOver", -1, {{"Jump", 0}, {"WallHigh", 0}}},
      {"falling", "baseC", {}, 0.3f, {{"Grounded", 0}}, "tag:Fall", 0.4f, {{"Grounded", 1}}},
      {"dance 1", "baseC", {}, 0.3f, {{"Dance", 1}, {"RandomM", 1}}, "tag:Dance", -1, {{"Dance", 0}}},
      {"dance 2", "baseC", {}, 0.3f, {{"Dance", 1}, {"RandomM", 2}}, "tag:Dance", -1, {{"Dance", 0}}},
      {"dance 3", "baseC", {}, 0.3f, {{"Dance", 1}, {"RandomM", 3}}, "tag:Dance", -1, {{"Dance", 0}}},
      {"pull", "baseC", {}, 0.3f, {{"Pull", 1}}, "tag:Action", -1, {{"Pull", 0}, {"Push", 0}, {"Throw", 0}}},
      {"push", "baseC", {}, 0.3f, {{"Push", 1}}, "tag:Action", -1, {{"Pull", 0}, {"Push", 0}, {"Throw", 0}}},
      {"throw", "baseC", {}, 0.3f, {{"Throw", 1}}, "tag:Action", -1, {{"Pull", 0}, {"Push", 0}, {"Throw", 0}}},
      {"stand up 0", "baseC", {}, 0.3f, {{"StandUp", 1}, {"RandomM", 0}}, "tag:StandUp", -1, {{"StandUp", 0}, {"RandomM", 3}}},
      {"stand up 1", "baseC", {}, 0.3f, {{"StandUp", 1}, {"RandomM", 1}}, "tag:StandUp", -1, {{"StandUp", 0}, {"RandomM", 3}}},
      {"evade forward", "baseC", {}, 0.3f, {{"Evade_F", 1}}, "tag:Evade", -1,
       {{"Evade_F", 0}, {"Evade_B", 0}, {"Evade_L", 0}, {"Evade_R", 0}}, "tag:Evade_F"},
      {"evade back", "baseC", {}, 0.3f, {{"Evade_B", 1}}, "tag:Evade", -1, {{"Evade_F", 0}, {"Evade_B", 0}, {"Evade_L", 0}, {"Evade_R", 0}}},
      {"evade left", "baseC", {}, 0.3f, {{"Evade_L", 1}}, "tag:Evade", -1, {{"Evade_F", 0}, {"Evade_B", 0}, {"Evade_L", 0}, {"Evade_R", 0}}},
      {"evade right", "baseC", {}, 0.3f, {{"Evade_R", 1}}, "tag:Evade", -1, {{"Evade_F", 0}, {"Evade_B", 0}, {"Evade_L", 0}, {"Evade_R", 0}}},
      {"punch", "baseC", {}, 0.3f, {{"Attack1", 1}}, "PunchCombo.Punch1", 0.7f, {{"Attack1", 0}}},
      {"punch held", "baseC", {}, 0.3f, {{"Attack1", 1}}, "PunchCombo.Punch2", -1, {{"Attack1", 0}}, "PunchCombo.Punch1"},
      {"kick", "baseC", {}, 0.3f, {{"Attack2", 1}}, "KickCombo.Kick1", 0.7f, {{"Attack2", 0}}},
      {"kick held", "baseC", {}, 0.3f, {{"Attack2", 1}}, "KickCombo.Kick2", -1, {{"Attack2", 0}}, "KickCombo.Kick1"},
      {"slash", "baseC", {{"Sword", 1}}, 0.5f, {{"Attack1", 1}}, "SwordCombo_L.slash1", 0.4f, {{"Attack1", 0}}},
      {"slashes held", "baseC", {{"Sword", 1}}, 0.5f, {{"Attack1", 1}}, "SwordCombo_L.slash2.5", -1, {{"Attack1", 0}},
       "SwordCombo_L.slash2"},
      {"right slash", "baseC", {{"Sword", 1}}, 0.5f, {{"Attack2", 1}}, "SwordCombo_R.slash3", 0.4f, {{"Attack2", 0}}},
      {"right slashes held", "baseC", {{"Sword", 1}}, 0.5f, {{"Attack2", 1}}, "SwordCombo_R.slash5", -1, {{"Attack2", 0}},
       "SwordCombo_R.slash4"},
      {"sword drawn", "baseC", {}, 0.3f, {{"Sword", 1}}, "CombatTree.Sword", -1, {{"Sword", 0}}},
      {"bow drawn", "baseC", {}, 0.3f, {{"Bow", 1}}, "CombatTree.Bow", -1, {{"Bow", 0}}},
      {"rifle drawn", "baseC", {}, 0.3f, {{"Rifle", 1}}, "CombatTree.Rifle", -1, {{"Rifle", 0}}},
      {"pistol drawn", "baseC", {}, 0.3f, {{"Pistol", 1}}, "CombatTree.Pistol", -1, {{"Pistol", 0}}},
      {"bow swing", "baseC", {{"Bow", 1}}, 0.5f, {{"Attack2", 1}}, "SwordCombo_R.slash3", 0.4f, {{"Attack2", 0}}},
      {"rifle butt", "baseC", {{"Rifle", 1}}, 0.5f, {{"Attack2", 1}}, "SwordCombo_R.slash3", 0.4f, {{"Attack2", 0}}},
      {"pistol whip", "baseC", {{"Pistol", 1}}, 0.5f, {{"Attack2", 1}}, "SwordCombo_R.slash3", 0.4f, {{"Attack2", 0}}},
      {"bow", "baseC", {{"Bow", 1}}, 0.5f, {{"Attack1", 1}}, "tag:Shoot", -1, {{"Attack1", 0}}},
      {"rifle", "baseC", {{"Rifle", 1}}, 0.5f, {{"Attack1", 1}}, "tag:Shoot", -1, {{"Attack1", 0}}},
      {"pistol", "baseC", {{"Pistol", 1}}, 0.5f, {{"Attack1", 1}}, "tag:Shoot", -1, {{"Attack1", 0}}},
      {"wall run left", "baseC", {{"Grounded", 0}}, 0.3f, {{"WallRunL", 1}}, "WallRun.RunL", -1, {{"WallRunL", 0}}},
      {"wall run right", "baseC", {{"Grounded", 0}}, 0.3f, {{"WallRunR", 1}}, "WallRun.RunR", -1, {{"WallRunR", 0}}},
      {"wall run up", "baseC", {{"Grounded", 0}}, 0.3f, {{"WallRunUp", 1}}, "WallRun.RunUp", -1, {{"WallRunUp", 0}}},
      {"walk", "baseC", {}, 0.3f, {{"Walking", 1}}, "WalkTree.TreeW", -1, {{"Walking", 0}}},
      {"sprint", "baseC", {}, 0.3f, {{"Sprinting", 1}}, "SprintTree.TreeS", -1, {{"Sprinting", 0}}},
      {"sneak", "baseC", {}, 0.3f, {{"Sneaking", 1}}, "SneakTree.TreeSn", -1, {{"Sneaking", 0}}},
      {"armed walk", "baseC", {{"Sword", 1}}, 0.5f, {{"Walking", 1}}, "tag:WalkTree", -1, {{"Walking", 0}}},
      {"balance", "baseC", {}, 0.3f, {{"Balancing", 1}}, "Balance", -1, {{"Balancing", 0}}},
      {"climb up", "climb", {}, 0.1f, {{"Climb", 1}}, "ClimbUp.Leap", -1, {{"Climb", 0}}, "tag:Pre"},
      {"climb up short", "climb", {}, 0.1f, {{"ClimbShort", 1}}, "ClimbUpShort.Reach", -1, {{"ClimbShort", 0}}, "tag:Pre"},
      {"climb down", "climb", {}, 0.1f, {{"ClimbDown", 1}}, "ClimbDown.Drop", -1, {{"ClimbDown", 0}}, "tag:Pre"},
      {"climb down short", "climb", {}, 0.1f, {{"ClimbDownShort", 1}}, "ClimbDownShort.Drop", -1, {{"ClimbDownShort", 0}}, "tag:Pre"},
      {"overhang", "climb", {}, 0.1f, {{"Overhang", 1}}, "tag:Oh", -1, {{"Overhang", 0}}},
      {"jump while climbing", "climb", {}, 0.1f, {{"Jump", 1}}, "tag:Jump", -1, {{"Jump", 0}}},
      {"hang right", "climb", {}, 2.6f, {{"HangR", 1}}, "HangRight", -1, {{"HangR", 0}}},
      {"hang left", "climb", {}, 2.6f, {{"HangL", 1}}, "HangLeft", -1, {{"HangL", 0}}},
      {"corner right", "climb", {}, 2.6f, {{"CornerR", 1}}, "Corner.Right", -1, {{"CornerR", 0}}},
      {"corner left", "climb", {}, 2.6f, {{"CornerL", 1}}, "Corner.Left", -1, {{"CornerL", 0}}},
      {"wall climb", "climb", {}, 0.1f, {{"WallClimb", 1}}, "WallClimb", -1, {{"WallClimb", 0}}},
      {"dive", "swim", {}, 0.1f, {{"WaterLevel", 3}}, "Underwater", -1, {{"WaterLevel", 1.6f}}},
      {"wade", "swim", {}, 0.1f, {{"Grounded", 1}}, "Wading", -1, {{"Grounded", 0}}},
      {"land while flying", "fly", {}, 0.1f, {{"Grounded", 1}}, "Landed", -1, {{"Grounded", 0}}},
  };
  // Filled by `what`, so these names must be unique and match the lookups after the loop;
  // operator[] would quietly add an empty path for a name no row has.
  std::map<std::string, std::string> reached_states;
  for (const Request& request : requests) {
    SCOPED_TRACE(request.what);
    World world;
    Animator& animator = MakeCharacter(world, Hero(request.controller));
    Apply(animator, request.setup);
    RunFor(world, request.settle);
    Apply(animator, request.request);
    bool passed = request.passes.empty();
    bool reached = false;
    for (int frame = 0; frame < 240 && !reached; ++frame) {
      world.Step(kFrame);
      const AnimatorStateInfo state = animator.CurrentState(0);
      // Comes before the `continue`, so a state seen only during a transition still counts as
      // passed through.
      if (!request.passes.empty() && Matches(state, request.passes)) passed = true;
      // Acknowledged means three things at once: no transition running, the right state, and a
      // normalised time strictly past `after`.
      if (animator.IsInTransition(0) || !Matches(state, request.acknowledged) || state.NormalizedTime() <= request.after) continue;
      reached = true;
      reached_states[request.what] = state.Path();
      Apply(animator, request.clear);
    }
    // Ends the whole test, later rows included: without the acknowledgement `clear` was not
    // applied, and waiting for the state to be left would say nothing.
    ASSERT_TRUE(reached) << "still in " << animator.CurrentState(0).Path();
    EXPECT_TRUE(passed) << "never saw " << request.passes;
    bool left = false;
    // Leaving is judged more loosely than arriving: a transition may still be running. With a tag,
    // moving to another state with the same tag is not leaving yet.
    for (int frame = 0; frame < 480 && !left; ++frame) {
      world.Step(kFrame);
      left = !Matches(animator.CurrentState(0), request.acknowledged);
    }
    EXPECT_TRUE(left) << "stuck in " << animator.CurrentState(0).Path();
  }
  // The variants of one request play states of their own.
  EXPECT_NE(reached_states["stand up 0"], reached_states["stand up 1"]);
  EXPECT_NE(reached_states["dance 1"], reached_states["dance 2"]);
  EXPECT_NE(reached_states["dance 2"], reached_states["dance 3"]);
  // A set drops duplicates, so a size of 3 means three different states, although the three rows
  // accept the same tag, Shoot.
  EXPECT_EQ(std::set<std::string>({reached_states["bow"], reached_states["rifle"], reached_states["pistol"]}).size(), 3u);
}

// A jump pressed while a one-shot plays takes off at once, so its animation goes with the
// rise instead of playing seconds later on the ground.
TEST(HeroControllerContract, AJumpDuringAOneShotPlaysAtOnce) {
  // Sword and Rifle are written together with Attack1, unlike the rows above that settle for 0.5 s
  // first, so the controller has to get from the draw to the attack by itself.
  const std::vector<std::pair<std::vector<Write>, std::string>> one_shots = {
      {{{"Dance", 1}, {"RandomM", 2}}, "tag:Dance"},
      {{{"Pull", 1}}, "tag:Action"},
      {{{"Attack1", 1}}, "PunchCombo.Punch1"},
      {{{"Evade_L", 1}}, "tag:Evade"},
      {{{"Sword", 1}, {"Attack1", 1}}, "SwordCombo_L.slash1"},
      {{{"Rifle", 1}, {"Attack1", 1}}, "tag:Shoot"},
  };
  for (const auto& [request, playing] : one_shots) {
    SCOPED_TRACE(playing);
    World world;
    Animator& animator = MakeCharacter(world, Hero("baseC"));
    RunFor(world, 0.3f);
    Apply(animator, request);
    int frames = 0;
    // The counter lives outside the loop so the assertion can tell the two ends apart: below 60
    // the one-shot is fully in, at 60 the wait ran out.
    for (; frames < 60 && (animator.IsInTransition(0) || !Matches(animator.CurrentState(0), playing)); ++frames) {
      world.Step(kFrame);
    }
    ASSERT_LT(frames, 60) << "never played";
    // The request is not cleared first: the jump has to win while Dance, Attack1 or the like is
    // still set.
    animator.SetBool("Jump", true);
    RunFor(world, 0.15f);
    EXPECT_TRUE(animator.CurrentState(0).IsTag("Jump")) << animator.CurrentState(0).Path();
  }
}

// The hero starts no ground jump from a state tagged "Jump" or "Land": on the way down the
// ground probe may already reach the floor, and a jump pressed then must not take off.
TEST(HeroControllerContract, EveryStateInTheAirBarsAGroundJump) {
  World world;
  Animator& animator = MakeCharacter(world, Hero("baseC"));
  RunFor(world, 0.3f);
  animator.SetBool("Jump", true);
  // Without this the test could pass with the character staying in its take-off state throughout.
  bool left_the_ground = false;
  for (int frame = 0; frame < 180; ++frame) {
    world.Step(kFrame);
    // Both writes come after the frame's step, so they work from frames 11 and 13 on: the ground
    // is lost first and the jump request is cleared two frames later.
    if (frame == 10) animator.SetBool("Grounded", false);
    if (frame == 12) animator.SetBool("Jump", false);
    const AnimatorStateInfo state = animator.CurrentState(0);
    // The first ten frames belong to the take-off, when the state before the jump may still be
    // current; checks start at frame 10.
    if (frame < 10) continue;
    left_the_ground = left_the_ground || state.IsName("Airborne");
    if (state.IsTag("Fall")) break;
    EXPECT_TRUE(state.IsTag("Jump") || state.IsTag("Land")) << state.Path() << " at frame " << frame;
  }
  EXPECT_TRUE(left_the_ground);
}

TEST(HeroControllerContract, ThePullUpRunsPastItsEndUntilTheHeroLeavesTheClimb) {
  World world;
  Animator& animator = MakeCharacter(world, Hero("climb"));
  RunFor(world, 2.6f);
  animator.SetBool("Top", true);
  // Three seconds after Top is set the state still stands, with no transition running, and its
  // normalised time has gone beyond 1 rather than stopping there. Reaching the end of the clip
  // must not lead out of it; the hero ends it by swapping controllers.
  RunFor(world, 3.0f);
  EXPECT_TRUE(animator.CurrentState(0).IsTag("Top"));
  EXPECT_FALSE(animator.IsInTransition(0));
  EXPECT_GT(animator.CurrentState(0).NormalizedTime(), 1.0f);
  // No step follows the swap, so the new controller must have a current state at once, and that
  // state is tagged MoveTree.
  animator.SetController(Hero("baseC"));
  EXPECT_TRUE(animator.CurrentState(0).IsTag("MoveTree"));
}

}  // namespace
}  // namespace engine::animation_test
