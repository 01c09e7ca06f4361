/*
 * Decodes PNG bytes into four-channel pixels, refusing bad input before stb_image decodes any of
 * it. ReadPicture loads the file and passes it to DecodePicture, which first runs
 * PictureHeaderProblem: signature, file size, chunk layout, then the dimensions stb_image reads
 * from the header. Problems are phrased to follow a file's name, and an empty string means none.
 */
#include "platform/render/PictureFile.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <stb_image.h>

#include "platform/core/AssetFile.h"

namespace engine {
namespace {

// Reads four bytes, most significant first: 00 00 01 02 gives 258. The caller must know that at +
// 3 is inside the span. Widening before the shift keeps a top byte of 0x80 or more out of the sign
// bit of an int.
std::uint32_t Big32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// The chunks after the signature, up to IEND: each inside the file. stb_image copies an
// empty first IDAT chunk into a buffer it has not made yet, so that is refused too.
std::string ChunkProblem(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kFrame = 12;  // length, type, checksum
  bool data_seen = false;
  // Starts at 8, just past the signature.
  for (std::size_t at = 8; at < bytes.size();) {
    if (bytes.size() - at < kFrame) return "is cut off inside a chunk";
    const std::uint32_t length = Big32(bytes, at);
    // Subtracting can't wrap, since the check above left at least kFrame bytes; adding to a length
    // near 2^32 could where size_t has 32 bits. With 20 bytes left, a length of 8 fits and 9 is
    // refused.
    if (length > bytes.size() - at - kFrame) return "has a chunk that runs past the end of the file";
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    if (type == "IEND") return {};
    if (type == "IDAT") {
      // Only the first IDAT matters here; later empty ones pass.
      if (!data_seen && length == 0) return "has an empty first IDAT chunk";
      data_seen = true;
    }
    at += kFrame + length;
  }
  return {};
}

}  // namespace

std::string PictureHeaderProblem(std::span<const std::uint8_t> bytes) {
  constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
    return "is not a PNG picture";
  }
  // stb_image takes the length as an int, so the casts here and in DecodePicture rely on this
  // limit.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return "is too large a file for a picture";
  if (std::string problem = ChunkProblem(bytes); !problem.empty()) return problem;
  int width = 0;
  int height = 0;
  int channels = 0;
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) == 0) {
    return std::string("cannot be read as a picture: ") + stbi_failure_reason();
  }
  const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if (width <= 0 || height <= 0) return "is " + size + ", an empty picture";
  if (width > PictureLimit::kMaxSide || height > PictureLimit::kMaxSide) {
    return "is " + size + "; a side may have at most " + std::to_string(PictureLimit::kMaxSide);
  }
  // Multiplied in 64 bits. Both limits are needed: 4096 x 4096 is exactly kMaxPixels and passes,
  // while 8192 x 8192 passes the side check but has four times too many.
  if (std::int64_t{width} * height > PictureLimit::kMaxPixels) {
    return "is " + size + "; a picture may have at most " + std::to_string(PictureLimit::kMaxPixels) + " pixels";
  }
  return {};
}

std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes, std::string& problem) {
  problem = PictureHeaderProblem(bytes);
  if (!problem.empty()) return std::nullopt;
  Picture picture;
  int channels = 0;
  // The buffer belongs to stb_image, and the deleter frees it on every way out, even if the copy
  // below throws. The final 4 asks for four channels whatever the file stores, which the copy's
  // size depends on.
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &picture.width, &picture.height, &channels, 4),
      stbi_image_free);
  if (!pixels) {
    problem = std::string("cannot be read as a picture: ") + stbi_failure_reason();
    return std::nullopt;
  }
  // A 2 x 3 picture copies 24 bytes.
  picture.rgba.assign(pixels.get(), pixels.get() + std::size_t{4} * static_cast<std::size_t>(picture.width) *
                                                       static_cast<std::size_t>(picture.height));
  return picture;
}

std::optional<Picture> ReadPicture(const std::filesystem::path& file, std::string& problem) {
  const std::optional<std::string> bytes = ReadAssetFile(file, AssetFileLimit::kPicture, problem);
  if (!bytes) return std::nullopt;
  return DecodePicture(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), problem);
}

}  // namespace engine
