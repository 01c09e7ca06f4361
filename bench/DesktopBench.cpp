// One frame of the gameplay scene in the desktop host's window at 1280 × 720: the
// world's frame and the drawing, finished on the GPU (Mesa's software OpenGL unless
// the caller has chosen a driver), against the same frame without drawing. Skipped
// without a display: run it under xvfb-run on a machine without one.

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "BenchCommon.h"
#include "game/GameRegistry.h"
#include "platform/host/EngineTypes.h"
#include "platform/host/HostServices.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/host/GameSession.h"
#include "platform/sdl_gl/DesktopHost.h"
#include "platform/sdl_gl/GlRenderer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kWarmUpFrames = 30;

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

struct ContextDeleter {
  void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

// A hidden window of the benchmark's size with an OpenGL 3.3 core context, on Mesa's
// software renderer unless the caller chose a driver; `skipped` says why there is none.
struct HiddenGlWindow {
  std::unique_ptr<SDL_Window, WindowDeleter> window;
  std::unique_ptr<void, ContextDeleter> context;
  const char* skipped = nullptr;

  HiddenGlWindow() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (!engine::desktop::DesktopHost::VideoAvailable()) {
      skipped = "skipped: no display";
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window.reset(SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
    if (window) context.reset(SDL_GL_CreateContext(window.get()));
    if (!context) skipped = "skipped: no OpenGL 3.3 context";
  }
};

// The gameplay scene, live in a world of its own, past its first frames.
bool LoadGameplay(engine::World& world) {
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  engine::InstallHostServices({});
  engine::RunOptions options;
  options.scene_index = 4;
  if (!engine::LoadStartScene(options, world)) return false;
  engine::Screen::SetSize(kWidth, kHeight);
  for (int i = 0; i < kWarmUpFrames; ++i) world.Step(bench::kFrameTicks);
  return true;
}

void BM_Desktop_GameplayFrame720p(benchmark::State& state) {
  const HiddenGlWindow gl;
  if (gl.skipped != nullptr) {
    state.SkipWithError(gl.skipped);
    return;
  }
  std::optional<engine::desktop::GlRenderer> renderer;
  renderer.emplace(MOMSDAY_ASSET_DIR);
  engine::World world;
  if (!LoadGameplay(world)) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  // The first frame drawn builds the characters' bodies and loads the pictures once.
  renderer->Draw(world, kWidth, kHeight);
  glFinish();
  for (auto _ : state) {
    world.Step(bench::kFrameTicks);
    renderer->Draw(world, kWidth, kHeight);
    glFinish();
  }
  state.counters["target_ms"] = 16.7;
}
BENCHMARK(BM_Desktop_GameplayFrame720p)->Unit(benchmark::kMillisecond)->UseRealTime();

// The software renderer's floor on this machine: a frame of an empty world, cleared,
// drawn and finished in the same window size.
void BM_Desktop_Baseline_EmptyFrame720p(benchmark::State& state) {
  const HiddenGlWindow gl;
  if (gl.skipped != nullptr) {
    state.SkipWithError(gl.skipped);
    return;
  }
  engine::desktop::GlRenderer renderer(MOMSDAY_ASSET_DIR);
  engine::World world;
  for (auto _ : state) {
    world.Step(bench::kFrameTicks);
    renderer.Draw(world, kWidth, kHeight);
    glFinish();
  }
}
BENCHMARK(BM_Desktop_Baseline_EmptyFrame720p)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Desktop_Baseline_GameplayFrameUndrawn(benchmark::State& state) {
  engine::World world;
  if (!LoadGameplay(world)) {
    state.SkipWithError("the gameplay scene did not load");
    return;
  }
  for (auto _ : state) world.Step(bench::kFrameTicks);
}
BENCHMARK(BM_Desktop_Baseline_GameplayFrameUndrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
