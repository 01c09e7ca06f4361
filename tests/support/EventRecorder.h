#pragma once
// Records the events of the event stream while it lives, for tests that check what a
// service reported. The log's echo on standard error is off meanwhile: the lines the
// test expects are in the record.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/EventStream.h"
#include "platform/core/Log.h"

namespace engine::test {

class EventRecorder {
 public:
  struct Event {
    std::string name;
    EventFields fields;
  };

  EventRecorder()
      : token_(EventStream::Subscribe([this](std::string_view name, const EventFields& fields) {
          events_.push_back({std::string(name), fields});
        })) {
    Log::SetEcho(false);
  }
  ~EventRecorder() {
    EventStream::Unsubscribe(token_);
    Log::SetEcho(true);
  }
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  // The fields of every event of that name, in order.
  std::vector<EventFields> Named(std::string_view name) const {
    std::vector<EventFields> found;
    for (const Event& event : events_) {
      if (event.name == name) found.push_back(event.fields);
    }
    return found;
  }
  // The texts of the log lines of that level ("info", "warning", "error").
  std::vector<std::string> Log(std::string_view level) const {
    std::vector<std::string> texts;
    for (const EventFields& line : Named("log")) {
      if (line["level"] == level) texts.push_back(line["text"].get<std::string>());
    }
    return texts;
  }
  void Clear() { events_.clear(); }

 private:
  std::vector<Event> events_;
  int token_;
};

}  // namespace engine::test
