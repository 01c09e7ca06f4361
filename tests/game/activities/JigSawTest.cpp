/*
 * Plays a jigsaw board by moving its pieces and checks what gets placed, presented, sounded and
 * reported. Build lays out pieces and slots with a marker, sounds and particles, then adds JigSaw
 * and runs the first frames. Tests bring a piece to its slot with Drop or PlaceNext; JigSaw reacts
 * while frames run, and its progress is read back from the pieces' tags. Tag "1" marks the piece
 * in play, "Untagged" a waiting one and "2" a placed one. The next piece is drawn at random, so
 * tests ask InPlay which it is instead of assuming an index.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/activities/JigSaw.h"
#include "platform/core/Transform.h"
#include "tests/game/activities/BoardFixture.h"

namespace game {
namespace {

using engine::Vector3;

// Answers the completion message.
class PuzzleEnd : public engine::Component {
 public:
  static constexpr const char* kTypeName = "PuzzleEnd";
  // The registered name has to equal the string Build puts in CompleteionCallBack, because the
  // completion message finds its method by name.
  static void Describe(engine::ClassBuilder<PuzzleEnd>& c) { c.Method("Done", &PuzzleEnd::Done); }
  int calls = 0;
  void Done() { ++calls; }
};

// Unit-box pieces in a row at y 3, their slots below them at y −3, piece 0 in play.
class Puzzle : public testing::Test, public test::Board {
 protected:
  // A negative slot_count means as many slots as pieces. The named objects exist before JigSaw is
  // added and the first frames run, and PuzzleEnd sits on the same object as JigSaw to receive its
  // message.
  void Build(int count, int slot_count = -1) {
    if (slot_count < 0) slot_count = count;
    engine::GameObject* pieces = Make("setUpObjects");
    engine::GameObject* slots = Make("settledObjects");
    for (int i = 0; i < count; ++i) Piece(pieces, "Piece", i, 3, true)->SetTag(i == 0 ? "1" : "Untagged");
    for (int i = 0; i < slot_count; ++i) Piece(slots, "Slot", i, -3, false);
    Make("pPos", {0.5f, 1.5f, 0});
    think = Sound("thinkSound");
    for (int k = 1; k <= 4; ++k) Sound("SPARKLE" + std::to_string(k));
    star = Particles("newStar");
    engine::GameObject* board = Make("Board");
    jigsaw = board->AddComponent<JigSaw>();
    jigsaw->CompleteionCallBack = "Done";
    end = board->AddComponent<PuzzleEnd>();
    Frames();
  }

  engine::GameObject* Piece(engine::GameObject* parent, const char* kind, int i, float y, bool shown) {
    engine::GameObject* object = Touchable(kind + std::to_string(i), {X(i), y, 0}, parent);
    object->AddComponent<engine::MeshRenderer>()->SetEnabled(shown);
    return object;
  }
  // Centres are 2 apart and the boxes 1 wide, so neighbours keep a gap of 1 and a piece dropped in
  // its own column cannot touch the next slot. Piece 0 is at -30, piece 21 at 12.
  static float X(int i) { return -30.0f + 2.0f * static_cast<float>(i); }

  engine::GameObject* PieceAt(int i) const { return jigsaw->setUpObjects[static_cast<std::size_t>(i)].Get(); }
  engine::GameObject* SlotAt(int i) const { return jigsaw->settledObjects[static_cast<std::size_t>(i)].Get(); }
  std::vector<int> InPlay() const {
    std::vector<int> found;
    for (std::size_t i = 0; i < jigsaw->setUpObjects.size(); ++i) {
      if (jigsaw->setUpObjects[i]->CompareTag("1")) found.push_back(static_cast<int>(i));
    }
    return found;
  }
  // Puts piece i `gap` metres above touching its slot (0: the boxes' faces meet).
  void Drop(int i, float gap = 0) {
    // The slot's centre is at -3, so its top face is at -2.5; a piece centred at -2 has its bottom
    // face there too. A gap of 0.001 lifts it just clear.
    PieceAt(i)->GetTransform().SetPosition({X(i), -2 + gap, 0});
    Frames();
  }
  // Places the piece in play, whichever it is.
  void PlaceNext() {
    const std::vector<int> playing = InPlay();
    // A failed ASSERT leaves only this helper, not the calling test. The index is taken before the
    // drop, since placing the piece changes which one is in play.
    ASSERT_EQ(playing.size(), 1u);
    Drop(playing.front());
  }
  // Counts the draws that ended in a presented piece, by their log line, so a test can show that a
  // placement caused no further one.
  int Draws() const {
    const std::vector<std::string> lines = events.Log("info");
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [](const std::string& line) { return line.starts_with("random piece is "); }));
  }

  JigSaw* jigsaw = nullptr;
  PuzzleEnd* end = nullptr;
  engine::AudioSource* think = nullptr;
  engine::ParticleSystem* star = nullptr;
};

TEST_F(Puzzle, ListsPairChildrenByIndexAsFarAsBothGo) {
  Build(3, 5);
  ASSERT_EQ(jigsaw->setUpObjects.size(), 3u);
  ASSERT_EQ(jigsaw->settledObjects.size(), 3u);
  EXPECT_EQ(PieceAt(2)->Name(), "Piece2");
  EXPECT_EQ(SlotAt(2)->Name(), "Slot2");
}

TEST_F(Puzzle, APieceInPlayWhoseBoxMeetsItsSlotsIsPlaced) {
  Build(22);
  Drop(0, 0.001f);
  EXPECT_TRUE(PieceAt(0)->CompareTag("1")) << "a millimetre apart";
  Drop(0);
  EXPECT_TRUE(PieceAt(0)->CompareTag("2"));
  EXPECT_EQ(jigsaw->objCounter, 1);
  EXPECT_FALSE(PieceAt(0)->ActiveSelf());
  EXPECT_FALSE(PieceAt(0)->GetComponent<engine::Renderer>()->Enabled());
  EXPECT_TRUE(SlotAt(0)->GetComponent<engine::Renderer>()->Enabled());
  EXPECT_EQ(Calls("tween", "object", "settledObjects/Slot0"), (std::vector<std::string>{"start"}));
  EXPECT_EQ(InPlay().size(), 1u);
  // The last log line must name the same index that now carries tag "1", which ties the logged
  // draw to the piece really presented.
  EXPECT_EQ(events.Log("info").back(), "random piece is " + std::to_string(InPlay().front()));
}

// Each piece meets one condition without the other: piece 5 overlaps its slot but is not in play,
// piece 0 is in play but lies on a neighbour's slot.
TEST_F(Puzzle, OnlyThePieceInPlayAndOnlyOnItsOwnSlotCounts) {
  Build(22);
  PieceAt(5)->GetTransform().SetPosition({X(5), -3, 0});  // waiting, right on its slot
  PieceAt(0)->GetTransform().SetPosition({X(1), -3, 0});  // in play, on slot 1
  Frames(3);
  EXPECT_EQ(jigsaw->objCounter, 0);
  EXPECT_TRUE(PieceAt(5)->CompareTag("Untagged"));
  EXPECT_EQ(InPlay(), (std::vector<int>{0}));
}

TEST_F(Puzzle, ThePresentedPieceFliesToTheMarkerWhileSpinningToHalfATurn) {
  Build(22);
  Drop(0);
  const int next = InPlay().front();
  engine::GameObject* piece = PieceAt(next);
  EXPECT_EQ(Calls("audio", "source", "thinkSound"), (std::vector<std::string>{"play-delayed"}));
  Frames(60);
  EXPECT_NEAR(piece->GetTransform().Position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(piece->GetTransform().Position().y, 1.5f, 1e-4f);
  EXPECT_EQ(piece->GetTransform().Position().z, 0);
  Frames(60);
  // The spin covers 540 degrees in 2.4545 s, about 220 a second. After 2 s that is 440, read back
  // as 80; the full 540 reads as 180.
  EXPECT_NEAR(piece->GetTransform().EulerAngles().z, 540.0f * 2 / 2.4545f - 360, 2) << "still turning at 2 s";
  Frames(30);
  EXPECT_NEAR(piece->GetTransform().EulerAngles().z, 180, 1e-3f);
}

TEST_F(Puzzle, TheLastTwoPlacementsPresentTheLastPieceThenCompleteOnce) {
  Build(22);
  for (int i = 0; i < 20; ++i) PlaceNext();
  std::vector<int> waiting;
  for (int i = 0; i < 22; ++i) {
    if (PieceAt(i)->CompareTag("Untagged")) waiting.push_back(i);
  }
  ASSERT_EQ(waiting.size(), 1u);
  // With 20 of 22 placed, one piece is in play and one waits. This placement leaves the draw a
  // single candidate, so the result is certain despite the random choice.
  PlaceNext();
  EXPECT_EQ(InPlay(), waiting);
  EXPECT_EQ(end->calls, 0);
  const int draws = Draws();
  PlaceNext();
  EXPECT_EQ(jigsaw->objCounter, 22);
  EXPECT_EQ(end->calls, 1);
  EXPECT_EQ(Draws(), draws) << "nothing left to present";
  EXPECT_TRUE(InPlay().empty());
  Frames(30);
  EXPECT_EQ(end->calls, 1);
}

TEST_F(Puzzle, WithoutACompletionNameNothingIsSent) {
  Build(22);
  jigsaw->CompleteionCallBack.clear();
  for (int i = 0; i < 22; ++i) PlaceNext();
  EXPECT_EQ(jigsaw->objCounter, 22);
  EXPECT_EQ(end->calls, 0);
}

TEST_F(Puzzle, EachPlacementSparklesOnceAndALaterBurstIsCutShortByTheEarlierStop) {
  Build(22);
  Drop(0);
  int sparkles = 0;
  // Only the total over the four sources is checked, so it does not matter which of them was
  // picked.
  for (int k = 1; k <= 4; ++k) sparkles += static_cast<int>(Calls("audio", "source", "SPARKLE" + std::to_string(k)).size());
  EXPECT_EQ(sparkles, 1);
  EXPECT_EQ(star->Owner().GetTransform().Position(), SlotAt(0)->GetTransform().Position());
  EXPECT_TRUE(star->IsPlaying());

  Frames(11);  // 0.2 s on
  const int second = InPlay().front();
  Drop(second);
  EXPECT_EQ(star->Owner().GetTransform().Position(), SlotAt(second)->GetTransform().Position());
  EXPECT_EQ(Calls("particles", "system", "newStar"), (std::vector<std::string>{"play", "play"}));
  // These 18 frames are just 0.3 s after the second burst began, too early for its own half-second
  // stop.
  Frames(18);  // 0.5 s after the first
  EXPECT_FALSE(star->IsPlaying()) << "the first routine's stop";
  EXPECT_EQ(Calls("particles", "system", "newStar"), (std::vector<std::string>{"play", "play", "stop"}));
}

// The draw covers indices 0 to 21 whatever the size; it ends without presenting when no
// waiting piece is within reach.
TEST_F(Puzzle, ASmallerPuzzleSkipsDrawsPastItsEndAndCompletes) {
  Build(3);
  for (int i = 0; i < 3; ++i) PlaceNext();
  EXPECT_EQ(end->calls, 1);
}

TEST_F(Puzzle, PiecesPastTheDrawsReachAreNeverPresented) {
  Build(25);
  // Indices 0 to 21 can be drawn, so 22 placements use them up. Pieces 22 to 24 keep the count
  // below 25, and completion is never reported.
  for (int i = 0; i < 22; ++i) PlaceNext();
  EXPECT_EQ(jigsaw->objCounter, 22);
  EXPECT_TRUE(InPlay().empty());
  EXPECT_EQ(end->calls, 0);
  for (int i = 22; i < 25; ++i) EXPECT_TRUE(PieceAt(i)->CompareTag("Untagged"));
}

}  // namespace
}  // namespace game
