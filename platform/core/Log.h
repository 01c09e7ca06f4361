#pragma once
// The engine log. The game's diagnostic lines go here exactly as written; each line is
// also a "log" event on the event stream, and goes to standard error unless muted.

#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Standard error output; hosts that print their own readable lines turn it off.
  static void SetEcho(bool echo);
};

}  // namespace engine
