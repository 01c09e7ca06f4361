/*
 * Loads the icon picture from the asset folder and hands it to SDL; a missing file returns false
 * silently, an unreadable one also writes a message.
 */
#include "platform/sdl_gl/WindowIcon.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/AssetFile.h"
#include "platform/render/PictureFile.h"

namespace engine::desktop {

bool SetWindowIcon(SDL_Window* window, const std::filesystem::path& asset_root, std::ostream& err) {
  const std::filesystem::path file = asset_root / kWindowIcon;
  if (!AssetFileExists(file)) return false;
  std::string problem;
  std::optional<Picture> picture = ReadPicture(file, problem);
  if (!picture) {
    err << "momsday: cannot read the window icon " << file.string() << ": " << problem << "\n";
    return false;
  }
  // The surface borrows the picture's pixels, so picture must outlive it. Rows are four bytes a
  // pixel: 128 pixels make a pitch of 512.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture->rgba.data(), picture->width, picture->height, 32,
                                                            picture->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface != nullptr) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
  return surface != nullptr;
}

}  // namespace engine::desktop
