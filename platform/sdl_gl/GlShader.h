#pragma once
// Compiling and linking the desktop renderer's GLSL programs.

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace engine::desktop {

// A linked program of the two stages; throws std::runtime_error with the driver's log.
GLuint LinkShaderProgram(const char* vertex_source, const char* fragment_source);

}  // namespace engine::desktop
