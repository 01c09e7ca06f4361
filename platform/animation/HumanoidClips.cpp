// The clips of the game's humanoid characters: the hero's moves and the household
// actions of the cutscenes and the mom showcase. Angles follow the engine's axes with
// every bone at rest along its parent: on arms and legs x < 0 swings forward, a knee
// bends with x > 0 and an elbow with x < 0; the spine, chest and head bend forward with
// x > 0, turn right with y > 0 and lean left with z > 0; a left arm or leg goes out with
// z < 0, a right one with z > 0.

#include <utility>

#include "platform/animation/AnimationClip.h"

namespace engine {
namespace {

using B = HumanBone;
using Turns = std::vector<BoneTurn>;

// Joins lists of turns end to end into the single list a key holds. Nothing is merged: a bone
// named in two parts ends up in the list twice, in the order of the parts. The second key of
// SneakIdle, for instance, holds the chest at 15 from `sneak_top` and then at 18 from its own
// part. Several keys below vary a shared posture this way, so keep the shared part first and the
// change after it.
Turns Join(std::initializer_list<Turns> parts) {
  Turns all;
  // Elements of an initializer_list are const, so the turns are copied out of each part rather
  // than moved. An empty part adds nothing.
  for (const Turns& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Reflects one key across the character's middle plane and leaves its time alone. The key arrives
// by value, so the caller's own key is untouched and can still be used for the unmirrored half of
// a cycle.
ClipKey MirrorKey(ClipKey key) {
  for (BoneTurn& turn : key.turns) {
    // A bone on the middle line is its own mirror, so the hips, spine, chest and head keep their
    // place and only their angles change. Since left and right swap within the one list, no turn
    // is lost or added.
    turn.bone = BoneInfo(turn.bone).mirror;
    // A reflection keeps a turn about the axis that crosses the middle plane and reverses turns
    // about the two axes lying in it. The walk's left upper arm at {20, 6, -9} becomes a right
    // upper arm at {20, -6, 9}: the same swing back, and still away from the body.
    turn.euler = {turn.euler.x, -turn.euler.y, -turn.euler.z};
  }
  // Only the sideways part of the hips offset changes sign. The walk's {0.012, 0.015, 0} becomes
  // {-0.012, 0.015, 0}, so the body sways to the other side but rises by the same amount in both
  // steps.
  key.hips.x = -key.hips.x;
  return key;
}

// A stride cycle from its first half: the second half is the first seen in a mirror.
std::vector<ClipKey> Cycle(std::vector<ClipKey> half) {
  // A copy, so the loop below can read `half` while `keys` grows. Looping over `keys` itself would
  // break, because push_back may move its storage under the iterator.
  std::vector<ClipKey> keys = half;
  for (const ClipKey& key : half) {
    ClipKey mirrored = MirrorKey(key);
    // Times are fractions of the clip, so half a cycle is 0.5 whatever the length in seconds. Keys
    // at 0 and 0.25 give 0, 0.25, 0.5 and 0.75. The times in `half` must stay below 0.5, or the
    // joined list is no longer in ascending order.
    mirrored.time = key.time + 0.5f;
    keys.push_back(std::move(mirrored));
  }
  // There is no key at 1.0: the pose there is that of time 0, which the repeat of the clip
  // supplies.
  return keys;
}

// `count` beats that alternate between a pose and its mirror (or `b`), then rest.
std::vector<ClipKey> Beats(const ClipKey& a, const ClipKey* b, int count, const ClipKey& end) {
  // The result has `count` + 1 keys. With a count of zero the loop, and the division in it, is
  // skipped and only the resting key remains.
  std::vector<ClipKey> keys;
  for (int i = 0; i < count; ++i) {
    // Even beats take `a`. Odd beats take `b` when the caller gives one and the mirror of `a` when
    // it is null, so one key is enough for a dance that swaps sides.
    ClipKey key = i % 2 == 0 ? a : (b ? *b : MirrorKey(a));
    // Beats are evenly spaced from 0. With 8 beats they fall at 0, 0.125 and so on up to 0.875,
    // which in a clip of 3.2 seconds is one every 0.4 seconds.
    key.time = static_cast<float>(i) / static_cast<float>(count);
    keys.push_back(std::move(key));
  }
  // The resting pose takes the slot after the last beat, so the way back to rest lasts exactly one
  // beat. Its time is set here, and whatever time `end` carried is ignored.
  ClipKey last = end;
  last.time = 1.0f;
  keys.push_back(std::move(last));
  return keys;
}

// Places a shared pose at a time of its own. The named keys carry time 0 and serve as they are for
// the first key of a clip; anywhere later they have to go through here. It returns a copy, so one
// pose can stand in many clips and at several times in the same clip.
ClipKey At(float time, const ClipKey& key) {
  ClipKey copy = key;
  copy.time = time;
  return copy;
}

// Postures shared by several clips.
// Arms hang clear of the hips with soft elbows, the palms turned a little back.
const Turns kRelaxedArms = {{B::LeftUpperArm, {-4, 8, -9}},  {B::RightUpperArm, {-4, -8, 9}},
                            {B::LeftLowerArm, {-16, 0, 0}}, {B::RightLowerArm, {-16, 0, 0}},
                            {B::LeftHand, {-6, 0, 0}},      {B::RightHand, {-6, 0, 0}}};
// Three degrees outward on each side. The two turns are mirror images, so the stance survives
// MirrorKey unchanged.
const Turns kStance = {{B::LeftUpperLeg, {0, 0, -3}}, {B::RightUpperLeg, {0, 0, 3}}};
// The two arms are deliberately not quite alike: the left is raised 35 degrees with the elbow at
// 110, the right 30 with the elbow at 115. A clip that mirrors the guard therefore shifts each arm
// joint by 5 degrees between its halves.
const Turns kGuard = {{B::LeftUpperArm, {-35, 0, -15}}, {B::LeftLowerArm, {-110, 0, 0}}, {B::RightUpperArm, {-30, 0, 15}},
                      {B::RightLowerArm, {-115, 0, 0}}};
// The left leg is forward and the right one back, and along each leg the x angles add up to zero:
// -12 + 20 - 8 on the left and 8 + 22 - 30 on the right. That keeps both soles level, so a change
// to a thigh or knee needs the opposite change at the foot.
const Turns kFightLegs = {{B::LeftUpperLeg, {-12, 0, -6}}, {B::LeftLowerLeg, {20, 0, 0}}, {B::LeftFoot, {-8, 0, 0}},
                          {B::RightUpperLeg, {8, 0, 6}}, {B::RightLowerLeg, {22, 0, 0}}, {B::RightFoot, {-30, 0, 0}}};
// The sword arm is the right one, raised 40 degrees and held out by 20, with the left arm lower
// for balance. SwordIdle and SwordRun start from these turns too, so a change here reaches more
// than the slashes.
const Turns kSwordReady = {{B::RightUpperArm, {-40, 0, 20}}, {B::RightLowerArm, {-60, 0, 0}},
                           {B::LeftUpperArm, {-20, 0, -20}}, {B::LeftLowerArm, {-50, 0, 0}}};
// Arms at 170 rather than 180 degrees, with elbows bent by 10, so the limbs are nearly but not
// fully stretched. The pair is symmetric and carries no hand turns.
const Turns kArmsOverhead = {{B::LeftUpperArm, {-170, 0, -15}}, {B::RightUpperArm, {-170, 0, 15}},
                             {B::LeftLowerArm, {-10, 0, 0}}, {B::RightLowerArm, {-10, 0, 0}}};
// The legs dangle unevenly, 10 degrees forward on the left and 5 on the right, so that a hanging
// body doesn't look stiff. A clip that adds its own thigh turn to this list leaves two entries for
// that bone.
const Turns kHangLegs = {{B::LeftUpperLeg, {-10, 0, 0}}, {B::LeftLowerLeg, {15, 0, 0}}, {B::LeftFoot, {30, 0, 0}},
                         {B::RightUpperLeg, {-5, 0, 0}}, {B::RightLowerLeg, {10, 0, 0}}, {B::RightFoot, {30, 0, 0}}};
// A crouch with flat feet: thighs forward by `thigh` degrees, knees bent twice as much.
Turns Crouch(float thigh) {
  // The x angles along a leg cancel: for a thigh of 50 they are -50, 100 and -50. Only the bend is
  // made here. The hips have to be lowered by the key that uses it, deeper for a larger angle,
  // such as 0.1 for 25 degrees and 0.3 for 60 in Land.
  return {{B::LeftUpperLeg, {-thigh, 0, -4}}, {B::LeftLowerLeg, {2 * thigh, 0, 0}}, {B::LeftFoot, {-thigh, 0, 0}},
          {B::RightUpperLeg, {-thigh, 0, 4}}, {B::RightLowerLeg, {2 * thigh, 0, 0}}, {B::RightFoot, {-thigh, 0, 0}}};
}

// The neutral pose that many one-shot clips begin or end with, so that they can follow each other
// without a jump. It is built from `kRelaxedArms` and `kStance` during static initialisation,
// which runs from top to bottom within a file, so those two must stay above it.
const ClipKey kStand{0, Join({kRelaxedArms, kStance}), {}};
// The hips sit 0.05 lower to go with the bent knees of `kFightLegs`. CombatIdle starts from this
// key, and the punches and kicks start and end on it, so changing it moves both ends of those
// clips together.
const ClipKey kFightReady{0, Join({kGuard, kFightLegs, {{B::Chest, {5, 0, 0}}}}), {0, -0.05f, 0}};
// The fight legs and lowered hips again, but with the chest turned 10 degrees to the right,
// towards the sword arm. Each clip made by `slash` begins and ends here, as does the spin of
// Slash4.
const ClipKey kSwordStance{0, Join({kSwordReady, kFightLegs, {{B::Chest, {5, 10, 0}}}}), {0, -0.05f, 0}};
// The hips offset is zero, so the clip doesn't place the body against a ledge: that has to come
// from the character's own position. Clips that grab, drop or turn a corner end on this key to
// meet HangIdle, which starts on it.
const ClipKey kHang{0, Join({kArmsOverhead, kHangLegs, {{B::Spine, {-5, 0, 0}}}}), {}};

// Appends the clips for standing and moving on the ground. Symmetric strides give only their first
// half and let Cycle mirror the rest, while the idles list their keys in full. The hips offsets
// only bob and sway around the rest position; no clip here carries the character forward.
void Locomotion(std::vector<AnimationClip>& clips) {
  // Breathing over a slow shift of the weight from one foot to the other.
  const Turns breathe_out = {{B::LeftUpperArm, {-3, 8, -8}},  {B::RightUpperArm, {-3, -8, 8}},
                             {B::LeftLowerArm, {-14, 0, 0}}, {B::RightLowerArm, {-14, 0, 0}},
                             {B::LeftHand, {-6, 0, 0}},      {B::RightHand, {-6, 0, 0}}};
  // The last two keys are the first two seen in a mirror, written out by hand, so an edit to one
  // half must be repeated in the other. Hips and chest lean by opposite amounts, 2 and -2 degrees,
  // which keeps the shoulders level while the weight shifts by 0.01 to one side and back.
  clips.emplace_back(
      "Idle", 2.4f, true,
      std::vector<ClipKey>{
          {0, Join({kRelaxedArms, kStance, {{B::Hips, {0, 0, 2}}, {B::Chest, {2, 0, -2}}, {B::Head, {-2, 0, 1}}}}), {0.01f, 0, 0}},
          {0.25f, Join({breathe_out, kStance, {{B::Chest, {3, 0, 0}}, {B::Head, {-1, 3, 0}}}}), {0, -0.008f, 0}},
          {0.5f, Join({kRelaxedArms, kStance, {{B::Hips, {0, 0, -2}}, {B::Chest, {2, 0, 2}}, {B::Head, {-2, 0, -1}}}}), {-0.01f, 0, 0}},
          {0.75f, Join({breathe_out, kStance, {{B::Chest, {3, 0, 0}}, {B::Head, {-1, -3, 0}}}}), {0, -0.008f, 0}},
      });
  // Heel strike and passing; the hips turn with the leading leg and the chest and arms
  // against it, the elbows bend more on the forward swing.
  clips.emplace_back(
      "Walk", 1.0f, true,
      Cycle({{0,
              {{B::LeftUpperLeg, {-26, 0, 0}}, {B::LeftLowerLeg, {6, 0, 0}}, {B::LeftFoot, {-14, 0, 0}},
               {B::RightUpperLeg, {16, 0, 0}}, {B::RightLowerLeg, {18, 0, 0}}, {B::RightFoot, {14, 0, 0}},
               {B::LeftUpperArm, {20, 6, -9}}, {B::RightUpperArm, {-22, -6, 9}}, {B::LeftLowerArm, {-12, 0, 0}},
               {B::RightLowerArm, {-32, 0, 0}}, {B::Spine, {2, -3, 0}}, {B::Chest, {3, -5, 0}}, {B::Head, {-2, 7, 0}},
               {B::Hips, {0, 6, 0}}},
              {0, -0.025f, 0}},
             {0.25f,
              {{B::LeftUpperLeg, {-2, 0, 0}}, {B::LeftLowerLeg, {8, 0, 0}}, {B::LeftFoot, {-4, 0, 0}},
               {B::RightUpperLeg, {-14, 0, 0}}, {B::RightLowerLeg, {55, 0, 0}}, {B::RightFoot, {12, 0, 0}},
               {B::LeftUpperArm, {0, 6, -9}}, {B::RightUpperArm, {-2, -6, 9}}, {B::LeftLowerArm, {-16, 0, 0}},
               {B::RightLowerArm, {-20, 0, 0}}, {B::Spine, {2, 0, 0}}, {B::Chest, {3, 0, 0}}, {B::Hips, {0, 0, -3}}},
              {0.012f, 0.015f, 0}}}));
  // Builds a running cycle from a few numbers: `reach` scales the swing of thighs and arms, `lean`
  // the bend of the upper body, and `bob` the rise and fall of the hips. The hips are at their
  // lowest in the first key and their highest in the passing one. The head turns back by 0.6 of
  // the lean so that the face doesn't follow the chest down.
  auto run = [&](const char* name, float length, float reach, float lean, float bob) {
    clips.emplace_back(
        name, length, true,
        Cycle({{0,
                {{B::LeftUpperLeg, {-reach, 0, 0}}, {B::LeftLowerLeg, {30, 0, 0}}, {B::LeftFoot, {-10, 0, 0}},
                 {B::RightUpperLeg, {reach * 0.55f, 0, 0}}, {B::RightLowerLeg, {60, 0, 0}}, {B::RightFoot, {20, 0, 0}},
                 {B::LeftUpperArm, {reach * 0.8f, 0, -10}}, {B::RightUpperArm, {-reach, 0, 10}},
                 {B::LeftLowerArm, {-80, 0, 0}}, {B::RightLowerArm, {-90, 0, 0}}, {B::Spine, {lean * 0.5f, 0, 0}},
                 {B::Chest, {lean, -10, 0}}, {B::Head, {-lean * 0.6f, 8, 0}}, {B::Hips, {0, 8, 0}}},
                {0, -bob, 0}},
               {0.25f,
                {{B::LeftUpperLeg, {-10, 0, 0}}, {B::LeftLowerLeg, {20, 0, 0}}, {B::RightUpperLeg, {-reach * 0.7f, 0, 0}},
                 {B::RightLowerLeg, {100 + reach * 0.3f, 0, 0}}, {B::RightFoot, {10, 0, 0}},
                 {B::LeftUpperArm, {0, 0, -10}}, {B::RightUpperArm, {-10, 0, 10}}, {B::LeftLowerArm, {-85, 0, 0}},
                 {B::RightLowerArm, {-85, 0, 0}}, {B::Spine, {lean * 0.5f, 0, 0}}, {B::Chest, {lean, 0, 0}},
                 {B::Head, {-lean * 0.6f, 0, 0}}},
                {0, bob, 0}}}));
  };
  // A reach of 45 puts the rear thigh at 24.75 degrees, the rear arm at 36 and the passing knee at
  // 113.5. A lean of 10 gives 5 at the spine and 10 at the chest, and the head takes back 6 of
  // those 15.
  run("Run", 0.7f, 45, 10, 0.04f);
  // A reach of 60 gives 33 degrees for the rear thigh, 48 for the rear arm and 118 for the passing
  // knee. The upper body bends 27 degrees, 9 at the spine and 18 at the chest. The cycle is
  // shorter too, so the steps are both longer and quicker.
  run("Sprint", 0.55f, 60, 18, 0.05f);
  // Spine and chest together bend 35 degrees forward and the head lifts 25 of them again, so the
  // character still looks ahead. SneakIdle and Sneak share this so that the upper body holds still
  // when one gives way to the other.
  const Turns sneak_top = {{B::Spine, {20, 0, 0}}, {B::Chest, {15, 0, 0}}, {B::Head, {-25, 0, 0}},
                           {B::LeftUpperArm, {-30, 0, -15}}, {B::LeftLowerArm, {-70, 0, 0}},
                           {B::RightUpperArm, {-25, 0, 15}}, {B::RightLowerArm, {-75, 0, 0}}};
  // Two keys are enough for a breath: down into the deeper crouch by the middle and back as the
  // clip repeats. The hips drop from 0.28 to 0.3 as the thighs go from 50 to 52 degrees, which
  // keeps the feet near the ground; change the two together.
  clips.emplace_back("SneakIdle", 2.0f, true,
                     std::vector<ClipKey>{{0, Join({sneak_top, Crouch(50)}), {0, -0.28f, 0}},
                                          {0.5f, Join({sneak_top, Crouch(52), {{B::Chest, {18, 0, 0}}}}), {0, -0.3f, 0}}});
  // In the first key the left foot is planted flat, since -70 + 95 - 25 is zero, while the right
  // one pushes off with 20 degrees left over. In the second the right leg passes with its knee at
  // 130. The hips move only between 0.28 and 0.25 below rest, close to the depth of SneakIdle.
  clips.emplace_back(
      "Sneak", 1.2f, true,
      Cycle({{0,
              Join({sneak_top,
                    {{B::LeftUpperLeg, {-70, 0, -5}}, {B::LeftLowerLeg, {95, 0, 0}}, {B::LeftFoot, {-25, 0, 0}},
                     {B::RightUpperLeg, {-20, 0, 5}}, {B::RightLowerLeg, {90, 0, 0}}, {B::RightFoot, {-50, 0, 0}},
                     {B::Hips, {0, 6, 0}}}}),
              {0, -0.28f, 0}},
             {0.25f,
              Join({sneak_top,
                    {{B::LeftUpperLeg, {-45, 0, -5}}, {B::LeftLowerLeg, {95, 0, 0}}, {B::LeftFoot, {-45, 0, 0}},
                     {B::RightUpperLeg, {-60, 0, 5}}, {B::RightLowerLeg, {130, 0, 0}}, {B::RightFoot, {-30, 0, 0}}}}),
              {0, -0.25f, 0}}}));
  // Symmetric, so Cycle's mirror leaves the arms where they are, and in BalanceWalk only the legs
  // and the chest change sides.
  const Turns arms_out = {{B::LeftUpperArm, {0, 0, -85}}, {B::RightUpperArm, {0, 0, 85}},
                          {B::LeftLowerArm, {-5, 0, 0}}, {B::RightLowerArm, {-5, 0, 0}}};
  // The arms tip like a beam: from 85 on both sides to 80 on the left and 90 on the right, while
  // the chest goes from leaning 3 degrees left to 3 degrees right. The second key writes its arms
  // out in full instead of adding to `arms_out`.
  clips.emplace_back("BalanceIdle", 2.0f, true,
                     std::vector<ClipKey>{{0, Join({arms_out, kStance, {{B::Chest, {0, 0, 3}}}}), {}},
                                          {0.5f,
                                           Join({kStance,
                                                 {{B::Chest, {0, 0, -3}},
                                                  {B::LeftUpperArm, {0, 0, -80}},
                                                  {B::RightUpperArm, {0, 0, 90}}}}),
                                           {}}});
  // A short, slow step. The chest leans 3 degrees left at the start, and the mirrored key at 0.5
  // leans it 3 to the right, so the balance shifts over once per step.
  clips.emplace_back(
      "BalanceWalk", 1.6f, true,
      Cycle({{0,
              Join({arms_out,
                    {{B::LeftUpperLeg, {-15, 0, 0}}, {B::LeftLowerLeg, {5, 0, 0}}, {B::RightUpperLeg, {10, 0, 0}},
                     {B::RightLowerLeg, {10, 0, 0}}, {B::Chest, {0, 0, 3}}}}),
              {0, -0.02f, 0}},
             {0.25f, Join({arms_out, {{B::RightUpperLeg, {-8, 0, 0}}, {B::RightLowerLeg, {30, 0, 0}}}}), {0, 0.01f, 0}}}));
  // The inner key is written with time 0 only because the field needs a value; At replaces it with
  // 0.5. The breath bends the chest from 5 to 7 degrees and lowers the hips from 0.05 to 0.07.
  clips.emplace_back("CombatIdle", 1.6f, true,
                     std::vector<ClipKey>{kFightReady,
                                          At(0.5f, {0, Join({kGuard, kFightLegs, {{B::Chest, {7, 0, 0}}}}), {0, -0.07f, 0}})});
  // The thigh and knee angles of the first key are close to those of Run, under a raised guard
  // instead of swinging arms. The running stances in Attacks repeat these leg numbers, so a new
  // stride here has to be copied there if they are to stay alike.
  clips.emplace_back(
      "CombatRun", 0.7f, true,
      Cycle({{0,
              Join({kGuard,
                    {{B::LeftUpperLeg, {-45, 0, 0}}, {B::LeftLowerLeg, {30, 0, 0}}, {B::RightUpperLeg, {25, 0, 0}},
                     {B::RightLowerLeg, {60, 0, 0}}, {B::RightFoot, {20, 0, 0}}, {B::Chest, {12, -6, 0}}}}),
              {0, -0.04f, 0}},
             {0.25f,
              Join({kGuard,
                    {{B::LeftUpperLeg, {-10, 0, 0}}, {B::LeftLowerLeg, {20, 0, 0}}, {B::RightUpperLeg, {-30, 0, 0}},
                     {B::RightLowerLeg, {100, 0, 0}}, {B::Chest, {12, 0, 0}}}}),
              {0, 0.03f, 0}}}));
}

// Appends jumps, falls, landings and the ways over an obstacle. The local key `air` ties the group
// together: Jump and LedgeJump end on it, and Airborne and Fall begin with it, so the character
// can pass from one to another in mid-flight without a jump in pose.
void Air(std::vector<AnimationClip>& clips) {
  // Time 0 lets it open a clip as it is; where it closes one it goes through At. The arms are out
  // by 45 degrees and the knees loosely bent, and the hips offset is zero because the flight
  // itself isn't part of the clip.
  const ClipKey air{0,
                    {{B::LeftUpperLeg, {-25, 0, 0}}, {B::LeftLowerLeg, {40, 0, 0}}, {B::RightUpperLeg, {-10, 0, 0}},
                     {B::RightLowerLeg, {30, 0, 0}}, {B::LeftUpperArm, {-30, 0, -45}}, {B::RightUpperArm, {-35, 0, 45}},
                     {B::LeftLowerArm, {-30, 0, 0}}, {B::RightLowerArm, {-30, 0, 0}}},
                    {}};
  // Four stages: a crouch with the arms swung back, a stretch with the arms thrown up and the toes
  // pointed, the knees drawn in, then `air`. The hips offset of 0.05 at 0.3 is only the stretch of
  // the body; the height of the jump has to come from moving the character.
  clips.emplace_back(
      "Jump", 0.6f, false,
      std::vector<ClipKey>{
          {0,
           Join({Crouch(35),
                 {{B::Spine, {15, 0, 0}}, {B::LeftUpperArm, {30, 0, -10}}, {B::RightUpperArm, {30, 0, 10}}}}),
           {0, -0.12f, 0}},
          {0.3f,
           {{B::LeftFoot, {30, 0, 0}}, {B::RightFoot, {30, 0, 0}}, {B::LeftUpperArm, {-150, 0, -10}},
            {B::RightUpperArm, {-150, 0, 10}}, {B::Spine, {-5, 0, 0}}},
           {0, 0.05f, 0}},
          {0.7f,
           {{B::LeftUpperLeg, {-60, 0, 0}}, {B::LeftLowerLeg, {80, 0, 0}}, {B::RightUpperLeg, {-40, 0, 0}},
            {B::RightLowerLeg, {70, 0, 0}}, {B::LeftUpperArm, {-100, 0, -30}}, {B::RightUpperArm, {-100, 0, 30}},
            {B::LeftLowerArm, {-30, 0, 0}}, {B::RightLowerArm, {-30, 0, 0}}},
           {}},
          At(1.0f, air),
      });
  // Starts on `air` and, by the middle, has traded the legs' positions and tipped the arms, with
  // the left going out to 50 degrees and the right in to 40. This keeps a long flight from looking
  // frozen.
  clips.emplace_back("Airborne", 0.8f, true,
                     std::vector<ClipKey>{air,
                                          {0.5f,
                                           {{B::LeftUpperLeg, {-15, 0, 0}}, {B::LeftLowerLeg, {30, 0, 0}},
                                            {B::RightUpperLeg, {-25, 0, 0}}, {B::RightLowerLeg, {45, 0, 0}},
                                            {B::LeftUpperArm, {-40, 0, -50}}, {B::RightUpperArm, {-30, 0, 40}},
                                            {B::LeftLowerArm, {-30, 0, 0}}, {B::RightLowerArm, {-30, 0, 0}}},
                                           {}}});
  // Plays once and ends in a wide, arched pose at 1.0 instead of returning to `air`. The arms move
  // by different amounts in each key, the left going -120, -100, -130 and the right -100, -130,
  // -120, so that they flail out of step.
  clips.emplace_back(
      "Fall", 1.5f, false,
      std::vector<ClipKey>{
          air,
          {0.3f,
           {{B::LeftUpperArm, {-120, 0, -60}}, {B::RightUpperArm, {-100, 0, 70}}, {B::LeftLowerArm, {-40, 0, 0}},
            {B::RightLowerArm, {-20, 0, 0}}, {B::LeftUpperLeg, {-40, 0, 0}}, {B::LeftLowerLeg, {60, 0, 0}},
            {B::RightUpperLeg, {10, 0, 0}}, {B::RightLowerLeg, {40, 0, 0}}, {B::Spine, {-15, 0, 0}},
            {B::Head, {-20, 0, 0}}},
           {}},
          {0.6f,
           {{B::LeftUpperArm, {-100, 0, -80}}, {B::RightUpperArm, {-130, 0, 50}}, {B::LeftLowerLeg, {30, 0, 0}},
            {B::RightUpperLeg, {-45, 0, 0}}, {B::RightLowerLeg, {70, 0, 0}}, {B::Spine, {-15, 0, 0}},
            {B::Head, {-20, 0, 0}}},
           {}},
          {1.0f,
           {{B::LeftUpperArm, {-130, 0, -70}}, {B::RightUpperArm, {-120, 0, 70}}, {B::LeftUpperLeg, {-20, 0, -20}},
            {B::RightUpperLeg, {-20, 0, 20}}, {B::LeftLowerLeg, {50, 0, 0}}, {B::RightLowerLeg, {50, 0, 0}},
            {B::Spine, {-20, 0, 0}}, {B::Head, {-25, 0, 0}}},
           {}},
      });
  // The first key is already the deepest point, with the hips 0.3 down, since the impact has
  // happened when the clip starts. The knees then open from the 60-degree crouch to the 25-degree
  // one by the middle, and the clip ends standing.
  clips.emplace_back(
      "Land", 0.5f, false,
      std::vector<ClipKey>{
          {0,
           Join({Crouch(60),
                 {{B::Spine, {25, 0, 0}}, {B::Chest, {10, 0, 0}}, {B::LeftUpperArm, {-40, 0, -25}},
                  {B::RightUpperArm, {-40, 0, 25}}, {B::LeftLowerArm, {-30, 0, 0}}, {B::RightLowerArm, {-30, 0, 0}}}}),
           {0, -0.3f, 0}},
          {0.5f, Join({Crouch(25), kRelaxedArms, {{B::Spine, {10, 0, 0}}}}), {0, -0.1f, 0}},
          At(1.0f, kStand),
      });
  // A front flip: the hips turn a whole circle in quarters.
  const Turns tuck = {{B::LeftUpperLeg, {-90, 0, 0}}, {B::LeftLowerLeg, {120, 0, 0}}, {B::RightUpperLeg, {-90, 0, 0}},
                      {B::RightLowerLeg, {120, 0, 0}}, {B::LeftUpperArm, {-60, 0, -20}}, {B::RightUpperArm, {-60, 0, 20}},
                      {B::LeftLowerArm, {-100, 0, 0}}, {B::RightLowerArm, {-100, 0, 0}}};
  // The turns are 0, 90, 180 and 270 degrees at 0, 0.25, 0.5 and 0.75. Quarters are needed because
  // a blend along the shorter arc, as BlendRotation does, can't tell a whole circle from no turn
  // at all. Steps well below 180 degrees keep the flip going one way.
  std::vector<ClipKey> flip;
  for (int quarter = 0; quarter < 4; ++quarter) {
    flip.push_back({quarter * 0.25f, Join({tuck, {{B::Hips, {quarter * 90.0f, 0, 0}}}}), {}});
  }
  // No turn of the hips is listed here: a full 360 degrees is the same orientation as none. From
  // 270 the shorter way to it is another 90 forward, which completes the circle.
  flip.push_back(At(1.0f, air));
  clips.emplace_back("LedgeJump", 0.9f, false, flip);
  clips.emplace_back(
      "Vault", 0.9f, false,
      std::vector<ClipKey>{
          kStand,
          {0.3f,
           {{B::Spine, {40, 0, 0}}, {B::LeftUpperArm, {-70, 0, -10}}, {B::RightUpperArm, {-70, 0, 10}},
            {B::LeftUpperLeg, {-80, 0, -10}}, {B::LeftLowerLeg, {100, 0, 0}}, {B::RightUpperLeg, {-80, 0, 10}},
            {B::RightLowerLeg, {100, 0, 0}}},
           {0, 0.25f, 0}},
          {0.6f,
           {{B::Spine, {10, 0, 0}}, {B::LeftUpperArm, {20, 0, -10}}, {B::RightUpperArm, {20, 0, 10}},
            {B::LeftUpperLeg, {-90, 0, 0}}, {B::LeftLowerLeg, {20, 0, 0}}, {B::RightUpperLeg, {-90, 0, 0}},
            {B::RightLowerLeg, {20, 0, 0}}},
           {0, 0.2f, 0}},
          {1.0f, Join({Crouch(30), kRelaxedArms}), {0, -0.12f, 0}},
      });
  // The hips roll 40 degrees to the right and rise by 0.3 while both legs swing to the left, at 30
  // degrees about z. The left arm is nearly straight and the right one is held out at 60. There is
  // no mirrored twin of this clip.
  clips.emplace_back(
      "VaultSide", 0.9f, false,
      std::vector<ClipKey>{
          kStand,
          {0.4f,
           {{B::Hips, {0, 0, -40}}, {B::LeftUpperArm, {-60, 0, -20}}, {B::LeftLowerArm, {-5, 0, 0}},
            {B::RightUpperArm, {-20, 0, 60}}, {B::LeftUpperLeg, {-70, 0, 30}}, {B::RightUpperLeg, {-70, 0, 30}},
            {B::LeftLowerLeg, {10, 0, 0}}, {B::RightLowerLeg, {10, 0, 0}}},
           {0, 0.3f, 0}},
          {1.0f, Join({Crouch(25), kRelaxedArms}), {0, -0.1f, 0}},
      });
  // The same angles as `roll` in Evades, kept as a separate copy. Change both if the two tucks are
  // to go on looking alike.
  const Turns dive_tuck = {{B::LeftUpperLeg, {-110, 0, 0}}, {B::LeftLowerLeg, {130, 0, 0}}, {B::RightUpperLeg, {-110, 0, 0}},
                           {B::RightLowerLeg, {130, 0, 0}}, {B::LeftUpperArm, {-90, 0, -10}}, {B::RightUpperArm, {-90, 0, 10}},
                           {B::LeftLowerArm, {-60, 0, 0}}, {B::RightLowerArm, {-60, 0, 0}}, {B::Head, {40, 0, 0}}};
  // The hips turn 80, 180 and 270 degrees and finish with no turn listed, which is the full
  // circle. No step is larger than 100 degrees, so the shorter arc between keys keeps going
  // forward. The hips rise by 0.2 for the dive and sink to more than 0.5 below rest for the roll.
  clips.emplace_back(
      "VaultDive", 1.0f, false,
      std::vector<ClipKey>{
          kStand,
          {0.3f, {{B::Hips, {80, 0, 0}}, {B::LeftUpperArm, {-170, 0, -5}}, {B::RightUpperArm, {-170, 0, 5}}}, {0, 0.2f, 0}},
          {0.55f, Join({dive_tuck, {{B::Hips, {180, 0, 0}}}}), {0, -0.5f, 0}},
          {0.8f, Join({dive_tuck, {{B::Hips, {270, 0, 0}}}}), {0, -0.55f, 0}},
          {1.0f, Join({Crouch(40), kRelaxedArms}), {0, -0.2f, 0}},
      });
  // The hips offset climbs through 0.3 and 0.8 to 0.9 and is back at zero with `kStand` at the
  // end, so the clip itself lifts the body and sets it down again. That last drop takes a quarter
  // of the clip, 0.3 seconds.
  clips.emplace_back(
      "ClimbOver", 1.2f, false,
      std::vector<ClipKey>{
          kStand,
          {0.25f,
           {{B::LeftUpperArm, {-160, 0, -10}}, {B::RightUpperArm, {-160, 0, 10}}, {B::LeftUpperLeg, {-40, 0, 0}},
            {B::LeftLowerLeg, {60, 0, 0}}},
           {0, 0.3f, 0}},
          {0.5f,
           {{B::LeftUpperArm, {-120, 0, -10}}, {B::RightUpperArm, {-120, 0, 10}}, {B::LeftLowerArm, {-120, 0, 0}},
            {B::RightLowerArm, {-120, 0, 0}}, {B::Spine, {30, 0, 0}}, {B::LeftUpperLeg, {-90, 0, 0}},
            {B::LeftLowerLeg, {110, 0, 0}}, {B::RightUpperLeg, {-30, 0, 0}}, {B::RightLowerLeg, {40, 0, 0}}},
           {0, 0.8f, 0}},
          {0.75f,
           {{B::LeftUpperArm, {-60, 0, -10}}, {B::RightUpperArm, {-60, 0, 10}}, {B::Spine, {45, 0, 0}},
            {B::RightUpperLeg, {-100, 0, 20}}, {B::RightLowerLeg, {90, 0, 0}}},
           {0, 0.9f, 0}},
          At(1.0f, kStand),
      });
}

// Appends the dances, the uses of the hands on things, and getting up from the ground. These play
// once and finish in `kStand`, so whatever plays next can count on that pose.
void Actions(std::vector<AnimationClip>& clips) {
  // Lopsided on purpose: the left arm is up, the right one out to the side, and only the left knee
  // is bent. Beats mirrors it on every second beat, and a symmetric key would give no movement
  // there.
  const ClipKey wave_arms{0,
                          Join({{{B::LeftUpperArm, {-160, 0, -20}}, {B::RightUpperArm, {-20, 0, 60}},
                                 {B::RightLowerArm, {-40, 0, 0}}, {B::Chest, {0, 0, 8}}},
                                {{B::LeftUpperLeg, {-10, 0, -5}}, {B::LeftLowerLeg, {20, 0, 0}}}}),
                          {0, -0.05f, 0}};
  clips.emplace_back("Dance1", 3.2f, false, Beats(wave_arms, nullptr, 8, kStand));
  // Hips and chest twist against each other, 20 degrees right and 30 left, which leaves the
  // shoulders turned 10 to the left. The mirrored beat reverses both, so the twist changes
  // direction every 0.4 seconds.
  const ClipKey sway{0,
                     {{B::Hips, {0, 20, 0}}, {B::Chest, {0, -30, 0}}, {B::LeftUpperArm, {-60, 0, -40}},
                      {B::LeftLowerArm, {-90, 0, 0}}, {B::RightUpperArm, {-20, 0, 40}}, {B::RightLowerArm, {-100, 0, 0}},
                      {B::LeftUpperLeg, {-20, 0, 0}}, {B::LeftLowerLeg, {40, 0, 0}}},
                     {0, -0.06f, 0}};
  clips.emplace_back("Dance2", 3.2f, false, Beats(sway, nullptr, 8, kStand));
  // Used together with `point_down` instead of a mirror, because the right arm does the pointing
  // on every beat. The hips tilt 8 degrees one way here and 8 the other way there, and each key
  // puts out the leg on its own side.
  const ClipKey point_up{0,
                         {{B::RightUpperArm, {-150, 0, 30}}, {B::LeftUpperArm, {20, 0, -20}}, {B::LeftLowerArm, {-90, 0, 0}},
                          {B::Hips, {0, 0, -8}}, {B::RightUpperLeg, {-5, 0, 15}}},
                         {}};
  const ClipKey point_down{0,
                           {{B::RightUpperArm, {-20, 0, -30}}, {B::LeftUpperArm, {20, 0, -20}},
                            {B::LeftLowerArm, {-90, 0, 0}}, {B::Hips, {0, 0, 8}}, {B::LeftUpperLeg, {-5, 0, -15}}},
                           {0, -0.04f, 0}};
  clips.emplace_back("Dance3", 3.2f, false, Beats(point_up, &point_down, 8, kStand));
  // The x angles of each leg cancel, -30 + 50 - 20, so the soles stay level while the lever is
  // pulled down. The key that uses this lowers the hips by 0.15 to match.
  const Turns bent_knees = {{B::LeftUpperLeg, {-30, 0, 0}}, {B::LeftLowerLeg, {50, 0, 0}}, {B::LeftFoot, {-20, 0, 0}},
                            {B::RightUpperLeg, {-30, 0, 0}}, {B::RightLowerLeg, {50, 0, 0}}, {B::RightFoot, {-20, 0, 0}}};
  // Both hands reach up first, at 120 and 110 degrees. Then the knees bend, the arms come down to
  // 40 and the spine leans in by 25, so the weight of the body appears to do the pulling. The way
  // down takes 0.35 of the clip and the return to standing the last 0.4.
  clips.emplace_back(
      "PullLever", 1.2f, false,
      std::vector<ClipKey>{kStand,
                           {0.25f,
                            {{B::RightUpperArm, {-120, 0, 5}}, {B::LeftUpperArm, {-110, 0, -5}},
                             {B::RightLowerArm, {-20, 0, 0}}, {B::LeftLowerArm, {-20, 0, 0}}},
                            {}},
                           {0.6f,
                            Join({bent_knees,
                                  {{B::RightUpperArm, {-40, 0, 5}}, {B::LeftUpperArm, {-40, 0, -5}},
                                   {B::RightLowerArm, {-60, 0, 0}}, {B::LeftLowerArm, {-60, 0, 0}}, {B::Spine, {25, 0, 0}}}}),
                            {0, -0.15f, 0}},
                           At(1.0f, kStand)});
  const ClipKey press{0, Join({kStance, {{B::RightUpperArm, {-85, 0, 5}}, {B::RightLowerArm, {-5, 0, 0}}, {B::Chest, {5, -10, 0}}}}), {}};
  // The same pose at 0.4 and 0.55 holds the finger on the button for 0.15 of the clip, about 0.14
  // seconds. With one key the arm would touch and leave in the same instant.
  clips.emplace_back("PushButton", 0.9f, false, std::vector<ClipKey>{kStand, At(0.4f, press), At(0.55f, press), At(1.0f, kStand)});
  // The chest turns 25 degrees to the right for the wind-up and 25 to the left for the release, a
  // swing of 50 degrees in a fifth of a second. At the same time the elbow opens from 80 to 5. The
  // key at 0.8 lets the arm follow through across the body before standing.
  clips.emplace_back(
      "Throw", 1.0f, false,
      std::vector<ClipKey>{kStand,
                           {0.35f,
                            {{B::RightUpperArm, {-150, 0, 40}}, {B::RightLowerArm, {-80, 0, 0}}, {B::Chest, {-10, 25, 0}},
                             {B::LeftUpperArm, {-60, 0, -10}}, {B::LeftUpperLeg, {-25, 0, 0}}, {B::LeftLowerLeg, {15, 0, 0}}},
                            {}},
                           {0.55f,
                            {{B::RightUpperArm, {-80, 0, 10}}, {B::RightLowerArm, {-5, 0, 0}}, {B::Chest, {20, -25, 0}},
                             {B::LeftUpperArm, {20, 0, -20}}, {B::LeftUpperLeg, {-25, 0, 0}}},
                            {}},
                           {0.8f, {{B::RightUpperArm, {-10, 0, -20}}, {B::Chest, {25, -30, 0}}}, {}},
                           At(1.0f, kStand)});
  // Getting up from lying on the back (face up) and from lying face down.
  clips.emplace_back(
      "StandUpFromBack", 2.2f, false,
      std::vector<ClipKey>{
          {0, {{B::Hips, {-90, 0, 0}}, {B::LeftUpperArm, {0, 0, -10}}, {B::RightUpperArm, {0, 0, 10}}}, {0, -0.88f, 0}},
          {0.3f,
           {{B::Hips, {-10, 0, 0}}, {B::LeftUpperLeg, {-80, 0, 0}}, {B::LeftLowerLeg, {5, 0, 0}},
            {B::RightUpperLeg, {-80, 0, 0}}, {B::RightLowerLeg, {5, 0, 0}}, {B::Spine, {25, 0, 0}},
            {B::Chest, {10, 0, 0}}, {B::LeftUpperArm, {40, 0, -25}}, {B::RightUpperArm, {40, 0, 25}}},
           {0, -0.85f, 0}},
          {0.55f,
           {{B::Hips, {20, 0, 0}}, {B::LeftUpperLeg, {-120, 0, -5}}, {B::LeftLowerLeg, {140, 0, 0}},
            {B::RightUpperLeg, {-120, 0, 5}}, {B::RightLowerLeg, {140, 0, 0}}, {B::Spine, {30, 0, 0}},
            {B::LeftUpperArm, {-60, 0, -10}}, {B::RightUpperArm, {-60, 0, 10}}, {B::LeftLowerArm, {-30, 0, 0}},
            {B::RightLowerArm, {-30, 0, 0}}},
           {0, -0.55f, 0}},
          {0.8f, Join({Crouch(50), {{B::Hips, {10, 0, 0}}, {B::Spine, {15, 0, 0}}}}), {0, -0.2f, 0}},
          At(1.0f, kStand),
      });
  // The turn of the hips goes from 90 degrees to 80 and then 20 as the body rises onto one knee.
  // At 0.55 the left shin lies nearly level behind, since 20 - 10 + 100 is 110 degrees, while the
  // right one is close to upright at 20 - 100 + 100. The hips rise from 0.85 below rest to 0.5 by
  // then, and the right leg carries the rest.
  clips.emplace_back(
      "StandUpFromFront", 2.2f, false,
      std::vector<ClipKey>{
          {0,
           {{B::Hips, {90, 0, 0}}, {B::LeftUpperArm, {-160, 0, -20}}, {B::RightUpperArm, {-160, 0, 20}},
            {B::LeftLowerArm, {-60, 0, 0}}, {B::RightLowerArm, {-60, 0, 0}}},
           {0, -0.85f, 0}},
          {0.3f,
           {{B::Hips, {80, 0, 0}}, {B::LeftUpperArm, {-80, 0, -10}}, {B::RightUpperArm, {-80, 0, 10}},
            {B::LeftLowerArm, {-10, 0, 0}}, {B::RightLowerArm, {-10, 0, 0}}, {B::Head, {-30, 0, 0}}},
           {0, -0.75f, 0}},
          {0.55f,
           {{B::Hips, {20, 0, 0}}, {B::LeftUpperLeg, {-10, 0, 0}}, {B::LeftLowerLeg, {100, 0, 0}},
            {B::LeftFoot, {30, 0, 0}}, {B::RightUpperLeg, {-100, 0, 0}}, {B::RightLowerLeg, {100, 0, 0}},
            {B::RightFoot, {-10, 0, 0}}, {B::Spine, {20, 0, 0}}, {B::LeftUpperArm, {-40, 0, -5}},
            {B::RightUpperArm, {-50, 0, 5}}},
           {0, -0.5f, 0}},
          {0.8f,
           {{B::LeftUpperLeg, {-20, 0, 0}}, {B::LeftLowerLeg, {40, 0, 0}}, {B::RightUpperLeg, {-60, 0, 0}},
            {B::RightLowerLeg, {80, 0, 0}}, {B::Spine, {15, 0, 0}}},
           {0, -0.2f, 0}},
          At(1.0f, kStand),
      });
}

// Appends the dodges. The roll is split in two, EvadeRollForward ending low and EvadeRecover
// standing up from there, while the back and side dodges return to standing by themselves. The
// offsets only shape the body, so the distance covered has to come from moving the character.
void Evades(std::vector<AnimationClip>& clips) {
  const Turns roll = {{B::LeftUpperLeg, {-110, 0, 0}}, {B::LeftLowerLeg, {130, 0, 0}}, {B::RightUpperLeg, {-110, 0, 0}},
                      {B::RightLowerLeg, {130, 0, 0}}, {B::LeftUpperArm, {-90, 0, -10}}, {B::RightUpperArm, {-90, 0, 10}},
                      {B::LeftLowerArm, {-60, 0, 0}}, {B::RightLowerArm, {-60, 0, 0}}, {B::Head, {40, 0, 0}}};
  // Shared by the end of EvadeRollForward and the start of EvadeRecover. Both pair it with a hips
  // offset of -0.35; keep the two offsets equal or the body hops where the clips meet.
  const Turns crouched = Join({Crouch(60), {{B::Spine, {30, 0, 0}}}});
  // The first key adds a spine turn of 40 degrees after the 30 already in `crouched`, so the body
  // curls further as it goes into the roll.
  std::vector<ClipKey> forward{{0, Join({crouched, {{B::Spine, {40, 0, 0}}}}), {0, -0.3f, 0}}};
  for (int quarter = 1; quarter < 4; ++quarter) {
    // The hips turn 90, 180 and 270 degrees at 0.25, 0.5 and 0.75, each a step the shorter arc can
    // follow forward. They are lowest, 0.7 below rest, in the upside-down middle of the roll and
    // 0.58 below on either side of it.
    forward.push_back({quarter * 0.25f, Join({roll, {{B::Hips, {quarter * 90.0f, 0, 0}}}}), {0, quarter == 2 ? -0.7f : -0.58f, 0}});
  }
  // The crouch lists no hips turn, which is where a full circle ends, so the last quarter runs on
  // from 270 degrees.
  forward.push_back({1.0f, crouched, {0, -0.35f, 0}});
  clips.emplace_back("EvadeRollForward", 0.7f, false, forward);
  // Starts on the last pose of the roll and only has to stand up from it. Being a clip of its own,
  // it can be left out when the character goes from the roll straight into another move.
  clips.emplace_back("EvadeRecover", 0.35f, false, std::vector<ClipKey>{{0, crouched, {0, -0.35f, 0}}, At(1.0f, kStand)});
  clips.emplace_back(
      "EvadeBack", 0.6f, false,
      std::vector<ClipKey>{kStand,
                           {0.3f,
                            {{B::Spine, {-10, 0, 0}}, {B::LeftUpperLeg, {-30, 0, 0}}, {B::LeftLowerLeg, {40, 0, 0}},
                             {B::RightUpperLeg, {-20, 0, 0}}, {B::RightLowerLeg, {50, 0, 0}},
                             {B::LeftUpperArm, {-50, 0, -20}}, {B::RightUpperArm, {-50, 0, 20}}},
                            {0, -0.05f, 0}},
                           {0.7f, Join({Crouch(30), {{B::Spine, {10, 0, 0}}}}), {0, -0.15f, 0}},
                           At(1.0f, kStand)});
  // Built as a local object, not directly in the list, because it is needed again for the mirrored
  // twin. A reference to the element inside `clips` could dangle once the next push_back moves the
  // storage.
  const AnimationClip left(
      "EvadeLeft", 0.55f, false,
      std::vector<ClipKey>{kStand,
                           {0.35f,
                            {{B::LeftUpperLeg, {0, 0, -25}}, {B::RightUpperLeg, {0, 0, 15}}, {B::LeftLowerLeg, {20, 0, 0}},
                             {B::RightLowerLeg, {10, 0, 0}}, {B::Chest, {0, 0, 10}}, {B::LeftUpperArm, {0, 0, -40}},
                             {B::RightUpperArm, {-30, 0, 30}}},
                            {-0.1f, -0.1f, 0}},
                           {0.7f, Join({Crouch(25), {{B::Chest, {0, 0, 5}}}}), {0, -0.1f, 0}},
                           At(1.0f, kStand)});
  clips.push_back(left);
  // The right dodge has no keys of its own: any change to the left one carries over to it,
  // including the sideways shift of the hips by 0.1.
  clips.push_back(left.Mirrored("EvadeRight"));
}

// Appends the attacks and the weapon stances. The helpers `strike` and `slash` return each blow to
// the pose it started from, so blows can be chained or dropped back into a fighting idle. Attacks
// with more stages, such as Kick1 and the spin of Slash4, list their keys themselves.
void Attacks(std::vector<AnimationClip>& clips) {
  // Three keys: the start pose, the hit at `at`, and the start pose again at 1.0. `start` has to
  // carry time 0, since it is used unchanged for the first key, while the time inside `hit` is
  // overwritten.
  auto strike = [&](const char* name, float length, const ClipKey& start, ClipKey hit, float at) {
    clips.emplace_back(name, length, false, std::vector<ClipKey>{start, At(at, std::move(hit)), At(1.0f, start)});
  };
  // A left-handed blow: the arm rises to 85 degrees with the elbow almost straight, and the chest
  // turns 20 to the right, which brings the left shoulder forward. The right arm keeps the angles
  // it has in `kGuard`. The hit falls at 0.4 of 0.6 seconds, 0.24 seconds in.
  strike("Punch1", 0.6f, kFightReady,
         {0, Join({kFightLegs, {{B::LeftUpperArm, {-85, 0, -5}}, {B::LeftLowerArm, {-5, 0, 0}}, {B::Chest, {0, 20, 0}},
                                {B::RightUpperArm, {-35, 0, 15}}, {B::RightLowerArm, {-115, 0, 0}}}}),
          {0, -0.05f, 0}},
         0.4f);
  // The right arm this time, so the chest turns left, by 30 degrees, to carry the right shoulder
  // forward. The turn is wider than in Punch1 because the fighting stance holds this side back.
  strike("Punch2", 0.7f, kFightReady,
         {0, Join({kFightLegs, {{B::RightUpperArm, {-85, 0, 5}}, {B::RightLowerArm, {-5, 0, 0}}, {B::Chest, {5, -30, 0}},
                                {B::LeftUpperArm, {-35, 0, -15}}, {B::LeftLowerArm, {-110, 0, 0}}}}),
          {0, -0.05f, 0}},
         0.4f);
  // Four keys instead of `strike`'s three: after the leg is straight at 0.45, the knee folds to 90
  // degrees at 0.7 before the foot goes down. Without that key the leg would swing back to the
  // ground stretched out.
  clips.emplace_back(
      "Kick1", 0.7f, false,
      std::vector<ClipKey>{kFightReady,
                           {0.45f,
                            Join({kGuard, {{B::RightUpperLeg, {-85, 0, 0}}, {B::RightLowerLeg, {10, 0, 0}},
                                           {B::RightFoot, {-20, 0, 0}}, {B::LeftLowerLeg, {10, 0, 0}}, {B::Spine, {-10, 0, 0}}}}),
                            {}},
                           {0.7f, Join({kGuard, {{B::RightUpperLeg, {-60, 0, 0}}, {B::RightLowerLeg, {90, 0, 0}}}}), {}},
                           At(1.0f, kFightReady)});
  // The hips turn 60 degrees to the left and the left leg goes up and out by 80 and 60, while the
  // spine leans 20 degrees to the right as a counterweight.
  strike("Kick2", 0.8f, kFightReady,
         {0, Join({kGuard, {{B::Hips, {0, -60, 0}}, {B::LeftUpperLeg, {-80, 0, -60}}, {B::LeftLowerLeg, {20, 0, 0}},
                            {B::Spine, {0, 0, -20}}}}),
          {}},
         0.5f);
  // Four keys: the sword stance, the wind-up at 0.3, the end of the cut at 0.6 and the stance
  // again. The blade's path is the way between the two middle keys, so it takes 0.3 of the length,
  // 0.18 seconds for a clip of 0.6. The times written in `wind` and `cut` are overwritten.
  auto slash = [&](const char* name, float length, ClipKey wind, ClipKey cut) {
    clips.emplace_back(name, length, false,
                       std::vector<ClipKey>{kSwordStance, At(0.3f, std::move(wind)), At(0.6f, std::move(cut)), At(1.0f, kSwordStance)});
  };
  // From high on the right to across the body on the left: the arm's z goes from 70 to -30 while
  // the chest turns from 30 right to 30 left and adds its 60 degrees to the sweep.
  slash("Slash1", 0.6f,
        {0, Join({kFightLegs, {{B::RightUpperArm, {-130, 0, 70}}, {B::RightLowerArm, {-40, 0, 0}}, {B::Chest, {0, 30, 0}}}}), {}},
        {0, Join({kFightLegs, {{B::RightUpperArm, {-70, 0, -30}}, {B::RightLowerArm, {-10, 0, 0}}, {B::Chest, {5, -30, 0}}}}), {}});
  // The way back, with the arm from -40 to 60 and the chest from left to right. It winds up on the
  // side where Slash1 finishes its cut.
  slash("Slash2", 0.6f,
        {0, Join({kFightLegs, {{B::RightUpperArm, {-90, 0, -40}}, {B::RightLowerArm, {-80, 0, 0}}, {B::Chest, {0, -30, 0}}}}), {}},
        {0, Join({kFightLegs, {{B::RightUpperArm, {-80, 0, 60}}, {B::RightLowerArm, {-5, 0, 0}}, {B::Chest, {5, 30, 0}}}}), {}});
  // A two-handed blow from overhead, with both arms going from about 170 degrees down to 50 and
  // the spine from 10 back to 35 forward. The front knee bends to 60 in the cut, hence the drop of
  // the hips by 0.2.
  slash("Slash2_5", 0.8f,
        {0,
         {{B::RightUpperArm, {-170, 0, 10}}, {B::LeftUpperArm, {-160, 0, -10}}, {B::RightLowerArm, {-40, 0, 0}},
          {B::LeftLowerArm, {-40, 0, 0}}, {B::Spine, {-10, 0, 0}}},
         {}},
        {0,
         {{B::RightUpperArm, {-50, 0, 0}}, {B::LeftUpperArm, {-50, 0, 0}}, {B::RightLowerArm, {-5, 0, 0}},
          {B::LeftLowerArm, {-5, 0, 0}}, {B::Spine, {35, 0, 0}}, {B::LeftUpperLeg, {-50, 0, 0}},
          {B::LeftLowerLeg, {60, 0, 0}}, {B::RightUpperLeg, {20, 0, 0}}, {B::RightLowerLeg, {20, 0, 0}}},
         {0, -0.2f, 0}});
  // A rising cut: the arm goes from 20 degrees, low and across the body, to 160 and out to the
  // right. The hips start 0.1 down and come back up with the blade.
  slash("Slash3", 0.6f,
        {0, Join({kFightLegs, {{B::RightUpperArm, {-20, 0, -20}}, {B::RightLowerArm, {-30, 0, 0}}, {B::Chest, {10, -25, 0}}}}),
         {0, -0.1f, 0}},
        {0, Join({kFightLegs, {{B::RightUpperArm, {-160, 0, 40}}, {B::RightLowerArm, {-5, 0, 0}}, {B::Chest, {-10, 20, 0}}}}), {}});
  std::vector<ClipKey> spin{kSwordStance};
  // Here the quarters run from 1 to 4, so the turns are 90, 180, 270 and 360 degrees at 0.2, 0.4,
  // 0.6 and 0.8. The character faces front again at 0.8, and the last fifth only settles into the
  // stance. As in a flip, quarter steps keep the shorter arc turning the same way.
  for (int quarter = 1; quarter <= 4; ++quarter) {
    spin.push_back({quarter * 0.2f,
                    {{B::Hips, {0, quarter * 90.0f, 0}}, {B::RightUpperArm, {-90, 0, 90}}, {B::RightLowerArm, {0, 0, 0}},
                     {B::LeftUpperArm, {-20, 0, -40}}},
                    {0, -0.08f, 0}});
  }
  spin.push_back(At(1.0f, kSwordStance));
  clips.emplace_back("Slash4", 0.7f, false, spin);
  // The elbow is folded to 120 degrees in the wind-up and straight in the cut, while the upper arm
  // rises from 60 to 90. The sword is driven forward more than swung, with a step onto the bent
  // left leg.
  slash("Slash5", 0.9f,
        {0, Join({kFightLegs, {{B::RightUpperArm, {-60, 0, 30}}, {B::RightLowerArm, {-120, 0, 0}}, {B::Chest, {0, 30, 0}}}}), {}},
        {0,
         {{B::RightUpperArm, {-90, 0, 0}}, {B::RightLowerArm, {0, 0, 0}}, {B::Chest, {15, -20, 0}},
          {B::LeftUpperLeg, {-50, 0, 0}}, {B::LeftLowerLeg, {60, 0, 0}}, {B::RightUpperLeg, {25, 0, 0}}},
         {0, -0.15f, 0}});
  // Chest and head turn by opposite amounts, 40 right and 40 left, so the body stands side-on
  // while the face stays on the target. The left arm is straight out and the right elbow bent to
  // 120.
  const ClipKey draw{0,
                     Join({kFightLegs,
                           {{B::LeftUpperArm, {-90, 0, -5}}, {B::LeftLowerArm, {0, 0, 0}}, {B::RightUpperArm, {-90, 0, 40}},
                            {B::RightLowerArm, {-120, 0, 0}}, {B::Chest, {0, 40, 0}}, {B::Head, {0, -40, 0}}}}),
                     {}};
  ClipKey loose = draw;
  // The two turns are appended after the ones copied from `draw`, so the list now holds two
  // entries each for the right forearm and upper arm, the released position last.
  loose.turns.push_back({B::RightLowerArm, {-90, 0, 0}});
  loose.turns.push_back({B::RightUpperArm, {-80, 0, 60}});
  // The draw is held from 0 to 0.6 and released by 0.8. That leaves 0.2 seconds to come back to
  // the draw as the clip repeats, once per second.
  clips.emplace_back("ShootBow", 1.0f, true, std::vector<ClipKey>{draw, At(0.6f, draw), At(0.8f, loose)});
  const ClipKey shoulder{0,
                         Join({kFightLegs,
                               {{B::RightUpperArm, {-70, 0, 20}}, {B::RightLowerArm, {-70, 0, 0}}, {B::LeftUpperArm, {-80, 0, -20}},
                                {B::LeftLowerArm, {-40, 0, 0}}, {B::Chest, {0, 15, 0}}, {B::Head, {5, -10, 0}}}}),
                         {}};
  // The recoil is just the chest rocking back 5 degrees. Its y of 15 repeats the aiming pose,
  // because a turn gives the whole rotation of a bone and not a change to it.
  ClipKey kick = shoulder;
  kick.turns.push_back({B::Chest, {-5, 15, 0}});
  // The kick peaks at 0.15 of 0.4 seconds, 0.06 seconds in, and the remaining 0.34 bring the aim
  // back before the next repeat. The sudden start and slow return make it read as a shot.
  clips.emplace_back("ShootRifle", 0.4f, true, std::vector<ClipKey>{shoulder, At(0.15f, kick)});
  const ClipKey aim{0,
                    Join({kFightLegs,
                          {{B::RightUpperArm, {-88, 0, 5}}, {B::RightLowerArm, {0, 0, 0}}, {B::LeftUpperArm, {-80, 0, -20}},
                           {B::LeftLowerArm, {-30, 0, 0}}}}),
                    {}};
  // The arm jumps from 88 to 100 degrees and the elbow gives by 10. The left arm isn't touched, so
  // it keeps the aiming angles.
  ClipKey recoil = aim;
  recoil.turns.push_back({B::RightUpperArm, {-100, 0, 5}});
  recoil.turns.push_back({B::RightLowerArm, {-10, 0, 0}});
  clips.emplace_back("ShootPistol", 0.4f, true, std::vector<ClipKey>{aim, At(0.2f, recoil)});

  // A stance per weapon, standing and running, with the arms holding that weapon: the
  // combat run's legs under the weapon's carry.
  auto stance = [&](const char* idle, const char* run, const Turns& arms) {
    // The same breath as CombatIdle, hips from 0.05 to 0.07 below rest, with the chest going from
    // 5 to 8 degrees. The arms are the same in both keys, so the weapon moves only with the chest.
    clips.emplace_back(idle, 1.6f, true,
                       std::vector<ClipKey>{{0, Join({arms, kFightLegs, {{B::Chest, {5, 0, 0}}}}), {0, -0.05f, 0}},
                                            {0.5f, Join({arms, kFightLegs, {{B::Chest, {8, 0, 0}}}}), {0, -0.07f, 0}}});
    clips.emplace_back(
        run, 0.7f, true,
        Cycle({{0,
                Join({arms,
                      {{B::LeftUpperLeg, {-45, 0, 0}}, {B::LeftLowerLeg, {30, 0, 0}}, {B::RightUpperLeg, {25, 0, 0}},
                       {B::RightLowerLeg, {60, 0, 0}}, {B::RightFoot, {20, 0, 0}}, {B::Chest, {10, 0, 0}}}}),
                {0, -0.04f, 0}},
               {0.25f,
                Join({arms,
                      {{B::LeftUpperLeg, {-10, 0, 0}}, {B::LeftLowerLeg, {20, 0, 0}}, {B::RightUpperLeg, {-30, 0, 0}},
                       {B::RightLowerLeg, {100, 0, 0}}, {B::Chest, {10, 0, 0}}}}),
                {0, 0.03f, 0}}}));
  };
  // `kSwordReady` already lists the left arm, so the list holds it twice. The upper arm is the
  // same both times; the elbow is at 50 degrees first and at 60 in the added part.
  stance("SwordIdle", "SwordRun",
         Join({kSwordReady, {{B::LeftUpperArm, {-20, 0, -20}}, {B::LeftLowerArm, {-60, 0, 0}}}}));
  // The bow low in the left hand, the right hand near the quiver strap.
  stance("BowIdle", "BowRun",
         {{B::LeftUpperArm, {-30, 0, -15}}, {B::LeftLowerArm, {-30, 0, 0}}, {B::RightUpperArm, {-20, 0, 20}},
          {B::RightLowerArm, {-90, 0, 0}}});
  // The rifle across the chest, both hands on it.
  stance("RifleIdle", "RifleRun",
         {{B::RightUpperArm, {-40, 0, 20}}, {B::RightLowerArm, {-80, 0, 0}}, {B::LeftUpperArm, {-50, 0, -10}},
          {B::LeftLowerArm, {-100, 0, 0}}});
  // The pistol low and forward in the right hand, the left hand free.
  stance("PistolIdle", "PistolRun",
         {{B::RightUpperArm, {-45, 0, 10}}, {B::RightLowerArm, {-20, 0, 0}}, {B::LeftUpperArm, {-30, 0, -15}},
          {B::LeftLowerArm, {-100, 0, 0}}});
}

// Appends the clips for hanging, climbing and swinging. Most of them hinge on `kHang`, and
// `gather` and `stretch` link the preparation, the leap and the grab. Moves to one side are
// written for the right, and the left ones are made with Mirrored.
void Climbing(std::vector<AnimationClip>& clips) {
  // Only the legs drift, the left from 10 to 5 degrees and the right from 5 to 12, while the arms
  // stay put so that the hands don't slide on the ledge.
  clips.emplace_back("HangIdle", 2.0f, true,
                     std::vector<ClipKey>{kHang, {0.5f, Join({kArmsOverhead, {{B::LeftUpperLeg, {-5, 0, 0}}, {B::RightUpperLeg, {-12, 0, 0}}}}), {}}});
  // First the right hand reaches out to 40 degrees and the right leg follows by 20, then the right
  // arm closes in to 10 while the left one trails at 25. The hips shift by only 0.04, and the real
  // travel along the ledge has to come from moving the character at a matching pace.
  const AnimationClip shimmy(
      "ShimmyRight", 0.8f, true,
      std::vector<ClipKey>{{0,
                            Join({kHangLegs,
                                  {{B::RightUpperArm, {-150, 0, 40}}, {B::LeftUpperArm, {-170, 0, -5}},
                                   {B::RightUpperLeg, {0, 0, 20}}}}),
                            {0.04f, 0, 0}},
                           {0.5f,
                            Join({kHangLegs,
                                  {{B::RightUpperArm, {-170, 0, 10}}, {B::LeftUpperArm, {-165, 0, -25}},
                                   {B::LeftUpperLeg, {0, 0, -10}}}}),
                            {}}});
  clips.push_back(shimmy);
  clips.push_back(shimmy.Mirrored("ShimmyLeft"));
  // Leans out to the right on an almost straight left arm. The second key eases the reach from 55
  // to 50 degrees and the tilt from 10 to 6, a slight sway for as long as the lean is held.
  const AnimationClip lean("HangLeanRight", 1.0f, true,
                           std::vector<ClipKey>{{0,
                                                 Join({kHangLegs,
                                                       {{B::RightUpperArm, {-140, 0, 55}}, {B::LeftUpperArm, {-175, 0, -5}},
                                                        {B::Hips, {0, 0, -10}}}}),
                                                 {}},
                                                {0.5f,
                                                 Join({kHangLegs,
                                                       {{B::RightUpperArm, {-145, 0, 50}}, {B::LeftUpperArm, {-175, 0, -5}},
                                                        {B::Hips, {0, 0, -6}}}}),
                                                 {}}});
  clips.push_back(lean);
  clips.push_back(lean.Mirrored("HangLeanLeft"));
  // The last key of ClimbPrepare and the first of ClimbLeap, so the two play as one movement
  // however long the crouch is held in between. It needs time 0 to open ClimbLeap unchanged.
  const ClipKey gather{0,
                       Join({Crouch(55),
                             {{B::Spine, {30, 0, 0}}, {B::LeftUpperArm, {40, 0, -10}}, {B::RightUpperArm, {40, 0, 10}}}}),
                       {0, -0.25f, 0}};
  clips.emplace_back("ClimbPrepare", 0.5f, false, std::vector<ClipKey>{At(0.0f, kStand), At(1.0f, gather)});
  // The arms are up and the toes pointed, with the hips 0.1 above rest. ClimbLeap passes through
  // it at 0.4, and ClimbJumpGrab starts from it when the character is already in the air.
  const ClipKey stretch{0,
                        {{B::LeftUpperArm, {-175, 0, -5}}, {B::RightUpperArm, {-175, 0, 5}}, {B::LeftFoot, {40, 0, 0}},
                         {B::RightFoot, {40, 0, 0}}},
                        {0, 0.1f, 0}};
  clips.emplace_back("ClimbLeap", 0.6f, false, std::vector<ClipKey>{gather, At(0.4f, stretch), At(1.0f, kHang)});
  // The right hand reaches up to 175 degrees while the left elbow bends to 90, which pulls the
  // body up by 0.15. The offset is gone again at the end, so the gain in height must be made by
  // the character's own position.
  clips.emplace_back(
      "ClimbShortReach", 0.5f, false,
      std::vector<ClipKey>{kHang,
                           {0.5f,
                            Join({kHangLegs,
                                  {{B::RightUpperArm, {-175, 0, 10}}, {B::LeftUpperArm, {-150, 0, -15}},
                                   {B::LeftLowerArm, {-90, 0, 0}}, {B::RightLowerArm, {-40, 0, 0}}}}),
                            {0, 0.15f, 0}},
                           At(1.0f, kHang)});
  // Ends on a pose of its own and not on `kHang`: the head and spine bend forward to look down and
  // the left knee comes up. The pose is meant to be held until the drop begins.
  clips.emplace_back("ClimbDropPrepare", 0.4f, false,
                     std::vector<ClipKey>{kHang,
                                          {1.0f,
                                           Join({kArmsOverhead,
                                                 {{B::Head, {35, 0, 0}}, {B::Spine, {10, 0, 0}}, {B::LeftUpperLeg, {-30, 0, 0}},
                                                  {B::LeftLowerLeg, {60, 0, 0}}}}),
                                           {}}});
  clips.emplace_back("ClimbDrop", 0.5f, false,
                     std::vector<ClipKey>{{0, Join({kArmsOverhead, {{B::LeftFoot, {20, 0, 0}}, {B::RightFoot, {20, 0, 0}}}}), {}},
                                          At(1.0f, kHang)});
  // The hips turn 30 degrees to the right and the right arm reaches round, then everything returns
  // to `kHang`. The turn isn't kept at the end, so the character's own heading has to take it
  // over.
  const AnimationClip corner("CornerRight", 0.8f, false,
                             std::vector<ClipKey>{kHang,
                                                  {0.5f,
                                                   Join({kHangLegs, {{B::Hips, {0, 30, 0}}, {B::RightUpperArm, {-150, 0, 45}},
                                                                     {B::LeftUpperArm, {-170, 0, 5}}}}),
                                                   {}},
                                                  At(1.0f, kHang)});
  clips.push_back(corner);
  clips.push_back(corner.Mirrored("CornerLeft"));
  // The hips offset stays zero through the hanging keys, so the rise onto the ledge has to come
  // from moving the character in time with the clip. The elbows fold to 120 degrees, the arms push
  // down past the hips, and first the left leg, then the right comes over. The offset of -0.25 at
  // 0.8 belongs to the crouch on top.
  clips.emplace_back(
      "PullUp", 1.5f, false,
      std::vector<ClipKey>{
          kHang,
          {0.25f,
           {{B::LeftUpperArm, {-120, 0, -10}}, {B::RightUpperArm, {-120, 0, 10}}, {B::LeftLowerArm, {-120, 0, 0}},
            {B::RightLowerArm, {-120, 0, 0}}, {B::Spine, {10, 0, 0}}, {B::LeftUpperLeg, {-30, 0, 0}},
            {B::LeftLowerLeg, {50, 0, 0}}},
           {}},
          {0.45f,
           {{B::LeftUpperArm, {-40, 0, -10}}, {B::RightUpperArm, {-40, 0, 10}}, {B::LeftLowerArm, {-80, 0, 0}},
            {B::RightLowerArm, {-80, 0, 0}}, {B::Spine, {40, 0, 0}}, {B::Chest, {20, 0, 0}}, {B::Head, {-20, 0, 0}},
            {B::LeftUpperLeg, {-90, 0, 0}}, {B::LeftLowerLeg, {110, 0, 0}}},
           {}},
          {0.6f,
           {{B::LeftUpperArm, {20, 0, -10}}, {B::RightUpperArm, {20, 0, 10}}, {B::Spine, {35, 0, 0}},
            {B::RightUpperLeg, {-100, 0, 0}}, {B::RightLowerLeg, {120, 0, 0}}, {B::LeftUpperLeg, {-40, 0, 0}},
            {B::LeftLowerLeg, {60, 0, 0}}},
           {}},
          {0.8f, Join({Crouch(55), {{B::Spine, {25, 0, 0}}}}), {0, -0.25f, 0}},
          At(1.0f, kStand),
      });
  const Turns straight_hang = {{B::LeftUpperArm, {-175, 0, -10}}, {B::RightUpperArm, {-175, 0, 10}},
                               {B::LeftLowerArm, {-5, 0, 0}}, {B::RightLowerArm, {-5, 0, 0}},
                               {B::LeftFoot, {30, 0, 0}}, {B::RightFoot, {30, 0, 0}}};
  // The hips swing to 30 degrees one way, 20 the other and 10 back, so the movement dies out
  // before it reaches `kHang`. The arms keep the same angles to the body throughout the swing.
  clips.emplace_back(
      "OverhangSwing", 1.2f, false,
      std::vector<ClipKey>{{0, straight_hang, {}},
                           {0.3f, Join({straight_hang, {{B::Hips, {-30, 0, 0}}, {B::LeftUpperLeg, {-30, 0, 0}}, {B::RightUpperLeg, {-30, 0, 0}}}}), {}},
                           {0.6f,
                            Join({straight_hang,
                                  {{B::Hips, {20, 0, 0}}, {B::LeftUpperLeg, {10, 0, 0}}, {B::RightUpperLeg, {10, 0, 0}},
                                   {B::LeftLowerLeg, {20, 0, 0}}, {B::RightLowerLeg, {20, 0, 0}}}}),
                            {}},
                           {0.85f, Join({straight_hang, {{B::Hips, {-10, 0, 0}}}}), {}},
                           At(1.0f, kHang)});
  clips.emplace_back("HangOverhang", 1.6f, true,
                     std::vector<ClipKey>{{0, straight_hang, {}}, {0.5f, Join({straight_hang, {{B::Hips, {-5, 0, 0}}}}), {}}});
  // The second key is symmetric, so its mirror at 0.75 is the same pose: the body passes through
  // the middle between a reach of the left hand and one of the right. In the first key the high
  // left arm goes with the raised right knee.
  clips.emplace_back(
      "WallClimb", 1.0f, true,
      Cycle({{0,
              {{B::LeftUpperArm, {-170, 0, -15}}, {B::LeftLowerArm, {-10, 0, 0}}, {B::RightUpperArm, {-120, 0, 15}},
               {B::RightLowerArm, {-90, 0, 0}}, {B::LeftUpperLeg, {-20, 0, 0}}, {B::LeftLowerLeg, {40, 0, 0}},
               {B::RightUpperLeg, {-60, 0, 0}}, {B::RightLowerLeg, {100, 0, 0}}, {B::RightFoot, {-20, 0, 0}},
               {B::Spine, {10, 0, 0}}},
              {}},
             {0.25f,
              {{B::LeftUpperArm, {-145, 0, -15}}, {B::RightUpperArm, {-145, 0, 15}}, {B::LeftLowerArm, {-50, 0, 0}},
               {B::RightLowerArm, {-50, 0, 0}}, {B::LeftUpperLeg, {-40, 0, 0}}, {B::LeftLowerLeg, {70, 0, 0}},
               {B::RightUpperLeg, {-40, 0, 0}}, {B::RightLowerLeg, {70, 0, 0}}, {B::Spine, {10, 0, 0}}},
              {}}}));
  clips.emplace_back("ClimbJumpGrab", 0.5f, false, std::vector<ClipKey>{stretch, At(1.0f, kHang)});
}

// Appends the clips for swimming, wading, flying and running along walls. The body is laid down or
// tilted by turning the hips, and the head turns part of the way back to look ahead. Strokes that
// alternate go through Cycle; those where both sides move together list their keys in full.
void WaterAndSky(std::vector<AnimationClip>& clips) {
  clips.emplace_back(
      "TreadWater", 1.6f, true,
      Cycle({{0,
              {{B::LeftUpperArm, {-50, 0, -50}}, {B::RightUpperArm, {-50, 0, 50}}, {B::LeftLowerArm, {-40, 0, 0}},
               {B::RightLowerArm, {-40, 0, 0}}, {B::LeftUpperLeg, {-40, 0, 0}}, {B::LeftLowerLeg, {70, 0, 0}},
               {B::RightUpperLeg, {-10, 0, 0}}, {B::RightLowerLeg, {40, 0, 0}}, {B::Spine, {8, 0, 0}}},
              {}},
             {0.25f,
              {{B::LeftUpperArm, {-40, 0, -35}}, {B::RightUpperArm, {-40, 0, 35}}, {B::LeftLowerArm, {-40, 0, 0}},
               {B::RightLowerArm, {-40, 0, 0}}, {B::LeftUpperLeg, {-25, 0, 0}}, {B::LeftLowerLeg, {55, 0, 0}},
               {B::RightUpperLeg, {-25, 0, 0}}, {B::RightLowerLeg, {55, 0, 0}}, {B::Spine, {8, 0, 0}}},
              {}}}));
  // Only x angles, which MirrorKey leaves alone, so the body lies the same way through both halves
  // of the stroke. The head lifts 40 of the hips' 75 degrees.
  const Turns prone = {{B::Hips, {75, 0, 0}}, {B::Head, {-40, 0, 0}}};
  // While the left arm is stretched ahead at 170 degrees the right one is back along the body,
  // then it comes forward with the elbow bent to 90. The mirrored half swaps the arms. The legs
  // kick by just 10 degrees either way.
  clips.emplace_back(
      "SwimStroke", 1.2f, true,
      Cycle({{0,
              Join({prone,
                    {{B::LeftUpperArm, {-170, 0, -10}}, {B::RightUpperArm, {0, 0, 20}}, {B::LeftLowerArm, {-10, 0, 0}},
                     {B::LeftUpperLeg, {10, 0, 0}}, {B::RightUpperLeg, {-10, 0, 0}}, {B::LeftLowerLeg, {10, 0, 0}},
                     {B::RightLowerLeg, {10, 0, 0}}, {B::Chest, {0, -10, 0}}}}),
              {}},
             {0.25f,
              Join({prone,
                    {{B::LeftUpperArm, {-90, 0, -10}}, {B::RightUpperArm, {-120, 0, 60}}, {B::RightLowerArm, {-90, 0, 0}},
                     {B::LeftUpperLeg, {-10, 0, 0}}, {B::RightUpperLeg, {10, 0, 0}}}}),
              {}}}));
  const Turns tilted = {{B::Hips, {30, 0, 0}}, {B::Head, {-20, 0, 0}}};
  // A quiet float: the arms move between 60 and 40 degrees out, the same on both sides, so they
  // open and close twice per cycle while the legs alternate once.
  clips.emplace_back(
      "DiveIdle", 2.0f, true,
      Cycle({{0,
              Join({tilted,
                    {{B::LeftUpperArm, {-40, 0, -60}}, {B::RightUpperArm, {-40, 0, 60}}, {B::LeftUpperLeg, {-10, 0, 0}},
                     {B::RightUpperLeg, {10, 0, 0}}, {B::LeftLowerLeg, {20, 0, 0}}}}),
              {}},
             {0.25f,
              Join({tilted,
                    {{B::LeftUpperArm, {-50, 0, -40}}, {B::RightUpperArm, {-50, 0, 40}}, {B::LeftLowerLeg, {10, 0, 0}},
                     {B::RightLowerLeg, {30, 0, 0}}}}),
              {}}}));
  const Turns flat = {{B::Hips, {80, 0, 0}}, {B::Head, {-30, 0, 0}}};
  // Both sides do the same at the same time, so there is nothing for a mirror to add. The arms
  // sweep from overhead out to 80 degrees and in to the chest, while the legs are drawn up at 0.35
  // and closed from a wide kick after 0.6. The long stretch around the end of the clip is the
  // glide.
  clips.emplace_back(
      "DiveSwim", 1.4f, true,
      std::vector<ClipKey>{
          {0, Join({flat, {{B::LeftUpperArm, {-175, 0, -5}}, {B::RightUpperArm, {-175, 0, 5}}}}), {}},
          {0.35f,
           Join({flat,
                 {{B::LeftUpperArm, {-90, 0, -80}}, {B::RightUpperArm, {-90, 0, 80}}, {B::LeftUpperLeg, {-40, 0, -30}},
                  {B::LeftLowerLeg, {100, 0, 0}}, {B::RightUpperLeg, {-40, 0, 30}}, {B::RightLowerLeg, {100, 0, 0}}}}),
           {}},
          {0.6f,
           Join({flat,
                 {{B::LeftUpperArm, {-20, 0, -20}}, {B::RightUpperArm, {-20, 0, 20}}, {B::LeftLowerArm, {-120, 0, 0}},
                  {B::RightLowerArm, {-120, 0, 0}}, {B::LeftUpperLeg, {0, 0, -30}}, {B::RightUpperLeg, {0, 0, 30}}}}),
           {}},
          {0.85f, Join({flat, {{B::LeftUpperArm, {-160, 0, -5}}, {B::RightUpperArm, {-160, 0, 5}}}}), {}},
      });
  // Symmetric and held out of the water at 40 degrees to each side. The mirrored half of Wade
  // keeps them in place, so only the legs do the work.
  const Turns wading_arms = {{B::LeftUpperArm, {-20, 0, -40}}, {B::RightUpperArm, {-20, 0, 40}},
                             {B::LeftLowerArm, {-40, 0, 0}}, {B::RightLowerArm, {-40, 0, 0}}};
  clips.emplace_back(
      "Wade", 1.2f, true,
      Cycle({{0,
              Join({wading_arms,
                    {{B::LeftUpperLeg, {-30, 0, 0}}, {B::LeftLowerLeg, {10, 0, 0}}, {B::RightUpperLeg, {15, 0, 0}},
                     {B::RightLowerLeg, {20, 0, 0}}, {B::Spine, {8, 0, 0}}}}),
              {0, -0.03f, 0}},
             {0.25f,
              Join({wading_arms, {{B::RightUpperLeg, {-25, 0, 0}}, {B::RightLowerLeg, {60, 0, 0}}, {B::Spine, {8, 0, 0}}}}),
              {}}}));
  const Turns hover_legs = {{B::LeftUpperLeg, {-10, 0, 0}}, {B::LeftLowerLeg, {25, 0, 0}}, {B::RightUpperLeg, {-5, 0, 0}},
                            {B::RightLowerLeg, {20, 0, 0}}, {B::LeftFoot, {40, 0, 0}}, {B::RightFoot, {40, 0, 0}}};
  // The hips float between 0.03 above and 0.03 below rest, and the arms open from 35 to 40 degrees
  // on the way down, as if pressing on the air. The toes point down in `hover_legs`, since no foot
  // bears weight.
  clips.emplace_back(
      "FlyHover", 2.0f, true,
      std::vector<ClipKey>{{0,
                            Join({hover_legs,
                                  {{B::LeftUpperArm, {-10, 0, -35}}, {B::RightUpperArm, {-10, 0, 35}},
                                   {B::LeftLowerArm, {-15, 0, 0}}, {B::RightLowerArm, {-15, 0, 0}}}}),
                            {0, 0.03f, 0}},
                           {0.5f, Join({hover_legs, {{B::LeftUpperArm, {-5, 0, -40}}, {B::RightUpperArm, {-5, 0, 40}}}}),
                            {0, -0.03f, 0}}});
  const Turns superhero = {{B::Hips, {80, 0, 0}}, {B::Head, {-50, 0, 0}}, {B::LeftUpperArm, {-175, 0, -5}},
                           {B::RightUpperArm, {10, 0, 15}}, {B::LeftFoot, {50, 0, 0}}, {B::RightFoot, {50, 0, 0}}};
  // The chest tilts 5 degrees to one side and back over 1.5 seconds, a little life in an otherwise
  // fixed pose.
  clips.emplace_back("FlyForward", 1.5f, true,
                     std::vector<ClipKey>{{0, superhero, {}}, {0.5f, Join({superhero, {{B::Chest, {0, 0, 5}}}}), {}}});
  auto wall_run = [](const char* name, Vector3 lean) {
    return AnimationClip(
        name, 0.6f, true,
        Cycle({{0,
                {{B::Hips, lean}, {B::LeftUpperLeg, {-50, 0, 0}}, {B::LeftLowerLeg, {40, 0, 0}},
                 {B::RightUpperLeg, {20, 0, 0}}, {B::RightLowerLeg, {60, 0, 0}}, {B::LeftUpperArm, {30, 0, -30}},
                 {B::RightUpperArm, {-60, 0, 30}}, {B::LeftLowerArm, {-70, 0, 0}}, {B::RightLowerArm, {-80, 0, 0}},
                 {B::Chest, {10, 0, 0}}},
                {}},
               {0.25f,
                {{B::Hips, lean}, {B::LeftUpperLeg, {-10, 0, 0}}, {B::LeftLowerLeg, {20, 0, 0}},
                 {B::RightUpperLeg, {-40, 0, 0}}, {B::RightLowerLeg, {110, 0, 0}}, {B::LeftUpperArm, {0, 0, -30}},
                 {B::RightUpperArm, {-10, 0, 30}}, {B::LeftLowerArm, {-80, 0, 0}}, {B::RightLowerArm, {-80, 0, 0}},
                 {B::Chest, {10, 0, 0}}},
                {}}}));
  };
  // Running along a wall on the right leans away from it, to the left.
  const AnimationClip right = wall_run("WallRunRight", {0, 0, 25});
  clips.push_back(right);
  clips.push_back(right.Mirrored("WallRunLeft"));
  clips.push_back(wall_run("WallRunUp", {-15, 0, 0}));
}

// Appends the looping clips of chores, gestures and rest. Most are made by a small lambda that
// takes the time and the one or two angles that change, so the rest of the posture is the same in
// each key and stays still by construction.
void Household(std::vector<AnimationClip>& clips) {
  const Turns hold_left = {{B::LeftUpperArm, {-30, 0, -5}}, {B::LeftLowerArm, {-80, 0, 0}}};
  const Turns look_down = {{B::Head, {20, 0, 0}}, {B::Spine, {8, 0, 0}}};
  // Passes true where the one-shot clips above pass false, so these repeat. The keys given to it
  // stop short of 1.0, and the last stretch leads back to the first key.
  auto loop = [&](const char* name, float length, std::vector<ClipKey> keys) {
    clips.emplace_back(name, length, true, std::move(keys));
  };
  auto stir = [&](float t, float out) {
    return ClipKey{t, Join({kStance, hold_left, look_down, {{B::RightUpperArm, {-35, 0, out}}, {B::RightLowerArm, {-70, 0, 0}}}}), {}};
  };
  // The arm's sideways angle goes 10, 25, 10, -5, which is 15 to either side of the middle. The
  // key at 0.5 repeats the one at 0, so the spoon passes the centre at an even pace.
  loop("Cook", 2.0f, {stir(0, 10), stir(0.25f, 25), stir(0.5f, 10), stir(0.75f, -5)});
  auto scrub = [&](float t, float out) {
    return ClipKey{t,
                   Join({kStance, look_down,
                         {{B::LeftUpperArm, {-40, 0, -5}}, {B::LeftLowerArm, {-60, 0, 0}}, {B::RightUpperArm, {-40, 0, out}},
                          {B::RightLowerArm, {-60, 0, 0}}, {B::Head, {25, 0, 0}}}}),
                   {}};
  };
  // No key is needed at 0.5: halfway between 15 and -5 is 5, the value at 0. The scrubbing arm
  // therefore swings 10 degrees to each side of its centre.
  loop("WashDishes", 1.6f, {scrub(0, 5), scrub(0.25f, 15), scrub(0.75f, -5)});
  // One number moves the whole upper body: `side` turns the chest and shifts both arms along with
  // it, so the hands stay together on the handle. At 25 the right arm's z is 15 + 15 = 30 and the
  // left arm's 20; at -25 they are 0 and -20.
  auto sweep = [&](float t, float side, float lean) {
    return ClipKey{t,
                   Join({kStance,
                         {{B::Chest, {0, side, 0}}, {B::Spine, {lean, 0, 0}}, {B::Head, {20, 0, 0}},
                          {B::RightUpperArm, {-30, 0, 15 + side * 0.6f}}, {B::RightLowerArm, {-40, 0, 0}},
                          {B::LeftUpperArm, {-45, 0, side * 0.8f}}, {B::LeftLowerArm, {-30, 0, 0}}}}),
                   {0, -0.05f, 0}};
  };
  loop("Sweep", 1.4f, {sweep(0, 25, 20), sweep(0.5f, -25, 20)});
  // Between the two sides the spine goes to 30 degrees at 0.25 and to 20 at 0.75, so the mop
  // travels in a flat loop instead of back and forth on one line as the broom does.
  loop("Mop", 1.8f, {sweep(0, 35, 25), sweep(0.25f, 0, 30), sweep(0.5f, -35, 25), sweep(0.75f, 0, 20)});
  const ClipKey push_back{0,
                          Join({kStance, {{B::RightUpperArm, {-30, 0, 10}}, {B::RightLowerArm, {-40, 0, 0}}, {B::Spine, {10, 0, 0}}}}),
                          {}};
  const ClipKey push_out{0,
                         {{B::RightUpperArm, {-70, 0, 10}}, {B::RightLowerArm, {-10, 0, 0}}, {B::Spine, {20, 0, 0}},
                          {B::LeftUpperLeg, {-20, 0, 0}}, {B::LeftLowerLeg, {20, 0, 0}}},
                         {0, -0.05f, 0}};
  loop("Vacuum", 1.6f, {push_back, At(0.5f, push_out)});
  const ClipKey hold_can{0, Join({kStance, {{B::RightUpperArm, {-60, 0, 5}}, {B::RightLowerArm, {-40, 0, 0}}}}), {}};
  const ClipKey pour{0,
                     Join({kStance,
                           {{B::RightUpperArm, {-70, 0, 5}}, {B::RightLowerArm, {-30, 0, 0}}, {B::RightHand, {40, 0, 0}},
                            {B::Head, {20, 0, 0}}}}),
                     {}};
  loop("WaterPlants", 2.4f, {hold_can, At(0.5f, pour)});
  auto fold = [&](float t, float spread, float elbow) {
    return ClipKey{t,
                   Join({kStance, look_down,
                         {{B::LeftUpperArm, {-50, 0, -spread}}, {B::RightUpperArm, {-50, 0, spread}},
                          {B::LeftLowerArm, {-elbow, 0, 0}}, {B::RightLowerArm, {-elbow, 0, 0}}, {B::Head, {30, 0, 0}}}}),
                   {}};
  };
  // A negative spread carries the arms past the middle: at -5 the left arm's z is 5 and the right
  // arm's -5, so the hands come together. The elbows close from 60 to 90 degrees at the same time,
  // and both halves of the cloth meet.
  loop("FoldLaundry", 2.0f, {fold(0, 30, 60), fold(0.5f, -5, 90)});
  auto press = [&](float t, float reach, float elbow) {
    return ClipKey{t,
                   Join({kStance,
                         {{B::RightUpperArm, {-reach, 0, 10}}, {B::RightLowerArm, {-elbow, 0, 0}}, {B::LeftUpperArm, {-40, 0, -5}},
                          {B::LeftLowerArm, {-60, 0, 0}}, {B::Spine, {15, 0, 0}}, {B::Head, {25, 0, 0}}}}),
                   {}};
  };
  // Upper arm and elbow work against each other: the arm rises from 40 to 65 degrees as the elbow
  // opens from 70 to 30. This sends the hand forward along the board instead of up.
  loop("Iron", 1.2f, {press(0, 40, 70), press(0.5f, 65, 30)});
  auto wipe = [&](float t, float reach, float out) {
    return ClipKey{t,
                   Join({kStance,
                         {{B::RightUpperArm, {-reach, 0, out}}, {B::RightLowerArm, {-35, 0, 0}}, {B::LeftUpperArm, {-40, 0, -5}},
                          {B::LeftLowerArm, {-50, 0, 0}}, {B::Spine, {20, 0, 0}}, {B::Head, {25, 0, 0}}}}),
                   {}};
  };
  // Reach and sideways angle peak at different times, 60 with 25 at 0.25 and 45 with 0 at 0.75, so
  // the hand draws a rounded path over the surface.
  loop("Wipe", 1.2f, {wipe(0, 55, 10), wipe(0.25f, 60, 25), wipe(0.5f, 50, 15), wipe(0.75f, 45, 0)});
  const ClipKey bend{0,
                     Join({Crouch(60),
                           {{B::Spine, {40, 0, 0}}, {B::Chest, {20, 0, 0}}, {B::Head, {10, 0, 0}},
                            {B::LeftUpperArm, {-60, 0, -5}}, {B::RightUpperArm, {-60, 0, 5}}}}),
                     {0, -0.35f, 0}};
  // The bend is held from 0.4 to 0.6, which is 0.4 seconds at this length, time for the hands to
  // take hold. `kStand` opens the clip, and the way up from 0.6 leads back to it.
  loop("PickUp", 2.0f, {kStand, At(0.4f, bend), At(0.6f, bend)});
  const ClipKey spoon_in{0, Join({kStance, hold_left, {{B::RightUpperArm, {-30, 0, 10}}, {B::RightLowerArm, {-90, 0, 0}}}}), {}};
  const ClipKey spoon_out{0,
                          Join({kStance, hold_left,
                                {{B::RightUpperArm, {-70, 0, -5}}, {B::RightLowerArm, {-60, 0, 0}}, {B::Head, {15, 0, 0}}}}),
                          {}};
  loop("FeedBaby", 2.0f, {spoon_in, At(0.5f, spoon_out)});
  auto flap = [&](float t, float raise, float lean) {
    return ClipKey{t,
                   Join({kStance,
                         {{B::LeftUpperArm, {-raise, 0, -20}}, {B::RightUpperArm, {-raise, 0, 20}},
                          {B::LeftLowerArm, {-15, 0, 0}}, {B::RightLowerArm, {-15, 0, 0}}, {B::Spine, {lean, 0, 0}}}}),
                   {}};
  };
  // The arms rise from 40 to 130 degrees while the spine goes from 25 forward to 5 back, then pass
  // 80 on the way down. Rising takes half the clip and the sheet settles over the other half.
  loop("MakeBed", 2.4f, {flap(0, 40, 25), flap(0.5f, 130, -5), flap(0.75f, 80, 10)});
  // The forearm up beside the head, swinging from the elbow.
  auto wave = [&](float t, float swing) {
    return ClipKey{t,
                   Join({kStance,
                         {{B::RightUpperArm, {-15, 0, 95}}, {B::RightLowerArm, {0, 0, 95 + swing}}, {B::LeftUpperArm, {-4, 8, -9}},
                          {B::LeftLowerArm, {-16, 0, 0}}, {B::Head, {0, 0, -5}}}}),
                   {}};
  };
  // Upper arm and forearm turn about the same axis, so their angles add up: 95 + 120 is 215 and 95
  // + 70 is 165, with 180 straight up. The hand swings from 35 degrees past the vertical, towards
  // the head, to 15 short of it.
  loop("Wave", 1.2f, {wave(0, 25), wave(0.5f, -25)});
  auto talk = [&](float t, float gesture) {
    return ClipKey{t,
                   Join({kStance,
                         {{B::RightUpperArm, {-30, 0, 25}}, {B::RightLowerArm, {-140, 0, 0}}, {B::LeftUpperArm, {-20, 0, -15}},
                          {B::LeftLowerArm, {-gesture, 0, 0}}, {B::Head, {0, 0, -10}}}}),
                   {}};
  };
  // The right arm holds the phone with the elbow at 140 and never moves; only the left forearm
  // gestures, between 60 and 40 degrees.
  loop("TalkPhone", 2.0f, {talk(0, 60), talk(0.5f, 40)});
  auto cheer = [&](float t, float out, float lift) {
    return ClipKey{t, Join({kStance, {{B::LeftUpperArm, {-160, 0, -out}}, {B::RightUpperArm, {-160, 0, out}}}}), {0, lift, 0}};
  };
  // The arms open from 25 to 40 degrees as the hips lift by 0.05, a small hop in each cycle.
  loop("Cheer", 1.2f, {cheer(0, 25, 0), cheer(0.5f, 40, 0.05f)});
  // A hand on the waist, the weight on the right leg, the head tilted.
  auto pose = [&](float t, float tilt) {
    // The hips tilt by -5 degrees and carry the legs with them, so the right leg's 8 leaves 3, the
    // outward angle of `kStance`. The chest turns back by 4 to keep the shoulders almost level.
    // Only the tilt of the head changes between keys.
    return ClipKey{t,
                   Join({{{B::LeftUpperArm, {36, 78, 0}}, {B::LeftLowerArm, {-85, 0, 0}}, {B::LeftHand, {0, 0, 15}},
                          {B::RightUpperArm, {-4, -8, 9}}, {B::RightLowerArm, {-18, 0, 0}}, {B::Hips, {0, 0, -5}},
                          {B::Chest, {0, 0, 4}}, {B::LeftUpperLeg, {-6, 0, -2}}, {B::LeftLowerLeg, {10, 0, 0}},
                          {B::RightUpperLeg, {0, 0, 8}}, {B::Head, {0, 10, tilt}}}}),
                   {0.02f, 0, 0}};
  };
  loop("Pose", 3.0f, {pose(0, 5), pose(0.5f, -3)});
  // The family at rest: seated with the hands in the lap, or asleep on the back.
  auto sit = [&](float t, float breath) {
    // The head turns back by exactly what the chest adds, so it stays still while the chest
    // breathes. The hips offset is zero: the clip bends the legs but doesn't lower the body, and
    // the seat's height has to come from where the character is placed.
    return ClipKey{t,
                   {{B::LeftUpperLeg, {-88, 0, -4}}, {B::RightUpperLeg, {-88, 0, 4}}, {B::LeftLowerLeg, {85, 0, 0}},
                    {B::RightLowerLeg, {88, 0, 0}}, {B::Spine, {4, 0, 0}}, {B::Chest, {breath, 0, 0}},
                    {B::LeftUpperArm, {-28, 10, -8}}, {B::RightUpperArm, {-28, -10, 8}}, {B::LeftLowerArm, {-55, 0, 0}},
                    {B::RightLowerArm, {-55, 0, 0}}, {B::Head, {-breath, 0, 0}}},
                   {}};
  };
  loop("Sit", 3.0f, {sit(0, 2), sit(0.5f, 4)});
  // On the back, the shoulders and head raised on the pillow.
  auto sleep = [&](float t, float breath) {
    // No turn of the hips is listed, so the clip alone leaves the body upright. Laying it down has
    // to come from the character's own transform, unlike StandUpFromBack, whose keys turn the hips
    // themselves. The breath takes the chest from 8 degrees to 5.
    return ClipKey{t,
                   {{B::LeftUpperArm, {-5, 10, -7}}, {B::RightUpperArm, {-5, -10, 7}}, {B::LeftLowerArm, {-15, 0, 0}},
                    {B::RightLowerArm, {-20, 0, 0}}, {B::LeftUpperLeg, {-8, 0, -3}}, {B::LeftLowerLeg, {12, 0, 0}},
                    {B::RightUpperLeg, {-3, 0, 3}}, {B::Spine, {8, 0, 0}}, {B::Chest, {8 - breath, 0, 0}},
                    {B::Head, {20, 15, 0}}, {B::LeftFoot, {25, 0, 0}}, {B::RightFoot, {25, 0, 0}}},
                   {}};
  };
  loop("Sleep", 4.0f, {sleep(0, 0), sleep(0.5f, 3)});
}

// Builds the whole list by letting each group append to it. The order of the calls sets the order
// of AllClips, and so which clip FindClip would return if two had the same name.
std::vector<AnimationClip> MakeClips() {
  std::vector<AnimationClip> clips;
  Locomotion(clips);
  Air(clips);
  Actions(clips);
  Evades(clips);
  Attacks(clips);
  Climbing(clips);
  WaterAndSky(clips);
  Household(clips);
  return clips;
}

}  // namespace

// The list is built on the first call and kept until the program ends; C++ makes that first call
// safe to race between threads. The first call must not come from another file's static
// initialiser: the shared poses above are built in that phase too, and a list made before them
// would be kept with empty poses.
const std::vector<AnimationClip>& AllClips() {
  static const std::vector<AnimationClip> clips = MakeClips();
  return clips;
}

// Looks a clip up by its exact name, case included, and returns null when there is none, so the
// caller has to check. The pointer stays valid for the rest of the run because the list is const
// after it is built. The search walks the list from the start, so keep the pointer instead of
// asking again each frame.
const AnimationClip* FindClip(std::string_view name) {
  for (const AnimationClip& clip : AllClips()) {
    if (clip.Name() == name) return &clip;
  }
  return nullptr;
}

}  // namespace engine
