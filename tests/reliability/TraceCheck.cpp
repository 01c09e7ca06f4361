/*
 * Checks and digests trace text while it is being written. Both stream entry points end in xsputn,
 * which adds each character to the digest and collects the line; a newline hands it to EndLine,
 * which checks it against the last good line and then tells the listener. Text after the last
 * newline is digested but not checked.
 */
#include "tests/reliability/TraceCheck.h"

#include <nlohmann/json.hpp>

namespace reliability {

std::string TraceLineProblem(std::string_view line, std::int64_t& last_frame, double& last_time) {
  // The ordered type keeps keys as written, which the position checks below need; false gives a
  // discarded value instead of an exception.
  const nlohmann::ordered_json event = nlohmann::ordered_json::parse(line, nullptr, false);
  if (event.is_discarded()) return "not JSON";
  if (!event.is_object() || event.size() < 3) return "not an object with frame, time and event";
  auto field = event.begin();
  if (field.key() != "frame" || !field->is_number_integer()) return "\"frame\" is not first, or not a whole number";
  const auto frame = field->get<std::int64_t>();
  ++field;
  if (field.key() != "time" || !field->is_number()) return "\"time\" is not second, or not a number";
  const auto time = field->get<double>();
  ++field;
  if (field.key() != "event" || !field->is_string() || field->get_ref<const std::string&>().empty()) {
    return "\"event\" is not third, or not a name";
  }
  // Equal values pass, since several lines may share a frame.
  if (frame < last_frame) return "the frame went back";
  if (time < last_time) return "the time went back";
  last_frame = frame;
  last_time = time;
  return {};
}

// The buffer is the first base, so it is built before the stream receives it.
CheckedTrace::CheckedTrace() : std::ostream(static_cast<std::streambuf*>(this)) {}

void CheckedTrace::StartRun() {
  last_frame_ = 0;
  last_time_ = 0;
}

int CheckedTrace::overflow(int c) {
  if (c == std::char_traits<char>::eof()) return std::char_traits<char>::not_eof(c);
  const char ch = std::char_traits<char>::to_char_type(c);
  xsputn(&ch, 1);
  return c;
}

std::streamsize CheckedTrace::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) {
    digest_ = (digest_ ^ static_cast<unsigned char>(s[i])) * 1099511628211ull;
    if (s[i] == '\n') {
      EndLine();
    } else {
      line_ += s[i];
    }
  }
  return n;
}

void CheckedTrace::EndLine() {
  ++lines_;
  if (problem_.empty()) {
    const std::string why = TraceLineProblem(line_, last_frame_, last_time_);
    if (!why.empty()) problem_ = why + ": " + line_;
  }
  if (listener_) listener_(line_);
  line_.clear();
}

}  // namespace reliability
