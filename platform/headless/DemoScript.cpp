/*
 * Holds the demo scenario as a string literal in the same language as script files; the returned
 * view stays valid for the whole program.
 */
#include "platform/headless/DemoScript.h"

namespace engine {

std::string_view DemoScript() {
  return R"(# The screens of the build list one after another, as a player walks through them.
frames 30
inspect tag:MainCamera position
load 1
wait 1
inspect tag:MainCamera rotation
load 2
wait 1
# Half speed: scaled time slows, the frame count does not.
timescale 0.5
wait 1
timescale 1
load 3
wait 1
load 4
wait 2
inspect tag:MainCamera position
)";
}

}  // namespace engine
