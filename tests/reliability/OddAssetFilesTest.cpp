// Whatever stands in an asset file's place (a named pipe, a folder, a link to an endless
// device, a file far larger than any asset) is reported as a problem of that file by the
// loaders `--validate` runs, never a hang, an exhausted memory or an escaping exception.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Diagnostics.h"
#include "platform/host/AssetValidator.h"
#include "platform/host/EngineTypes.h"
#include "tests/support/ScratchFolder.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary that closes at the end of its statement, so the text is in the file
// when this returns.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Copies a real asset to the name the scene below refers to. A missing source or a target already
// there throws, which fails the test.
void CopyShipped(const fs::path& root, const std::string& from, const std::string& to) {
  fs::create_directories((root / to).parent_path());
  fs::copy_file(fs::path(MOMSDAY_ASSET_DIR) / from, root / to);
}

// One scene that reaches a file of every kind the engine reads.
void WriteGame(const fs::path& root) {
  // The names must agree from file to file: the build list leads to Room.json, and that to the
  // prefab, the controller, the material, the sound, the font and the picture. A file nothing led
  // to might never be opened, and its impostor would go unnoticed.
  Write(root / "build.json", R"({"scenes": [{"name": "Room", "file": "scenes/Room.json"}]})");
  Write(root / "physics.json", R"({"layers": {"8": "Ragdoll"}})");
  Write(root / "materials/Paint.json", R"({"color": [1, 0.5, 0.2]})");
  Write(root / "prefabs/Chair.json", R"({"name": "Chair", "root": {"name": "Chair"}})");
  CopyShipped(root, "controllers/sitting.json", "controllers/Sit.json");
  CopyShipped(root, "sounds/Tick.wav", "sounds/Ding.wav");
  CopyShipped(root, "fonts/DejaVuSans.ttf", "fonts/Face.ttf");
  CopyShipped(root, "pictures/Check.png", "pictures/Sun.png");
  Write(root / "scenes/Room.json", R"({"name": "Room", "objects": [
    {"name": "Chair", "prefab": "Chair"},
    {"name": "Mom", "components": [{"type": "Animator", "fields": {"controller": "Sit"}},
                                   {"type": "MeshRenderer", "fields": {"mesh": "Box", "material": "Paint"}},
                                   {"type": "AudioSource", "fields": {"clip": "Ding"}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Title", "components": [{"type": "UIRect"}, {"type": "Text", "fields": {"font": "fonts/Face.ttf"}}]},
      {"name": "Sun", "components": [{"type": "UIRect"}, {"type": "Image", "fields": {"sprite": "pictures/Sun.png"}}]}]}]})");
}

TEST(OddAssetFiles, AreReportedAsProblemsOfTheirFile) {
  engine::RegisterEngineTypes();
  {
    // The untouched game must validate first; otherwise the failures expected below could come
    // from the fixture and not from the impostors.
    const engine::test::ScratchFolder folder;
    WriteGame(folder.Path());
    engine::Diagnostics diagnostics;
    ASSERT_TRUE(engine::ValidateAssets(folder.Path(), diagnostics)) << diagnostics.ToString();
  }
  // Relative to the game's folder and with forward slashes, because the same text is looked for in
  // the report.
  const char* files[] = {"build.json",          "physics.json",        "scenes/Room.json", "prefabs/Chair.json",
                         "controllers/Sit.json", "materials/Paint.json", "sounds/Ding.wav",  "fonts/Face.ttf",
                         "pictures/Sun.png"};
  struct Impostor {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing. They must return
    // void, since a failing ASSERT leaves its function with a bare return.
    void (*make)(const fs::path& file);
    const char* says;
  };
  const Impostor impostors[] = {
      {"a named pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "is a named pipe, not a regular file"},
      {"a folder", [](const fs::path& file) { fs::create_directory(file); }, "is a folder, not a file"},
      {"a link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
       "is a device, not a regular file"},
      // Sparse: larger than the limit of every kind, yet taking no room on the disk.
      {"a file of 200 MiB", [](const fs::path& file) {
         // Makes the empty file that resize_file needs. The braces matter: with parentheses this
         // would declare a stream named `file` and open nothing.
         std::ofstream{file};
         // 200 << 20 is 209,715,200 bytes.
         fs::resize_file(file, std::uintmax_t{200} << 20);
       },
       "bytes; a file of its kind may have at most"},
  };
  for (const char* file : files) {
    for (const Impostor& impostor : impostors) {
      // A new game for each of the 36 pairs of file and impostor, so each report is about one odd
      // file alone.
      const engine::test::ScratchFolder folder;
      WriteGame(folder.Path());
      // The name must be free first: making a pipe or a link fails where something already stands.
      fs::remove(folder.Path() / file);
      impostor.make(folder.Path() / file);
      engine::Diagnostics diagnostics;
      EXPECT_FALSE(engine::ValidateAssets(folder.Path(), diagnostics)) << file << " as " << impostor.name;
      const std::string report = diagnostics.ToString();
      // A failed validation is not enough: the report must name this very file and, below, say
      // what is wrong with it.
      EXPECT_NE(report.find(file), std::string::npos) << file << " as " << impostor.name << ":\n" << report;
      EXPECT_NE(report.find(impostor.says), std::string::npos) << file << " as " << impostor.name << ":\n" << report;
    }
  }
}

}  // namespace
}  // namespace reliability
