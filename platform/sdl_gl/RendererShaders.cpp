/*
 * Switches on parts of the lit fragment shader by inserting #define lines into its source.
 */
#include "platform/sdl_gl/RendererShaders.h"

namespace engine::desktop {

std::string LitFragmentSource(std::size_t variant) {
  std::string defines;
  if (variant % 3 == 1) defines += "#define FACE_TEXTURE\n";
  if (variant % 3 == 2) defines += "#define WORLD_TEXTURE\n";
  if (variant >= 3) defines += "#define WAVES\n";
  std::string source = kLitFragment;
  // GLSL needs #version first, so they follow line one.
  source.insert(source.find('\n') + 1, defines);
  return source;
}

}  // namespace engine::desktop
