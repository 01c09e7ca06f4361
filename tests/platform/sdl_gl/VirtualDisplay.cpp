// The window tests draw on an X server of their own: Xvfb on the first free display
// number, with Mesa's software OpenGL, so they run the same on CI, on a desktop and
// over ssh. Without Xvfb they use the caller's display, or skip when there is none.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

class VirtualDisplay : public testing::Environment {
 public:
  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int ready[2];
    if (pipe(ready) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      // A test binary that crashes must not leave its display server behind.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    // Xvfb writes the display number it took once it accepts clients.
    std::string number;
    pollfd wait_for{ready[0], POLLIN, 0};
    char c = 0;
    while (server_ > 0 && poll(&wait_for, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) {
      Stop();
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
  }

  void TearDown() override { Stop(); }

 private:
  void Stop() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
    server_ = -1;
  }

  pid_t server_ = -1;
};

const testing::Environment* const kDisplay = testing::AddGlobalTestEnvironment(new VirtualDisplay);

}  // namespace
