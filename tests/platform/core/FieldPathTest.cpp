/*
 * Resolves dotted paths such as "PathBoard.gauges.1.level" from an object or a bare record to a
 * slot, then reads or writes JSON through that slot. The fixture builds one small world whose
 * board refers to a door under an inactive hub, so paths can cross records, lists and references.
 * Read and Write both start at the board object and look the path up afresh on each call. A failed
 * lookup carries an error text instead of a slot, while a refused write reports through the
 * context's callback and leaves the value as it was.
 */
#include "platform/core/FieldPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// A record rather than a Component: it is reached through a field that holds it, or through the
// FindField overload that takes a type and a pointer.
struct PathStats {
  static constexpr const char* kTypeName = "PathStats";
  int hp = 3;
  std::vector<float> marks{0.5f, 1.5f};
  Ref<GameObject> target;
  static void Describe(ClassBuilder<PathStats>& c) {
    c.Field("hp", &PathStats::hp);
    c.Field("marks", &PathStats::marks);
    c.Field("target", &PathStats::target);
  }
};

class PathGauge : public Component {
 public:
  static constexpr const char* kTypeName = "PathGauge";
  static void Describe(ClassBuilder<PathGauge>& c) {
    // The rule applies to writes by path too: -0.5 is reported and the old level stays.
    c.Field("level", &PathGauge::level).NonNegative();
    c.Field("label", &PathGauge::label);
    c.Field("note", &PathGauge::note);
  }
  // 0.1 has no exact float form, which makes this default a test of how a float is turned into
  // JSON.
  float level = 0.1f;
  std::string label;
  // Unlike label, this may be null, and null is kept apart from the empty text.
  NullableText note;
};

class PathBoard : public Component {
 public:
  static constexpr const char* kTypeName = "PathBoard";
  static void Describe(ClassBuilder<PathBoard>& c) {
    c.Field("stats", &PathBoard::stats);
    c.Field("gauges", &PathBoard::gauges);
    c.Field("door", &PathBoard::door);
    c.Field("nothing", &PathBoard::nothing);
    c.Field("tint", &PathBoard::tint);
  }
  PathStats stats;
  std::vector<Ref<PathGauge>> gauges;
  Ref<GameObject> door;
  // The fixture leaves this unset, for paths that read an empty reference or try to go on through
  // it.
  Ref<GameObject> nothing;
  Color tint{1, 0.5f, 0, 1};
};

// Board ─ PathBoard, PathGauge "own"
// Hub (inactive, at x = 1) ─ Door (at y = 2 under it) ─ PathGauge "door"
class FieldPathTest : public testing::Test {
 protected:
  // The references are set last, once the objects and gauges they point to exist. The door's world
  // position comes out as (1, 2, 0): x from the hub, y from its own local position.
  FieldPathTest() {
    board_object = world.CreateObject("Board");
    board = board_object->AddComponent<PathBoard>();
    PathGauge* own = board_object->AddComponent<PathGauge>();
    own->label = "own";
    hub = world.CreateObject("Hub");
    hub->GetTransform().SetLocalPosition({1, 0, 0});
    door = world.CreateObject("Door", hub);
    door->GetTransform().SetLocalPosition({0, 2, 0});
    door->SetTag("Respawn");
    door->SetLayer(4);
    PathGauge* door_gauge = door->AddComponent<PathGauge>();
    door_gauge->label = "door";
    door_gauge->level = 0.75f;
    // Makes the door inactive in the hierarchy while its own flag stays true, so a read of
    // "active" shows which of the two is meant.
    hub->SetActive(false);
    board->stats.target = door;
    // The order matters to the paths below: gauges.0 is the board's own gauge, gauges.1 the
    // door's.
    board->gauges = {own, door_gauge};
    board->door = door;
  }

  // A failed lookup is recorded as a test failure and gives null JSON, so the remaining cases
  // still run and a case that expects null cannot pass by accident.
  Json Read(std::string_view path) {
    const FieldLookup lookup = FindField(*board_object, path);
    EXPECT_TRUE(lookup.slot) << path << ": " << lookup.error;
    return lookup.slot ? lookup.slot->Read() : Json();
  }

