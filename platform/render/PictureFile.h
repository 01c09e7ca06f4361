#pragma once
// Pictures are outside input: a file of the asset folder decoded by stb_image. Only PNG is
// taken (every picture and texture we ship is one, and it keeps stb_image's other, less
// hardened decoders away from our files), and its size is checked from its header before
// any pixel is decoded, since a small file may claim a vast picture.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PictureLimit {
  static constexpr int kMaxSide = 8192;                 // pixels; our largest picture has 96
  static constexpr std::int64_t kMaxPixels = 1 << 24;   // 64 MiB decoded
};

// Decoded pixels, four bytes each (red, green, blue, alpha), rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Empty when `bytes` is a PNG picture within the limits by its header; else what is wrong:
// "is not a PNG picture", "is 9000 x 20 pixels; a side may have at most 8192".
std::string PictureHeaderProblem(std::span<const std::uint8_t> bytes);

// The picture, or nothing with `problem` saying why (the header's problem or stb_image's).
std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes, std::string& problem);

// The picture in an asset file, read as every asset file is (ReadAssetFile), or nothing
// with `problem` saying why.
std::optional<Picture> ReadPicture(const std::filesystem::path& file, std::string& problem);

}  // namespace engine
