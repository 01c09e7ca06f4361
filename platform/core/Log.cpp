/*
 * Sends each log line to two independent outputs: standard error, after EscapeControls, and the
 * event stream, which gets the text as written.
 */
#include "platform/core/Log.h"

#include <cstdio>

#include "platform/core/ControlEscapes.h"
#include "platform/core/EventStream.h"

namespace engine {
namespace {
bool echo_enabled = true;
}

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::SetEcho(bool echo) { echo_enabled = echo; }

void Log::Write(LogLevel level, std::string_view text) {
  if (echo_enabled) {
    const std::string shown = EscapeControls(text);
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), shown.c_str());
  }
  // Tested first so that no event is built when nobody listens; SetEcho has no influence on this.
  if (EventStream::HasListeners()) {
    EventStream::Emit("log", {{"level", LogLevelName(level)}, {"text", text}});
  }
}

}  // namespace engine
