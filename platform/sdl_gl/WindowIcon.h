#pragma once
// The window's icon: the game's own picture from the asset folder (icons/, drawn by
// tools/make_pictures.py), the one its desktop entry shows too. An asset folder without
// one, such as a test's, leaves the desktop's default.

#include <filesystem>
#include <ostream>

struct SDL_Window;

namespace engine::desktop {

inline constexpr const char* kWindowIcon = "icons/momsday-128.png";

// Whether the icon was set; a picture that is there but does not read is reported on `err`.
bool SetWindowIcon(SDL_Window* window, const std::filesystem::path& asset_root, std::ostream& err);

}  // namespace engine::desktop
