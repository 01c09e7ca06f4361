/*
 * Builds a GL program from two GLSL sources: each stage is compiled, both are attached and linked,
 * and a driver's refusal becomes an exception carrying its log. Every failure path deletes the GL
 * objects made so far; on success the caller owns the returned program.
 */
#include "platform/sdl_gl/GlShader.h"

#include <stdexcept>
#include <string>

namespace engine::desktop {
namespace {

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader: ") + log);
  }
  return shader;
}

}  // namespace

GLuint LinkShaderProgram(const char* vertex_source, const char* fragment_source) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex_source);
  GLuint fs = 0;
  try {
    // GL names have no destructors, so a fragment stage that throws would otherwise leak the
    // vertex shader compiled before it.
    fs = Compile(GL_FRAGMENT_SHADER, fragment_source);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders go with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    // The log is read before the program is deleted, since it goes with it; text past 1023
    // characters is cut.
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error(std::string("shader program did not link: ") + log);
  }
  return program;
}

}  // namespace engine::desktop
