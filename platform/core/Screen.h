#pragma once
// The size of the screen the game draws on, in pixels. Hosts set it: the desktop host
// from its window, the headless host from its virtual screen (1280×720 unless told).

namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int Width();
  static int Height();
  // Sizes below 1 pixel are refused with a warning.
  static void SetSize(int width, int height);
};

}  // namespace engine
