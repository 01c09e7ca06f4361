#include <gtest/gtest.h>

#include <cmath>

#include "game/activities/DragShake.h"
#include "game/activities/Scroller.h"
#include "platform/input/Input.h"
#include "tests/game/activities/BoardFixture.h"

namespace game {
namespace {

using engine::Vector3;

// A toy with a collider wide enough to be pressed at the screen's centre from anywhere
// on the board. Pressed there, the pointer's world point is exactly the camera's
// (0, 0, −10), so a drag frame without a move makes the candidate exactly the position
// the toy had at the press: putting the toy back at the origin in between shows whether
// that candidate was taken.
template <class Toy>
class DragToy : public testing::Test, public test::Board {
 protected:
  DragToy() {
    object = Touchable("Toy", {});
    object->GetComponent<engine::BoxCollider>()->SetSize({30, 10, 1});
    toy = object->AddComponent<Toy>();
    heard.Watch(*toy, *lens);
  }

  // Where the toy is after one drag frame whose candidate is exactly `candidate`.
  Vector3 AfterCandidate(Vector3 candidate) {
    object->GetTransform().SetPosition(candidate);
    ui.MouseDown(Pixel(0, 0));
    Frames();
    object->GetTransform().SetPosition({});
    Frames();
    return object->GetTransform().Position();
  }

  Vector3 At() const { return object->GetTransform().Position(); }

  engine::GameObject* object;
  Toy* toy;
  test::Notifications heard;
};

struct LimitCase {
  const char* name;
  Vector3 candidate;
  bool taken;
};

float Inward(double limit) {
  const auto nearest = static_cast<float>(limit);
  return std::nextafter(nearest, 0.0f);
}

// Limits are compared in double precision: the float nearest a limit may lie on either
// side of it, and only its side decides.
class ShakeLimits : public DragToy<DragShake>, public testing::WithParamInterface<LimitCase> {};

TEST_P(ShakeLimits, OnlyCandidatesStrictlyInsideTheRectangleAreTaken) {
  const LimitCase& c = GetParam();
  const Vector3 at = AfterCandidate(c.candidate);
  EXPECT_EQ(at, c.taken ? c.candidate : Vector3{});
  EXPECT_EQ(heard.move, 1) << "a refused frame still notifies";
}

INSTANTIATE_TEST_SUITE_P(
    DragShake, ShakeLimits,
    testing::Values(LimitCase{"UpperX", {1.926316f, 0.5f, 0}, false},  // 1.92631602 > 1.926316
                    LimitCase{"InsideUpperX", {Inward(1.926316), 0.5f, 0}, true},
                    LimitCase{"LowerXFloatFallsInside", {-2.001303f, 0.5f, 0}, true},  // −2.00130296
                    LimitCase{"BelowLowerX", {std::nextafter(-2.001303f, -3.0f), 0.5f, 0}, false},
                    LimitCase{"UpperY", {0.5f, 3.447724f, 0}, false},
                    LimitCase{"InsideUpperY", {0.5f, Inward(3.447724), 0}, true},
                    LimitCase{"LowerYFloatFallsInside", {0.5f, -3.518781f, 0}, true},
                    LimitCase{"BelowLowerY", {0.5f, std::nextafter(-3.518781f, -4.0f), 0}, false},
                    LimitCase{"ZIsFree", {0.5f, 0.5f, 7}, true}),
    [](const testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.name); });

class ScrollLimits : public DragToy<Scroller>, public testing::WithParamInterface<LimitCase> {};

TEST_P(ScrollLimits, CandidatesWithinTheRangeLimitsIncludedAreTakenAtZeroDepthAndTheToysHeight) {
  const LimitCase& c = GetParam();
  const Vector3 at = AfterCandidate(c.candidate);
  EXPECT_EQ(at, c.taken ? (Vector3{c.candidate.x, 0, 0}) : Vector3{});
  EXPECT_EQ(heard.move, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Scroller, ScrollLimits,
    testing::Values(LimitCase{"UpperFloatFallsOutside", {5.871284f, 1, 3}, false},  // 5.87128401
                    LimitCase{"InsideUpper", {Inward(5.871284), 1, 3}, true},
                    LimitCase{"LowerFloatFallsOutside", {-9.922592f, 1, 3}, false},  // −9.92259216
                    LimitCase{"InsideLower", {Inward(-9.922592), 1, 3}, true},
                    LimitCase{"YIsNeverTaken", {0.5f, 4, -2}, true}),
    [](const testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.name); });

using Shaking = DragToy<DragShake>;

TEST_F(Shaking, PastTheEdgeTheToyWaitsThenJumpsBackUnderThePointer) {
  ui.MouseDown(Pixel(0, 0));
  Frames();
  ui.MouseMove(Pixel(1, 0));
  Frames();
  EXPECT_NEAR(At().x, 1, 1e-4f);
  ui.MouseMove(Pixel(2.5f, 0));  // past x 1.93
  Frames();
  EXPECT_NEAR(At().x, 1, 1e-4f);
  ui.MouseMove(Pixel(2.5f, 2));  // y alone does not move it while x is out
  Frames();
  EXPECT_NEAR(At().y, 0, 1e-4f);
  ui.MouseMove(Pixel(1.5f, 2));
  Frames();
  EXPECT_NEAR(At().x, 1.5f, 1e-4f);
  EXPECT_NEAR(At().y, 2, 1e-4f);
  EXPECT_EQ(At().z, 0);
  EXPECT_EQ(heard.move, 4);

  ui.MouseUp(Pixel(1.5f, 2));
  Frames(2);
  EXPECT_NEAR(At().x, 1.5f, 1e-4f) << "dropped where it was";
  EXPECT_TRUE(engine::Input::CursorVisible());
  EXPECT_EQ((std::vector<int>{heard.down, heard.up}), (std::vector<int>{1, 1}));
}

using Scrolling = DragToy<Scroller>;

TEST_F(Scrolling, LogsEachStepAndMovesOnlySideways) {
  object->GetTransform().SetPosition({-2, 1.5f, 4});
  ui.MouseDown(Pixel(0, 0));
  Frames();
  EXPECT_FALSE(engine::Input::CursorVisible());
  ui.MouseMove(Pixel(-1, 2));
  Frames();
  EXPECT_NEAR(At().x, -3, 1e-4f);
  EXPECT_EQ(At().y, 1.5f);
  EXPECT_EQ(At().z, 0) << "forced to 0 at the first accepted frame";
  ui.MouseMove(Pixel(-8.5f, 2));  // −10.5 m: out
  Frames();
  EXPECT_NEAR(At().x, -3, 1e-4f);
  ui.MouseUp(Pixel(-8.5f, 2));
  Frames();
  EXPECT_TRUE(engine::Input::CursorVisible());
  EXPECT_EQ(events.Log("info"), (std::vector<std::string>{"tpuchDown", "movig", "tpuch Up"}));
  EXPECT_EQ((std::vector<int>{heard.down, heard.move, heard.up}), (std::vector<int>{1, 2, 1}));
}

}  // namespace
}  // namespace game
