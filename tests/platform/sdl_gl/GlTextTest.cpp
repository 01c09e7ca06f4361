#include "platform/sdl_gl/GlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace engine::desktop {
namespace {

using Bytes = std::vector<unsigned char>;

void Put32(Bytes& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// The start of a font file: its kind and how many table records follow.
Bytes Header(std::uint32_t tag, std::uint16_t tables) {
  Bytes bytes;
  Put32(bytes, tag);
  bytes.push_back(static_cast<unsigned char>(tables >> 8));
  bytes.push_back(static_cast<unsigned char>(tables));
  bytes.resize(12);
  return bytes;
}

// A table record: where the table lies in the file.
void PutTable(Bytes& bytes, std::uint32_t offset, std::uint32_t length) {
  Put32(bytes, 0x676c7966);  // "glyf"
  Put32(bytes, 0);
  Put32(bytes, offset);
  Put32(bytes, length);
}

// stb_truetype would read past the end of each of these, so they are refused before
// anything is baked (and before any GL call: no context is needed here).
TEST(GlTextTest, RefusesFilesThatAreNotWholeFonts) {
  std::ifstream in(std::filesystem::path(MOMSDAY_ASSET_DIR) / "fonts" / "DejaVuSans.ttf", std::ios::binary);
  const Bytes font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(font.size(), 1000u);

  Bytes wrapping = Header(0x00010000, 1);
  PutTable(wrapping, 0xfffffff0, 0x20);  // its end, in 32 bits, falls inside the file
  Bytes past_end = Header(0x4f54544f, 1);  // "OTTO"
  PutTable(past_end, 20, 100);
  struct Case {
    const char* name;
    std::optional<Bytes> bytes;  // none: no file at all
  };
  const Case cases[] = {
      {"missing", std::nullopt},
      {"empty", Bytes{}},
      {"shorter than a header", Bytes(font.begin(), font.begin() + 11)},
      {"not a font", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', ' ', 'a', 't', ' ', 'a', 'l', 'l'}},
      {"a collection of fonts", Header(0x74746366, 0)},  // "ttcf"
      {"a header whose table directory is cut off", Bytes(font.begin(), font.begin() + 12)},
      {"a font cut short", Bytes(font.begin(), font.begin() + 1000)},
      {"a table past the end", past_end},
      {"a table whose end wraps around", wrapping},
  };
  const test::ScratchFolder folder;
  for (const Case& c : cases) {
    const std::filesystem::path file = folder.Path() / (std::string(c.name) + ".ttf");
    if (c.bytes) {
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(c.bytes->data()), static_cast<std::streamsize>(c.bytes->size()));
    }
    try {
      const GlText text(file);
      ADD_FAILURE() << c.name << ": taken as a font";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr("cannot read the font")) << c.name;
    }
  }
}

}  // namespace
}  // namespace engine::desktop
