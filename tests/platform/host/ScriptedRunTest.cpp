/*
 * Plays a short script that saves one preference through ScriptedRun and checks where the save
 * went and which exit code came back. RunSaving does the run and returns what the tests compare;
 * they differ only in the save folder they pass, which may be empty, named or unusable.
 */
#include "platform/host/ScriptedRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/prefs/FilePreferenceStore.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

using test::ScratchFolder;

// The save folder a run with a script that saves used, how it ended and what it said.
struct Saved {
  std::filesystem::path folder;
  int exit = -1;
  std::string err;
};

Saved RunSaving(const ScratchFolder& scratch, const std::filesystem::path& save_dir) {
  const std::filesystem::path script = scratch.Path() / "save.scenario";
  std::ofstream(script) << "pref set level 4\nframes 2\n";
  RunOptions options;
  // Clears the scene index so that the run is not asked to load a scene.
  options.scene_index.reset();
  options.script_file = script;
  options.save_dir = save_dir;
  // The options hold only pointers to these streams, so they must live until Run returns.
  std::ostringstream trace, err;
  options.trace = &trace;
  options.err = &err;
  Saved saved;
  // The folder is read during setup, while the run's store is installed: an unnamed folder is
  // chosen by the run itself and is gone afterwards. The cast to a reference throws if another
  // kind of store is installed.
  options.setup = [&saved](World&) {
    saved.folder = dynamic_cast<FilePreferenceStore&>(Services::Get<PreferenceStore>()).Folder();
  };
  World world;
  saved.exit = ScriptedRun(options, "", "none").Run(world);
  saved.err = err.str();
  return saved;
}

TEST(ScriptedRun, ARunThatNamesNoSaveFolderSavesIntoOneOfItsOwnGoneAtItsEnd) {
  ScratchFolder scratch;
  const Saved first = RunSaving(scratch, {});
  const Saved second = RunSaving(scratch, {});
  EXPECT_EQ(first.exit, kExitOk) << first.err;
  // Two unnamed runs get different folders directly under the temporary directory, so neither can
  // see the other's saves.
  EXPECT_EQ(first.folder.parent_path(), std::filesystem::temp_directory_path());
  EXPECT_NE(first.folder, second.folder);
  EXPECT_FALSE(std::filesystem::exists(first.folder));

  const Saved named = RunSaving(scratch, scratch.Path() / "saves");
  EXPECT_EQ(named.exit, kExitOk);
  // The run's store holds the folder while it is installed.
  Services::Install<PreferenceStore>(nullptr);
  // A new store reads the value back from disk, which shows that it outlived the run.
  EXPECT_EQ(FilePreferenceStore(scratch.Path() / "saves").GetInt("level"), 4) << "a named folder keeps its saves";
}

// The run plays to its end all the same.
TEST(ScriptedRun, ARunWhoseEverySaveFailedSaysSoAndFails) {
  ScratchFolder scratch;
  // A regular file at this path keeps the store from setting up its folder, so its lock fails and
  // the save cannot be written.
  std::ofstream(scratch.Path() / "blocked") << "a file where the save folder should be";
  const Saved saved = RunSaving(scratch, scratch.Path() / "blocked");
  EXPECT_EQ(saved.exit, kExitFailure);
  EXPECT_NE(saved.err.find("momsday: nothing of this run was saved (cannot lock"), std::string::npos) << saved.err;
}

}  // namespace
}  // namespace engine
