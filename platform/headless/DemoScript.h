#pragma once
// The script a headless run plays when it is given none, so that a first run without a
// display shows the game doing something.

#include <string_view>

namespace engine {

std::string_view DemoScript();

}  // namespace engine