  // The problems a write reports, one per line.
  std::string Write(std::string_view path, const Json& value) {
    // An empty result means the value was accepted.
    const FieldLookup lookup = FindField(*board_object, path);
    EXPECT_TRUE(lookup.slot) << path << ": " << lookup.error;
    std::string problems;
    // The first function turns an object path in the JSON into an object, as a write to a
    // reference needs; the second collects complaints in the local text, which outlives the write.
    const ReadContext context{
        [this](std::string_view p) { return world.FindByPath(p); },
        [&problems](const std::string& p, const std::string& message) { problems += p + ": " + message + "\n"; },
    };
    // The path goes along as the name to complain under, so a problem begins with
    // "PathBoard.stats.hp: " for that path.
    if (lookup.slot) lookup.slot->Write(value, context, std::string(path));
    return problems;
  }

  World world;
  GameObject* board_object = nullptr;
  PathBoard* board = nullptr;
  GameObject* hub = nullptr;
  GameObject* door = nullptr;
};

TEST_F(FieldPathTest, ReadsThroughRecordsListsAndReferences) {
  // Braced numbers become JSON arrays, and a reference reads as the path of its object.
  const std::vector<std::pair<std::string, Json>> cases = {
      {"PathBoard.stats.hp", 3},
      {"PathBoard.stats.marks", {0.5, 1.5}},
      {"PathBoard.stats.marks.1", 1.5},
      {"PathBoard.stats.target", "Hub/Door"},
      {"PathBoard.nothing", nullptr},
      {"PathBoard.tint", {1.0, 0.5, 0.0, 1.0}},
      {"PathBoard.gauges.0.label", "own"},
      {"PathBoard.gauges.1.level", 0.75},
      {"PathBoard.gauges.1.note", nullptr},
      {"PathBoard.gauges.1.enabled", true},
      // The gauge's own float, in its shortest form rather than 0.10000000149011612.
      {"PathGauge.level", 0.1},
      {"PathBoard.door.PathGauge.label", "door"},
      {"PathBoard.door.name", "Door"},
      {"PathBoard.door.tag", "Respawn"},
      {"PathBoard.door.layer", 4},
      // The door's own flag, although its parent is inactive.
      {"PathBoard.door.active", true},
      {"PathBoard.door.position", {1.0, 2.0, 0.0}},
      {"Transform.localPosition", {0.0, 0.0, 0.0}},
      {"position", {0.0, 0.0, 0.0}},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(Read(path), expected) << path;
}

TEST_F(FieldPathTest, APathEndingOnAComponentReadsAllItsFields) {
  // The inner pairs make a JSON object. Equality also shows that "enabled" is not among the fields
  // read this way, although it can be read by its own path.
  EXPECT_EQ(Read("PathGauge"), (Json{{"label", "own"}, {"level", 0.1}, {"note", nullptr}}));
  // A reference at the end stays the reference: its object's path.
  EXPECT_EQ(Read("PathBoard.gauges.1"), "Hub/Door");
}

TEST_F(FieldPathTest, WritesGoThroughSettersAndReadBack) {
  // The cases share one world and run in order, so later ones see earlier writes. Renaming the
  // door does not break the paths after it, because they reach it by reference and not by name.
  const std::vector<std::pair<std::string, Json>> cases = {
      {"PathBoard.stats.hp", 7},
      {"PathBoard.stats.marks.0", 2.5},
      {"PathBoard.stats.target", "Board"},
      {"PathBoard.gauges.0.label", "left shift"},
      // A text that may be null takes the empty text, and null again after a text.
      {"PathBoard.gauges.0.note", ""},
      {"PathBoard.gauges.1.note", "ajar"},
      {"PathBoard.gauges.1.note", nullptr},
      {"PathBoard.door.PathGauge.level", 0.3},
      {"PathBoard.door.position", {4.0, 5.0, 6.0}},
      {"PathBoard.door.name", "Gate"},
      {"PathBoard.door.layer", 9},
      {"PathBoard.gauges.1.enabled", false},
      {"rotation", {0.0, 90.0, 0.0}},
      {"active", false},
  };
  for (const auto& [path, value] : cases) {
    // Writing must report nothing, and reading the same path must give back the very value
    // written.
    EXPECT_EQ(Write(path, value), "") << path;
    EXPECT_EQ(Read(path), value) << path;
  }
  // From here on the C++ state itself is checked, since a write and a read that were wrong in the
  // same way would still agree with each other.
  EXPECT_EQ(board->stats.target.Get(), board_object);
  EXPECT_FALSE(board->gauges[1]->Enabled());
  EXPECT_EQ(board->gauges[0]->note, NullableText(""));
  EXPECT_EQ(board->gauges[1]->note, std::nullopt);
  // A path without a component in front names a property of the starting object, here the board's
  // own flag.
  EXPECT_FALSE(board_object->ActiveSelf());
  // A world position under a parent at x = 1.
  EXPECT_EQ(door->GetTransform().LocalPosition(), Vector3(3, 5, 6));
  EXPECT_EQ(world.FindByPath("Hub/Gate"), door);
}

TEST_F(FieldPathTest, AValueThatDoesNotFitIsReportedAndChangesNothing) {
  // Wrong JSON types, an unknown object, a list that is too short and values that break a rule are
  // mixed here. Note that 1 is not taken for true, and that 3e38 would still fit a float.
  const std::vector<std::pair<std::string, Json>> cases = {
      {"PathBoard.stats.hp", "many"},
      {"PathBoard.stats.target", "No/Such"},
      {"PathBoard.door.active", 1},
      {"PathBoard.door.position", {1, 2}},
      {"PathBoard.gauges.0.enabled", "yes"},
      {"PathBoard.gauges.0.note", false},
      {"PathBoard.gauges.0.label", nullptr},
      // Names and tags that scene files refuse.
      {"PathBoard.door.name", ""},
      {"PathBoard.door.name", "Hub/Door"},
      {"PathBoard.door.tag", ""},
      // The rules of a field's declaration, as in a scene file.
      {"PathGauge.level", -0.5},
      {"Transform.localScale", {3e38, 1, 1}},
  };
  for (const auto& [path, value] : cases) {
    const Json before = Read(path);
    const std::string problems = Write(path, value);
    // An empty text fails this check as well, so a value that was silently accepted is caught
    // here.
    EXPECT_TRUE(problems.starts_with(path + ": ")) << path << " -> " << problems;
    EXPECT_EQ(Read(path), before) << path;
  }
}

TEST_F(FieldPathTest, NamesThePartThatMatchesNothing) {
  // Destroying is carried out by the step. After it the board's door reference reads as empty, the
  // same as one that was never set.
  world.Destroy(door);
  world.Step(FrameClock::kTicksPerSecond / 60);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"PathBoard.nope", "PathBoard has no field \"nope\""},
      {"Nope.level", "\"Nope\" is neither a component type nor an object property"},
      {"PathStats.hp", "\"PathStats\" is neither a component type"},  // a record, not a component
      {"Transform.localPosition.x", "\"Transform.localPosition\" is a Vector3; nothing follows it"},
      {"PathBoard.stats.marks.2", "\"PathBoard.stats.marks\" has 2 elements; there is no \"2\""},
      {"PathBoard.stats.marks.first", "\"PathBoard.stats.marks\" is a list; \"first\" is not an index"},
      {"PathBoard.stats.marks.-1", "is not an index"},
      {"PathBoard.nothing.active", "\"PathBoard.nothing\" is empty"},
      {"PathBoard.door.active", "\"PathBoard.door\" is empty"},  // destroyed
      {"active.x", "\"active\" is a property; nothing follows it"},
      {"PathBoard..hp", "has an empty part"},
      {"", "has an empty part"},
  };
  for (const auto& [path, message] : cases) {
    const FieldLookup lookup = FindField(*board_object, path);
    EXPECT_FALSE(lookup.slot) << path;
    // Searched for rather than compared, because some of the expected texts are only a part of the
    // message.
    EXPECT_NE(lookup.error.find(message), std::string::npos) << path << ": " << lookup.error;
  }
  GameObject* bare = world.CreateObject("Bare");
  // PathGauge is a known type, so the message names the object that lacks it, unlike the one for
  // "Nope".
  EXPECT_EQ(FindField(*bare, "PathGauge.level").error, "\"Bare\" has no PathGauge");
}

TEST_F(FieldPathTest, ARecordPathStartsWithTheRecordsType) {
  PathStats stats;
  // This overload has no object to search, so the first part must be the name of the type that was
  // passed in.
  const FieldLookup found = FindField(*TypeOf<PathStats>(), &stats, "PathStats.marks.1");
  ASSERT_TRUE(found.slot) << found.error;
  EXPECT_EQ(found.slot->Read(), 1.5);
  // The type name alone gives the whole record as a JSON object.
  EXPECT_EQ(FindField(*TypeOf<PathStats>(), &stats, "PathStats").slot->Read()["hp"], 3);
  EXPECT_EQ(FindField(*TypeOf<PathStats>(), &stats, "Other.hp").error, "starts with \"Other\", not \"PathStats\"");
}

}  // namespace
}  // namespace engine
