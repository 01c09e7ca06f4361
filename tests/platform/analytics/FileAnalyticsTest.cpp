/*
 * Checks that analytics calls come out as "analytics" events and, when a folder is given, also as
 * JSON lines in a file. Report makes five calls and kLines holds the line expected for each in the
 * same order, so the two must change together. The tests vary the folder: a usable one, one
 * blocked by a plain file, and none.
 */
#include "platform/analytics/FileAnalytics.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/EventRecorder.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

using test::EventRecorder;
using test::ScratchFolder;

void Report(Analytics& analytics) {
  analytics.Initialize();
  analytics.ProgressionEvent(ProgressionStatus::Start, "Level Start 3");
  analytics.CustomEvent("LevelStart 3", {{"levelstart ", 3}, {"mom", "Anna"}, {"share", 0.5}});
  analytics.CustomEvent("Nothing", {});
  analytics.LogEvent("Level 3 Complete ");
}

const char* const kLines[] = {
    R"({"kind":"init"})",
    R"({"kind":"progression","status":1,"text":"Level Start 3"})",
    R"({"kind":"custom","name":"LevelStart 3","params":{"levelstart ":3,"mom":"Anna","share":0.5}})",
    R"({"kind":"custom","name":"Nothing","params":{}})",
    R"({"kind":"log","text":"Level 3 Complete "})",
};

TEST(FileAnalytics, EachCallIsAnEventAndALineAppendedInTheSaveFolder) {
  ScratchFolder folder;
  const std::filesystem::path file = folder.Path() / "save" / FileAnalytics::kFileName;
  EventRecorder events;
  {
    // The block ends this instance before a second one opens the same file, as a restarted program
    // would.
    FileAnalytics analytics(folder.Path() / "save");
    Report(analytics);
  }
  FileAnalytics(folder.Path() / "save").LogEvent("again");

  std::string expected;
  for (const char* line : kLines) expected += std::string(line) + "\n";
  EXPECT_EQ(ScratchFolder::Read(file), expected + R"({"kind":"log","text":"again"})" "\n") << "appended, not replaced";
  const std::vector<EventFields> reported = events.Named("analytics");
  ASSERT_EQ(reported.size(), 6u);
  // Compares the five calls of Report; the sixth event comes from "again" and is covered by the
  // count above.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(reported[i].dump(), kLines[i]);
  EXPECT_EQ(events.Log("warning"), std::vector<std::string>{});
}

TEST(FileAnalytics, AFileThatCannotBeWrittenIsReportedOnceAndTheEventsGoOn) {
  ScratchFolder folder;
  // The temporary stream closes at the end of the statement, leaving a plain file at the path used
  // as the folder.
  std::ofstream(folder.Path() / "blocked") << "a file where the save folder should be";
  EventRecorder events;
  FileAnalytics analytics(folder.Path() / "blocked");
  Report(analytics);
  EXPECT_EQ(events.Named("analytics").size(), 5u);
  ASSERT_EQ(events.Log("warning").size(), 1u);
  EXPECT_NE(events.Log("warning")[0].find("analytics: cannot write"), std::string::npos);
}

TEST(FileAnalytics, WithoutAFolderOnlyTheEventsAreKept) {
  EventRecorder events;
  // The returned object lives until the full statement ends, so it outlasts the whole of Report.
  Report(*Analytics::MakeDefault());
  EXPECT_EQ(events.Named("analytics").size(), 5u);
  EXPECT_EQ(events.Log("warning"), std::vector<std::string>{});
}

}  // namespace
}  // namespace engine
