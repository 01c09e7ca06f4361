/*
 * Plays one run of the game in an SDL window and returns its exit code. Run picks between two
 * paths over the same pieces: a window with its GL context, a renderer, a World and, if a device
 * opens, sound. With a script, ScriptedRun owns the frame loop and a hook after each frame drains
 * the window's events and draws; without one, RunLive owns the loop, turning SDL events into
 * input, stepping a GameSession and drawing. The window must exist before the renderer and outlive
 * it, since GL calls need the context that OpenWindow leaves current. In either path a screenshot
 * is read from the back buffer before any swap can disturb it.
 */
#include "platform/sdl_gl/DesktopHost.h"

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ads/Advertising.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/EventStream.h"
#include "platform/core/Screen.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/host/CommandLine.h"
#include "platform/host/GameSession.h"
#include "platform/host/ScriptedRun.h"
#include "platform/host/TraceWriter.h"
#include "platform/input/Input.h"
#include "platform/sdl_gl/GlRenderer.h"
#include "platform/sdl_gl/KeyMap.h"
#include "platform/sdl_gl/SdlAudio.h"
#include "platform/sdl_gl/SdlInput.h"
#include "platform/sdl_gl/Tilt.h"
#include "platform/sdl_gl/WindowIcon.h"
#include "platform/ui/PointerRouter.h"

