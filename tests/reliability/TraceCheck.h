#pragma once
// A trace sink that checks every JSON Lines trace line as it is written: an object that
// starts with "frame" (a whole number that never goes back), "time" (a number that never
// goes back) and "event" (a name), in valid UTF-8. It keeps no trace, only a digest of it,
// so two runs can be compared however long they are.

#include <cstdint>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace reliability {

// Why a trace line is not well formed, given the frame and time of the line before;
// empty when it is.
std::string TraceLineProblem(std::string_view line, std::int64_t& last_frame, double& last_time);

class CheckedTrace : private std::streambuf, public std::ostream {
 public:
  CheckedTrace();

  // Each line, bad ones too, without its newline (for callers that watch the events).
  void OnLine(std::function<void(std::string_view)> listener) { listener_ = std::move(listener); }
  // A new run starts its frames and time from 0 again.
  void StartRun();

  const std::string& Problem() const { return problem_; }  // the first bad line and why
  std::uint64_t Digest() const { return digest_; }
  std::uint64_t Lines() const { return lines_; }

 private:
  int overflow(int c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  void EndLine();

  std::string line_;
  std::string problem_;
  std::function<void(std::string_view)> listener_;
  std::int64_t last_frame_ = 0;
  double last_time_ = 0;
  std::uint64_t digest_ = 14695981039346656037ull;  // FNV-1a
  std::uint64_t lines_ = 0;
};

}  // namespace reliability
