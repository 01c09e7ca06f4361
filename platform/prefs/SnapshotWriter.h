#pragma once
// A thread that writes snapshots handed to it, so that whoever hands them over never
// waits on the disk. Only the newest snapshot matters: one handed over while an older
// one still waits to be begun takes its place. The thread starts at the first snapshot
// and ends, once everything handed over is written, with the writer.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class SnapshotWriter {
 public:
  struct Answer {
    std::uint64_t ticket = 0;  // of the snapshot written
    std::string error;         // empty when it was written
  };
  // Runs on the thread, one snapshot at a time; returns the error, empty on success.
  using Write = std::function<std::string(const std::string& snapshot)>;

  explicit SnapshotWriter(Write write);
  ~SnapshotWriter();
  SnapshotWriter(const SnapshotWriter&) = delete;
  SnapshotWriter& operator=(const SnapshotWriter&) = delete;

  // The snapshot's ticket: 1, 2, ... in the order of handing over.
  std::uint64_t HandOver(std::string snapshot);
  // Waits until the snapshot `ticket`, or one handed over after it, has been written.
  Answer Wait(std::uint64_t ticket);
  // The answer for the newest snapshot written since the last one taken, if any.
  std::optional<Answer> Take();

 private:
  void Run();

  Write write_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::string> pending_;  // not yet begun
  std::uint64_t handed_ = 0;            // the newest ticket handed over
  Answer done_;                         // the newest written
  bool taken_ = true;                   // done_ has been taken or waited for
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace engine