namespace engine::desktop {
namespace {

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

struct ContextDeleter {
  void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

// Members are destroyed in reverse order, so the context goes before the window it was made for.
struct Window {
  std::unique_ptr<SDL_Window, WindowDeleter> window;
  std::unique_ptr<void, ContextDeleter> context;
};

// Starts SDL's video and controllers and opens a window with an OpenGL 3.3 core context.
std::optional<Window> OpenWindow(const RunOptions& game, Uint32 flags) {
  std::ostream& err = *game.err;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    err << "momsday: SDL did not start: " << SDL_GetError() << "\n";
    return std::nullopt;
  }
  // The GL attributes apply to windows and contexts created afterwards, so they have to be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Window opened;
  opened.window.reset(SDL_CreateWindow("Mom's Day", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, game.screen_width,
                                       game.screen_height, SDL_WINDOW_OPENGL | flags));
  if (!opened.window) {
    err << "momsday: no window: " << SDL_GetError() << "\n";
    return std::nullopt;
  }
  SetWindowIcon(opened.window.get(), game.asset_root, err);
  opened.context.reset(SDL_GL_CreateContext(opened.window.get()));
  if (!opened.context) {
    err << "momsday: no OpenGL 3.3 context: " << SDL_GetError() << "\n";
    return std::nullopt;
  }
  // Acts on the current context, which SDL_GL_CreateContext has just made current. An interval of
  // 1 makes each swap wait for the display's refresh.
  SDL_GL_SetSwapInterval(1);
  return opened;
}

// Builds the renderer in place and turns an exception from its constructor into a message and
// false; the optional is then left empty.
bool MakeRenderer(const RunOptions& game, std::optional<GlRenderer>& renderer) {
  try {
    renderer.emplace(game.asset_root);
    return true;
  } catch (const std::exception& error) {
    *game.err << "momsday: " << error.what() << "\n";
    return false;
  }
}

// A shown house interstitial covers the game: the press or key that dismisses it goes
// no further.
bool DismissesInterstitial(const SDL_Event& event) {
  Advertising& ads = Services::Get<Advertising>();
  if (!ads.InterstitialVisible()) return false;
  // Of the keys, only Escape dismisses. Any other event returns false and goes on to the game even
  // while the interstitial shows.
  const bool dismiss = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN ||
                       event.type == SDL_CONTROLLERBUTTONDOWN ||
                       (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
  if (dismiss) ads.CloseInterstitial();
  return dismiss;
}

// The trace of a run the player drives: every event as JSON Lines, for a bug report.
// It tells what happened, but unlike a script's it does not replay.
class LiveTrace {
 public:
  // The members are set up in declaration order: the writer needs the file, and the subscription
  // comes last because its callback uses the writer. The callback holds `this`, which is why the
  // object can't be copied.
  LiveTrace(const std::filesystem::path& file, const FrameClock& clock)
      : file_(file, std::ios::binary | std::ios::trunc),
        writer_(file_, TraceFormat::JsonLines, clock),
        token_(EventStream::Subscribe(
            [this](std::string_view event, const EventFields& fields) { writer_.Write(event, fields); })) {}
  ~LiveTrace() { EventStream::Unsubscribe(token_); }
  LiveTrace(const LiveTrace&) = delete;
  LiveTrace& operator=(const LiveTrace&) = delete;

  bool Opened() const { return file_.is_open(); }
  // Whether every line reached the file.
  bool Close() {
    // Unsubscribing first keeps a later event from being written to a closed file.
    EventStream::Unsubscribe(token_);
    token_ = -1;
    // Closing flushes what is still buffered. Stream errors stick, so the check below catches a
    // failed write from any earlier line as well as a failed flush.
    file_.close();
    return !file_.fail();
  }

 private:
  std::ofstream file_;
  TraceWriter writer_;
  int token_;
};

// The frame in the back buffer as a PNG file; returns what went wrong, or "".
std::string WritePng(const std::filesystem::path& file, int width, int height) {
  // Three bytes a pixel, widened before multiplying so that a large frame can't overflow int.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  // GL pads rows to 4 bytes by default: at width 5 a row would take 16 bytes instead of 15, and
  // the read would run past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    return "cannot read the frame for the screenshot (GL error " + std::to_string(error) + ")";
  }
  // Written through a stream rather than by stb, which does not say when a write fails
  // (a full disk would leave a cut-off file).
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  stbi_flip_vertically_on_write(1);  // GL rows run bottom to top
  const int encoded = stbi_write_png_to_func(
      [](void* stream, void* data, int size) {
        static_cast<std::ofstream*>(stream)->write(static_cast<const char*>(data), size);
      },
      &out, width, height, 3, pixels.data(), width * 3);
  // The flip is a global setting of stb, so it is put back for other writers.
  stbi_flip_vertically_on_write(0);
  // Closed before the check so that a failure in the last flush counts too.
  out.close();
  if (encoded == 0 || !out) return "cannot write the screenshot " + file.string();
  return {};
}

}  // namespace

// On success SDL's video stays started; OpenWindow's own SDL_Init then just adds to the
// subsystem's count.
bool DesktopHost::VideoAvailable() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  // SDL falls back to windows nobody sees; those count only when asked for by name.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

DesktopHost::DesktopHost(DesktopOptions options) : options_(std::move(options)) {}

// Fills in the save folder before choosing the path, so both paths see the same options.
int DesktopHost::Run() {
  // The player's own saves, unless told otherwise.
  if (options_.game.save_dir.empty()) options_.game.save_dir = DefaultSaveDir();
  return options_.game.script_file.empty() ? RunLive() : RunScript();
}

int DesktopHost::RunScript() {
  const bool screenshot = !options_.screenshot.empty();
  // The script owns the virtual screen, so the window keeps its size.
  const std::optional<Window> window =
      OpenWindow(options_.game, screenshot ? static_cast<Uint32>(SDL_WINDOW_HIDDEN) : 0u);
  if (!window) return kExitFailure;
  std::optional<GlRenderer> renderer;
  if (!MakeRenderer(options_.game, renderer)) return kExitFailure;

  World world;
  // A screenshot run plays without sound.
  if (!screenshot) {
    if (std::unique_ptr<SdlAudio> audio = SdlAudio::Open()) AudioMixer::Of(world).SetOutput(std::move(audio));
  }
  RunOptions game = options_.game;
  // These outlive the hook: after the run they still hold the size of the last drawn frame, which
  // is the size WritePng must read.
  int width = 0;
  int height = 0;
  bool drawn = false;
  bool interrupted = false;  // the window closed, or the process was told to stop
  // Wraps the caller's own hook, which runs first so that the drawing shows whatever it changed.
  // The rest is captured by reference, so the hook is valid only while this function's locals
  // live.
  game.after_frame = [&, caller = options_.game.after_frame](World& frame_world) {
    if (caller) caller(frame_world);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      // The script supplies the input, so every event but quit is dropped; the queue is still
      // drained to keep the window responsive.
      if (event.type != SDL_QUIT) continue;
      interrupted = true;
      Application::Quit();
    }
    SDL_GL_GetDrawableSize(window->window.get(), &width, &height);
    renderer->Draw(frame_world, width, height);
    drawn = true;
    // A picture is read from the back buffer once the run is over, so it is never swapped away.
    if (!screenshot) SDL_GL_SwapWindow(window->window.get());
  };
  const int code = ScriptedRun(std::move(game), {}, {}).Run(world);
  AudioMixer::Of(world).SetOutput(nullptr);
  // A failed run keeps its own exit code, and no picture is attempted.
  if (code != kExitOk || !screenshot) return code;
  std::ostream& err = *options_.game.err;
  if (interrupted) {
    err << "momsday: the run was stopped before the script's end; no screenshot is taken\n";
    return kExitFailure;
  }
  if (!drawn) {
    err << "momsday: the script ran no frame to take a picture of\n";
    return kExitFailure;
  }
  if (const std::string problem = WritePng(options_.screenshot, width, height); !problem.empty()) {
    err << "momsday: " << problem << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

int DesktopHost::RunLive() {
  const RunOptions& game = options_.game;
  std::ostream& err = *game.err;
  const bool screenshot = !options_.screenshot.empty();
  // Either limit ends the run as it ends a headless one; a picture is of one frame unless told.
  const bool counted = game.frames || (screenshot && !game.seconds);
  // With a screenshot and neither limit given, `counted` is true and this falls back to 1: one
  // frame runs, then the picture is taken.
  const int frame_limit = game.frames.value_or(1);
  const bool timed = game.seconds.has_value();
  const std::int64_t tick_limit = timed ? FrameClock::ToTicks(*game.seconds) : 0;
  int frames = 0;
  std::int64_t played_ticks = 0;
  auto limit_reached = [&] { return (counted && frames >= frame_limit) || (timed && played_ticks >= tick_limit); };
  // Catches a limit of 0 frames or 0 seconds before a window is opened.
  if (screenshot && limit_reached()) {
    err << "momsday: the run has no frame to take a picture of\n";
    return kExitFailure;
  }
  const std::optional<Window> opened =
      OpenWindow(game, static_cast<Uint32>(screenshot ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE));
  if (!opened) return kExitFailure;
  SDL_Window* const window = opened->window.get();
  World world;
  std::optional<LiveTrace> trace;
  if (!game.trace_file.empty()) {
    // Subscribed before the session starts, so the events of the start are traced too.
    trace.emplace(game.trace_file, world.Clock());
    if (!trace->Opened()) {
      err << "momsday: cannot write the trace " << game.trace_file.string() << "\n";
      return kExitFailure;
    }
  }
  SdlInput input;
  PointerRouter router;
  GameSession session(game, world, input, router);

  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  // The real drawable size is set before the session starts, so the first scene doesn't start with
  // another one.
  Screen::SetSize(width, height);
  input.SetWindowHeight(height);
  // Silent when no sound device opens.
  if (std::unique_ptr<SdlAudio> audio = SdlAudio::Open()) AudioMixer::Of(world).SetOutput(std::move(audio));
  if (!session.Start()) return kExitFailure;

  std::optional<GlRenderer> renderer;
  if (!MakeRenderer(game, renderer)) return kExitFailure;

  SDL_GameController* controller = nullptr;
  bool focused = true;
  bool quit = false;
  bool cursor_shown = true;
  const std::int64_t fixed_ticks = FrameClock::ToTicks(game.frame_seconds);
  // Until the picture is written, why the run has none.
  std::string picture_problem = screenshot ? "the run ended before its last frame; no screenshot is taken" : "";
  // Taken after loading, so the first frame isn't charged for the time that took.
  Uint64 last = SDL_GetPerformanceCounter();

  while (!quit && !Application::QuitRequested() && !limit_reached()) {
    SDL_Event event;
    // Without focus the loop waits for events: the frames stop, the time scale stays.
    while (!quit && (focused || screenshot ? SDL_PollEvent(&event) : SDL_WaitEvent(&event))) {
      // The pointer's travel elsewhere would turn the camera all at once on return.
      if (event.type == SDL_MOUSEMOTION && !focused) continue;
      if (DismissesInterstitial(event)) continue;
      switch (event.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused = false;
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focused = true;
            // Restarts the frame timer, so the time spent away isn't played on return.
            last = SDL_GetPerformanceCounter();
          }
          break;
        case SDL_KEYDOWN:
          // Key repeats are ignored, or holding F11 would keep flipping the mode.
          if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
            const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          }
          break;
        case SDL_CONTROLLERDEVICEADDED:
          // One controller is used at a time; others are ignored while it is open.
          if (controller == nullptr) {
            controller = SDL_GameControllerOpen(event.cdevice.which);
            // Off by default in SDL; a controller without one leaves the tilt to the keys.
            if (controller != nullptr && SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL)) {
              SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE);
            }
          }
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          // In a removal event `which` is an instance id, while in the added event above it is a
          // device index, hence the comparison through the joystick.
          if (controller != nullptr &&
              SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == event.cdevice.which) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
            // Clears the last stick and tilt readings, which would otherwise stay in force with no
            // controller to change them.
            input.SetPad({});
            input.SetControllerTilt(std::nullopt);
          }
          break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
          const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
          // Buttons become key events: A acts as Space and Start as Escape. For other buttons the
          // zeroed symbol stays 0 and nothing is queued.
          SDL_Event key{};
          key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
          if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) key.key.keysym.sym = SDLK_SPACE;
          if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) key.key.keysym.sym = SDLK_ESCAPE;
          if (key.key.keysym.sym != 0) input.Queue(key);
          break;
        }
        default: break;
      }
      // Controller buttons were already queued as keys above. All other events that reach this
      // point are passed on, F11 included.
      if (event.type != SDL_CONTROLLERBUTTONDOWN && event.type != SDL_CONTROLLERBUTTONUP) input.Queue(event);
      // Leaves after one event while unfocused, so the outer loop can check for a quit request
      // before waiting again.
      if (!focused && !screenshot) break;
    }
    // Without focus no frame is stepped or drawn, so neither limit advances.
    if (quit || (!focused && !screenshot)) continue;

    if (controller != nullptr) {
      auto axis = [controller](SDL_GameControllerAxis which) {
        return StickAxis(SDL_GameControllerGetAxis(controller, which));
      };
      // SDL's stick axes grow downwards; the sign is turned so that pushing up is positive.
      input.SetPad({axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
      input.AddLook({axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)});
      float reading[3] = {};
      const bool tilts = SDL_GameControllerIsSensorEnabled(controller, SDL_SENSOR_ACCEL) &&
                         SDL_GameControllerGetSensorData(controller, SDL_SENSOR_ACCEL, reading, 3) == 0;
      input.SetControllerTilt(tilts ? std::optional(AccelerationFromController(reading)) : std::nullopt);
    }
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (width != Screen::Width() || height != Screen::Height()) Screen::SetSize(width, height);
    input.SetWindowHeight(height);

    // A screenshot run steps by the fixed frame time, so its picture doesn't depend on how fast
    // the machine draws.
    std::int64_t ticks = fixed_ticks;
    if (!screenshot) {
      const Uint64 now = SDL_GetPerformanceCounter();
      const double seconds = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
      last = now;
      // Kept to at least 1 tick, so time always advances, and to at most kMaxFrameTicks, so a long
      // stall doesn't become one huge step.
      ticks = std::clamp<std::int64_t>(FrameClock::ToTicks(seconds), 1, FrameClock::kMaxFrameTicks);
    }
    session.Frame(ticks);
    renderer->Draw(world, width, height);
    ++frames;
    // Adds the clamped ticks, so a limit in seconds measures game time: a stall counts for no more
    // than kMaxFrameTicks.
    played_ticks += ticks;

    if (Input::CursorVisible() != cursor_shown) {
      cursor_shown = Input::CursorVisible();
      SDL_ShowCursor(cursor_shown ? SDL_ENABLE : SDL_DISABLE);
    }
    // Read before the swap, which may leave the back buffer undefined.
    if (screenshot && limit_reached()) {
      // Success returns "", which also clears the message set before the loop. The limit has been
      // reached, so the loop ends after this frame.
      picture_problem = WritePng(options_.screenshot, width, height);
      if (!picture_problem.empty()) break;
    }
    SDL_GL_SwapWindow(window);
  }
  // Frees the renderer's GL objects while the context is still current.
  renderer.reset();
  AudioMixer::Of(world).SetOutput(nullptr);
  if (controller != nullptr) SDL_GameControllerClose(controller);
  // From here a failure only lowers `ok`, so the later steps still run and each problem gets its
  // own message.
  bool ok = true;
  if (trace && !trace->Close()) {
    err << "momsday: could not write the trace " << game.trace_file.string() << "\n";
    ok = false;
  }
  if (!picture_problem.empty()) {
    err << "momsday: " << picture_problem << "\n";
    ok = false;
  }
  // Runs even when the trace or picture failed, so the player's saves are still finished.
  if (const std::string lost = session.FinishSaves(); !lost.empty()) {
    err << "momsday: " << LostSavesMessage(lost) << "\n";
    ok = false;
  }
  return ok ? kExitOk : kExitFailure;
}

}  // namespace engine::desktop
