/*
 * Formats events into single lines on an output stream. Write takes the frame number and time from
 * the clock, then hands the event to one of two formatters: one builds a JSON object, the other
 * puts a stamp before the wording chosen by Describe. Both turn JSON values into text through
 * Dump, so bad UTF-8 is replaced in either format.
 */
#include "platform/host/TraceWriter.h"

#include <cstdio>

#include "platform/core/ControlEscapes.h"
#include "platform/core/FrameClock.h"
#include "platform/core/Values.h"

namespace engine {
namespace {

// Event texts come from data and players; invalid UTF-8 must not end the run.
std::string Dump(const EventFields& json) { return json.dump(-1, ' ', false, EventFields::error_handler_t::replace); }

// A field as a person reads it: texts bare, everything else as JSON.
std::string Plain(const EventFields& fields, const char* key) {
  // A missing field gives empty text, so an incomplete event still yields a line.
  const auto it = fields.find(key);
  if (it == fields.end()) return {};
  return it->is_string() ? it->get<std::string>() : Dump(*it);
}

// Known events get their own wording; the rest fall through to a plain list of fields at the end.
std::string Describe(std::string_view event, const EventFields& fields) {
  const auto has = [&](const char* key) { return fields.contains(key); };
  if (event == "log") return "[" + Plain(fields, "level") + "] " + Plain(fields, "text");
  if (event == "scene") return "scene " + Plain(fields, "index") + " \"" + Plain(fields, "name") + "\" is live";
  if (event == "timescale") return "time scale " + Plain(fields, "value");
  if (event == "url") return "open " + Plain(fields, "address");
  if (event == "quit") return "quit";
  if (event == "call") {
    std::string text = "call " + Plain(fields, "target") + " " + Plain(fields, "method");
    // An argument is shown as JSON, so the text "5" keeps its quotes and differs from the number
    // 5.
    if (has("arg") && !fields.at("arg").is_null()) text += " " + Dump(fields.at("arg"));
    return text;
  }
  if (event == "inspect") {
    const std::string value = has("value") ? Dump(fields.at("value")) : "";
    return Plain(fields, "target") + " " + Plain(fields, "field") + " = " + value;
  }
  if (event == "missing") {
    // The event says what was missing by the field it carries. With neither, the target itself was
    // not found.
    for (const char* what : {"field", "method"}) {
      if (has(what)) return "missing: " + Plain(fields, "target") + " has no " + what + " " + Plain(fields, what);
    }
    return "missing: nothing matches " + Plain(fields, "target");
  }
  // An event without its own wording, such as "cursor" with visible true, reads "cursor
  // visible=true".
  std::string text(event);
  for (const auto& [key, value] : fields.items()) {
    text += " " + key + "=" + (value.is_string() ? value.get<std::string>() : Dump(value));
  }
  return text;
}

}  // namespace

TraceWriter::TraceWriter(std::ostream& out, TraceFormat format, const FrameClock& clock)
    : out_(out), format_(format), clock_(clock) {}

void TraceWriter::Write(std::string_view event, const EventFields& fields) {
  const int frame = clock_.FrameCount();
  // The time is that of the frame's start, so events of one frame share a stamp.
  const double time = FrameClock::ToSeconds(clock_.FrameStartUnscaledTicks());
  out_ << (format_ == TraceFormat::JsonLines ? TraceJsonLine(frame, time, event, fields)
                                             : ReadableLine(frame, time, event, fields))
       << '\n';
}

std::string TraceJsonLine(int frame, double time, std::string_view event, const EventFields& fields) {
  EventFields line{{"frame", frame}, {"time", ShortestFloat(static_cast<float>(time))}, {"event", event}};
  // The event's fields are added last, so one called "frame", "time" or "event" would replace the
  // stamp's value.
  for (const auto& [key, value] : fields.items()) line[key] = value;
  return Dump(line);
}

std::string ReadableLine(int frame, double time, std::string_view event, const EventFields& fields) {
  char stamp[48];
  // Frame 12 at 0.4 s gives "[frame 12, 0.400 s] ". snprintf cuts a longer stamp short instead of
  // overrunning the buffer.
  std::snprintf(stamp, sizeof stamp, "[frame %d, %.3f s] ", frame, time);
  // Escaped once the whole description is put together, which covers field names and values alike.
  return stamp + EscapeControls(Describe(event, fields));
}

}  // namespace engine
