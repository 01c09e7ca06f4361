/*
 * Keeps a single pair of pixel sizes for the whole program, starting at the defaults; a new size
 * is taken whole or not at all, so both dimensions stay at least 1.
 */
#include "platform/core/Screen.h"

#include <string>

#include "platform/core/Log.h"

namespace engine {
namespace {

int width = Screen::kDefaultWidth;
int height = Screen::kDefaultHeight;

}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }

void Screen::SetSize(int new_width, int new_height) {
  if (new_width < 1 || new_height < 1) {
    Log::Warning("A screen of " + std::to_string(new_width) + "x" + std::to_string(new_height) +
                 " pixels was refused; it stays " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  width = new_width;
  height = new_height;
}

}  // namespace engine
