// Picture files: a picture of any bytes is refused with a reason, or decodes within the
// limits into the size its header gave. The decoder is run twice: as the game links it
// (the system's stb_image) and compiled into this target, so that the sanitizers see
// every read it makes; both must agree.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "fuzz/FuzzFile.h"

// The system's library keeps its assertions, which would end the game; so do these.
#define STBI_ASSERT(x) ((x) ? (void)0 : fuzz::Fail("stb_image asserts " #x))
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>
#include "platform/render/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::PictureLimit;
  std::string problem;
  const std::optional<engine::Picture> picture = engine::DecodePicture(std::span(data, size), problem);
  if (!picture) {
    if (problem.empty()) fuzz::Fail("a refused picture gives no reason");
    if (!engine::PictureHeaderProblem(std::span(data, size)).empty()) return 0;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4), stbi_image_free);
  if (!picture) {
    if (pixels) fuzz::Fail("the instrumented decoder reads a picture the game refuses");
    return 0;
  }
  if (picture->width < 1 || picture->height < 1 || picture->width > PictureLimit::kMaxSide ||
      picture->height > PictureLimit::kMaxSide ||
      std::int64_t{picture->width} * picture->height > PictureLimit::kMaxPixels) {
    fuzz::Fail("a picture outside the limits");
  }
  if (picture->rgba.size() != std::size_t{4} * static_cast<std::size_t>(picture->width) *
                                  static_cast<std::size_t>(picture->height)) {
    fuzz::Fail("pixels that do not fill the picture");
  }
  if (!pixels || width != picture->width || height != picture->height ||
      std::memcmp(pixels.get(), picture->rgba.data(), picture->rgba.size()) != 0) {
    fuzz::Fail("the two decoders disagree");
  }
  return 0;
}
