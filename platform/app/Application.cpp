/*
 * Keeps the process-wide settings in one State object, made on first use, which the static methods
 * of Application read and write. Nothing here locks it. Quitting only sets a flag and emits an
 * event; the host has to poll QuitRequested and end its loop.
 */
#include "platform/app/Application.h"

#include <utility>

#include "platform/core/EventStream.h"

namespace engine {
namespace {

constexpr int kPlatformDefaultFrameRate = -1;
constexpr const char* kDefaultIdentifier = "com.momsday.game";

struct State {
  int target_frame_rate = kPlatformDefaultFrameRate;
  Application::PlatformProfile profile = Application::PlatformProfile::Phone;
  std::string identifier = kDefaultIdentifier;
  std::unique_ptr<UrlOpener> opener;
  bool quit_requested = false;
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

// Assigning a fresh State also destroys the installed opener, so the next OpenURL makes the
// default one.
void Application::Reset() { Current() = State{}; }

void Application::Quit() {
  // Repeated requests emit a single "quit" event until Reset clears the flag.
  if (Current().quit_requested) return;
  Current().quit_requested = true;
  EventStream::Emit("quit", {});
}

bool Application::QuitRequested() { return Current().quit_requested; }

void Application::SetTargetFrameRate(int frames_per_second) {
  Current().target_frame_rate =
      frames_per_second > 0 ? frames_per_second : kPlatformDefaultFrameRate;
}

int Application::TargetFrameRate() { return Current().target_frame_rate; }

Application::PlatformProfile Application::Profile() { return Current().profile; }

void Application::SetProfile(PlatformProfile profile) { Current().profile = profile; }

// The reference is to the stored string itself, so a later SetIdentifier or Reset changes what it
// shows.
const std::string& Application::Identifier() { return Current().identifier; }

void Application::SetIdentifier(std::string identifier) {
  Current().identifier = std::move(identifier);
}

bool Application::OpenURL(std::string_view url) {
  auto& opener = Current().opener;
  // Made on first use so a host that installs its own never has the system one.
  if (!opener) opener = std::make_unique<SystemUrlOpener>();
  return opener->Open(url);
}

void Application::SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
  Current().opener = std::move(opener);
}

}  // namespace engine
