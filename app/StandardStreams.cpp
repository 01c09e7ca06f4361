/*
 * Fills closed descriptors among 0 to 2 with devices, and at the end settles the exit code by
 * whether standard output could be written. HoldStandardStreams notes a closed standard output in
 * a flag that FinishStandardOutput reads to word its message, so it has to run first.
 */
#include "app/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/host/RunOptions.h"

namespace app {
namespace {

bool standard_output_was_closed = false;

bool Closed(int descriptor) { return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF; }

}  // namespace

void HoldStandardStreams() {
  struct StandIn {
    int descriptor;
    const char* device;
    int flags;
  };
  // In order: open() takes the lowest free descriptor, which is then the one closed.
  constexpr StandIn kStandIns[] = {
      {STDIN_FILENO, "/dev/null", O_RDONLY}, {STDOUT_FILENO, "/dev/full", O_WRONLY}, {STDERR_FILENO, "/dev/null", O_WRONLY}};
  for (const StandIn& stand_in : kStandIns) {
    if (!Closed(stand_in.descriptor)) continue;
    if (stand_in.descriptor == STDOUT_FILENO) standard_output_was_closed = true;
    const int opened = open(stand_in.device, stand_in.flags);
    if (opened >= 0 && opened != stand_in.descriptor) {
      dup2(opened, stand_in.descriptor);
      close(opened);
    }
  }
}

int FinishStandardOutput(int code) {
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  // Saved at once, as later library calls may overwrite errno.
  const int error = errno;
  if (flushed && std::cout.good() && std::ferror(stdout) == 0) return code;
  std::string why = "cannot write to standard output";
  if (standard_output_was_closed) {
    why = "standard output is closed";
  } else if (!flushed) {
    why += std::string(": ") + std::strerror(error);
  }
  std::cerr << "momsday: " << why << "; what was printed there is lost\n";
  return code == engine::kExitOk ? engine::kExitFailure : code;
}

}  // namespace app
