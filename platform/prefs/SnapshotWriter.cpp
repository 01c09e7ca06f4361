#include "platform/prefs/SnapshotWriter.h"

#include <pthread.h>
#include <sched.h>

#include <utility>

namespace engine {

SnapshotWriter::SnapshotWriter(Write write) : write_(std::move(write)) {}

SnapshotWriter::~SnapshotWriter() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::uint64_t SnapshotWriter::HandOver(std::string snapshot) {
  std::uint64_t ticket = 0;
  {
    const std::lock_guard lock(mutex_);
    pending_ = std::move(snapshot);
    ticket = ++handed_;
    if (!thread_.joinable()) thread_ = std::thread(&SnapshotWriter::Run, this);
  }
  changed_.notify_all();
  return ticket;
}

SnapshotWriter::Answer SnapshotWriter::Wait(std::uint64_t ticket) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return done_.ticket >= ticket; });
  taken_ = true;
  return done_;
}

std::optional<SnapshotWriter::Answer> SnapshotWriter::Take() {
  const std::lock_guard lock(mutex_);
  if (taken_) return std::nullopt;
  taken_ = true;
  return done_;
}

void SnapshotWriter::Run() {
  // A batch thread never preempts the thread that wakes it: the frame that hands a
  // snapshot over keeps its core until it waits or its time is up.
  const sched_param batch{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
  std::unique_lock lock(mutex_);
  for (;;) {
    // What was handed over is written before the thread ends.
    changed_.wait(lock, [&] { return pending_ || ending_; });
    if (!pending_) return;
    const std::string snapshot = std::move(*pending_);
    pending_.reset();
    const std::uint64_t ticket = handed_;
    lock.unlock();
    std::string error = write_(snapshot);
    lock.lock();
    done_ = {ticket, std::move(error)};
    taken_ = false;
    changed_.notify_all();
  }
}

}  // namespace engine
