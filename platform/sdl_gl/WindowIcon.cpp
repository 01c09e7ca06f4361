#include "platform/sdl_gl/WindowIcon.h"

#include <SDL.h>
#include <stb_image.h>

#include <system_error>

namespace engine::desktop {

bool SetWindowIcon(SDL_Window* window, const std::filesystem::path& asset_root, std::ostream& err) {
  const std::filesystem::path file = asset_root / kWindowIcon;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    err << "momsday: cannot read the window icon " << file.string() << ": " << stbi_failure_reason() << "\n";
    return false;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface != nullptr) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
  stbi_image_free(pixels);
  return surface != nullptr;
}

}  // namespace engine::desktop
