/*
 * Builds a scratch folder holding plain files, links, a pipe, a folder and a device, then reads
 * them through ReadAssetFile with a size limit. A read either returns the bytes and leaves the
 * problem text empty, or returns nothing and says what stands at the path. AssetFileExists is
 * asked afterwards about two of the refused paths.
 */
#include "platform/core/AssetFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(ReadAssetFile, ReadsRegularFilesWithinTheLimitAndNamesWhatElseStandsThere) {
  const test::ScratchFolder folder;
  const fs::path& root = folder.Path();
  // The temporary stream dies at the end of the statement, which flushes and closes the file
  // before a case reads it.
  std::ofstream(root / "ten.txt", std::ios::binary) << "0123456789";
  std::ofstream{root / "empty.txt"};
  fs::create_symlink(root / "ten.txt", root / "link.txt");
  ASSERT_EQ(::mkfifo((root / "pipe.json").c_str(), 0600), 0);
  fs::create_directory(root / "folder.json");
  fs::create_symlink("/dev/zero", root / "zero.json");
  fs::create_symlink(root / "nowhere", root / "dangling.json");
  struct Case {
    const char* file;
    std::uintmax_t limit;
    const char* content;  // null: refused
    const char* says;
  };
  // The limit is inclusive: ten bytes pass with a limit of 10 and are refused with 9. Links are
  // followed, so a dangling one counts as missing.
  const Case cases[] = {
      {"ten.txt", 10, "0123456789", ""},
      {"empty.txt", 10, "", ""},
      {"link.txt", 10, "0123456789", ""},
      {"ten.txt", 9, nullptr, "is 10 bytes; a file of its kind may have at most 9"},
      {"pipe.json", 10, nullptr, "is a named pipe, not a regular file"},
      {"folder.json", 10, nullptr, "is a folder, not a file"},
      {"zero.json", 10, nullptr, "is a device, not a regular file"},
      {"missing.json", 10, nullptr, "does not exist"},
      {"dangling.json", 10, nullptr, "does not exist"},
      {"ten.txt/inside", 10, nullptr, "does not exist"},
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<std::string> content = ReadAssetFile(root / c.file, c.limit, problem);
    EXPECT_EQ(content.has_value(), c.content != nullptr) << c.file;
    if (content) {
      EXPECT_EQ(*content, c.content) << c.file;
    }
    EXPECT_EQ(problem, c.says) << c.file;
  }
  // A pipe exists although its content is refused.
  EXPECT_TRUE(AssetFileExists(root / "pipe.json"));
  EXPECT_FALSE(AssetFileExists(root / "dangling.json"));
}

}  // namespace
}  // namespace engine
