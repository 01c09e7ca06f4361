#pragma once
// Writes the events of a scripted run, each stamped with the frame it happened in and
// the unscaled time at that frame's start: as JSON Lines for tools and tests, or as
// short readable lines for a person watching the game run without a display.

#include <ostream>
#include <string>
#include <string_view>

#include "platform/core/EventStream.h"

namespace engine {

class FrameClock;

enum class TraceFormat { JsonLines, Readable };

class TraceWriter {
 public:
  TraceWriter(std::ostream& out, TraceFormat format, const FrameClock& clock);

  void Write(std::string_view event, const EventFields& fields);

 private:
  std::ostream& out_;
  TraceFormat format_;
  const FrameClock& clock_;
};

// {"frame":F,"time":T,"event":E, then the event's own fields}, without a newline.
std::string TraceJsonLine(int frame, double time, std::string_view event, const EventFields& fields);
std::string ReadableLine(int frame, double time, std::string_view event, const EventFields& fields);

}  // namespace engine
