/*
 * Feeds DecodePicture a table of byte strings and checks which of them decode and how each refusal
 * is worded. PngHeader and Put32 build small PNG files by hand, so that a row can claim a size or
 * a chunk layout with no pixels behind it. The shipped picture is the one good row, and pieces of
 * it make two of the broken ones.
 */
#include "platform/render/PictureFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG stores numbers with the highest byte first: 9000, which is 0x2328, is pushed as 00 00 23 28.
void Put32(Bytes& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A PNG file's signature and header, claiming `width` by `height` pixels of 8-bit RGBA,
// and no pixels.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The length counts the chunk's data alone, 4 + 4 bytes of size and the 5 below, not its type or
  // checksum.
  Put32(bytes, 13);
  bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
  Put32(bytes, width);
  Put32(bytes, height);
  bytes.insert(bytes.end(), {8, 6, 0, 0, 0});
  Put32(bytes, 0);  // the checksum, which stb_image does not test
  return bytes;
}

TEST(DecodePicture, DecodesShippedPicturesAndRefusesOthersBeforeDecoding) {
  std::ifstream in(std::filesystem::path(MOMSDAY_ASSET_DIR) / "pictures" / "Check.png", std::ios::binary);
  const Bytes check((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Bytes empty_data = PngHeader(10, 10);
  for (const char* type : {"IDAT", "IEND"}) {
    Put32(empty_data, 0);
    empty_data.insert(empty_data.end(), type, type + 4);
    Put32(empty_data, 0);
  }
  struct Case {
    const char* what;
    Bytes bytes;
    const char* says;  // the start of the problem; empty: decodes
  };
  // 5000 x 5000 keeps both sides under 8192 but makes 25000000 pixels, so it reaches the limit on
  // the area; 9000 x 1 breaks only the limit on a side.
  const Case cases[] = {
      {"a shipped picture", check, ""},
      {"nothing", {}, "is not a PNG picture"},
      {"a bitmap", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "is not a PNG picture"},
      {"a JPEG picture", {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F', 0}, "is not a PNG picture"},
      {"a signature alone", Bytes(check.begin(), check.begin() + 8), "cannot be read as a picture"},
      {"a picture cut short", Bytes(check.begin(), check.begin() + static_cast<long>(check.size() / 2)),
       "has a chunk that runs past the end of the file"},
      {"an empty first IDAT chunk", empty_data, "has an empty first IDAT chunk"},
      {"a header without pixels", PngHeader(10, 10), "cannot be read as a picture"},
      {"a side too long", PngHeader(9000, 1), "is 9000 x 1 pixels; a side may have at most 8192"},
      {"too many pixels", PngHeader(5000, 5000), "is 5000 x 5000 pixels; a picture may have at most 16777216 pixels"},
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<Picture> picture = DecodePicture(c.bytes, problem);
    // Any text starts with an empty string, so for the good row it is the has_value() check below
    // that counts.
    EXPECT_TRUE(problem.starts_with(c.says)) << c.what << ": " << problem;
    EXPECT_EQ(picture.has_value(), c.says[0] == '\0') << c.what;
    if (picture) {
      EXPECT_EQ(picture->width, 96) << c.what;
      EXPECT_EQ(picture->rgba.size(), std::size_t{4} * 96 * 96) << c.what;
    }
  }
}

}  // namespace
}  // namespace engine
