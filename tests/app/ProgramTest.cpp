// The momsday program as a shell starts it: in a folder of its own, without a display,
// its standard output a file, a full device or closed.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Full is the device /dev/full, where every write fails for lack of space; Closed starts the
// program without descriptor 1.
enum class Output { File, Full, Closed };

// The code stays -1 when the program could not be started.
struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs the program to its end and collects what it wrote. Its output goes to files in the folder,
// not pipes, so nothing has to be drained while it runs and waiting cannot block on a full pipe.
Outcome Play(const std::vector<std::string>& args, Output output, const fs::path& folder) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    // Without these the program finds no display named in its environment, even when the tests run
    // on a desktop. The data folder is dropped too, to be replaced by one inside the test's own
    // folder.
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER" && name != "XDG_DATA_HOME") {
      environment.push_back(text);
    }
  }
  environment.push_back("XDG_DATA_HOME=" + (folder / "data").string());
  std::vector<char*> envp;
  // The pointers reach into the strings of environment, which must neither grow nor go before the
  // spawn. The same holds for words and argv below; both arrays end in a null, as exec requires.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {MOMSDAY_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const fs::path out = folder / "stdout.txt";
  const fs::path err = folder / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order they are added, before the program is loaded,
  // so a relative program path would be looked up from this folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  switch (output) {
    case Output::File: posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); break;
    case Output::Full: posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0); break;
    case Output::Closed: posix_spawn_file_actions_addclose(&actions, 1); break;
  }
  // With descriptor 1 closed, this file may open as 1 at first, but the spawn moves it to 2 and 1
  // is closed again when the program starts.
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  Outcome outcome;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return outcome;
  int status = 0;
  waitpid(child, &status, 0);
  // A program killed by a signal gets the shell's form of code: an abort, signal 6, gives 134,
  // which no case expects.
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.out = engine::test::ScratchFolder::Read(out);
  outcome.err = engine::test::ScratchFolder::Read(err);
  return outcome;
}

struct Case {
  const char* what;
  std::vector<std::string> args;
  Output output;
  int code;
  std::string out;  // what standard output holds (a part of it)
  std::string err;  // the same of standard error
};

TEST(MomsdayProgram, ExitCodesSayWhetherTheRunDidWhatItWasAsked) {
  // Code 0 is a run that did its work, 1 one that failed at it, and 2 a command line that is wrong
  // in itself. A closed output fails a run only if it has something to print there, hence the two
  // closed cases that differ by the trace.
  const std::vector<Case> cases = {
      {"help", {"--help"}, Output::File, 0, "  --version ", ""},
      {"version", {"--version"}, Output::File, 0, "momsday " MOMSDAY_VERSION "\n", ""},
      {"an unknown option", {"--fast"}, Output::File, 2, "", "unknown option --fast\nusage: momsday"},
      {"a picture without a window", {"--headless", "--screenshot", "shot.png"}, Output::File, 2, "",
       "--screenshot needs a window, which --headless has not"},
      {"a picture without a display", {"--screenshot", "shot.png"}, Output::File, 1, "",
       "no display to take the screenshot in"},
      {"a folder for a script", {"--headless", "--script", "."}, Output::File, 1, "", "cannot read the script .: is a folder"},
      {"a short run", {"--headless", "--frames", "3"}, Output::File, 0, "[frame 0", ""},
      {"a full standard output", {"--headless", "--frames", "3"}, Output::Full, 1, "",
       "cannot write to standard output"},
      {"a closed standard output", {"--headless", "--frames", "3"}, Output::Closed, 1, "", "standard output is closed"},
      {"a closed standard output, nothing printed", {"--headless", "--frames", "3", "--trace", "run.jsonl"},
       Output::Closed, 0, "", ""},
      {"help to a full standard output", {"--help"}, Output::Full, 1, "", "cannot write to standard output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps one run's files from being found by the next.
    const engine::test::ScratchFolder folder;
    const Outcome outcome = Play(c.args, c.output, folder.Path());
    EXPECT_EQ(outcome.code, c.code) << outcome.err;
    // An empty text is found in anything, so a case that gives none leaves standard output
    // unchecked. For standard error, below, an empty text demands silence instead.
    EXPECT_NE(outcome.out.find(c.out), std::string::npos) << outcome.out;
    if (c.err.empty()) {
      EXPECT_EQ(outcome.err, "");
    } else {
      EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.err;
    }
    // No case may leave a picture behind, least of all those that asked for one and were refused.
    EXPECT_FALSE(fs::exists(folder.Path() / "shot.png"));
  }
}

// Had nothing held its place, the trace would open as the closed standard output and
// take what the run prints there.
TEST(MomsdayProgram, AClosedStandardOutputIsNotTakenByTheTrace) {
  const engine::test::ScratchFolder folder;
  const Outcome outcome = Play({"--frames", "3", "--trace", "run.jsonl"}, Output::Closed, folder.Path());
  EXPECT_EQ(outcome.code, 1);
  EXPECT_NE(outcome.err.find("standard output is closed"), std::string::npos) << outcome.err;
  std::ifstream trace(folder.Path() / "run.jsonl");
  int lines = 0;
  // Trace lines are JSON objects, so a printed line starting with a bracket, as in "[frame 0",
  // would fail here.
  for (std::string line; std::getline(trace, line); ++lines) ASSERT_EQ(line.front(), '{') << line;
  // A missing or empty trace would pass the loop without a single check.
  EXPECT_GT(lines, 0);
}

// A wrong command line gets the short usage; the full list is for --help.
TEST(MomsdayProgram, AWrongCommandShowsTheUsageAndPointsToHelp) {
  const engine::test::ScratchFolder folder;
  const Outcome outcome = Play({"--frames", "ten"}, Output::File, folder.Path());
  EXPECT_EQ(outcome.code, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("Run momsday --help for every option."), std::string::npos) << outcome.err;
  // Two leading spaces mark an option's line in the full list, so finding none shows that only the
  // short usage was printed.
  EXPECT_EQ(outcome.err.find("  --frames N "), std::string::npos) << outcome.err;
}

// Every option the command line's documentation lists has a line of its own in --help.
TEST(MomsdayProgram, HelpHasALineForEveryDocumentedOption) {
  std::ifstream doc(fs::path(MOMSDAY_TEST_DIR) / ".." / "docs" / "scenarios.md");
  ASSERT_TRUE(doc);
  // Matches a table row that opens with an option in backquotes and captures the bare name: a cell
  // holding --frames N gives --frames.
  const std::regex row(R"(^\| `(--[a-z-]+)[ `])");
  std::vector<std::string> options;
  for (std::string line; std::getline(doc, line);) {
    std::smatch match;
    if (std::regex_search(line, match, row)) options.push_back(match[1]);
  }
  // Should the table change its form, the pattern would match nothing and the loop below would
  // pass unseen.
  ASSERT_GE(options.size(), 15u);

  const engine::test::ScratchFolder folder;
  const Outcome help = Play({"--help"}, Output::File, folder.Path());
  ASSERT_EQ(help.code, 0);
  for (const std::string& option : options) {
    // The name must end at a space or a line break, so a longer option cannot stand in for a
    // shorter one. Some lowercase text must follow, on the same line or, after a break, on the
    // next.
    EXPECT_TRUE(std::regex_search(help.out, std::regex("\n  " + option + "[ \n][^\n]*[a-z]")))
        << option << " has no line of its own in:\n" << help.out;
  }
}

}  // namespace
