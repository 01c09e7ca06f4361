/*
 * Runs a scenario script against a world at a fixed frame time and writes what happens to a trace.
 * Run checks the options and parses the script first, then picks the trace's destination, resets
 * process-wide state, attaches its helpers to the world, loads the start scene and hands over to
 * Play. Play alternates between script lines and frames: a line returns how many frames must pass
 * before the next one. The helpers attach in their constructors and detach in their destructors,
 * so every way out of Run leaves the world and the event stream without them.
 */
#include "platform/headless/HeadlessHost.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/app/Application.h"
#include "platform/app/EngineTypes.h"
#include "platform/app/HostServices.h"
#include "platform/app/Services.h"
#include "platform/core/EventStream.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RecordRegistry.h"
#include "platform/core/World.h"
#include "platform/headless/DemoScript.h"
#include "platform/headless/ScenarioActions.h"
#include "platform/headless/ServiceActions.h"
#include "platform/headless/TraceWriter.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenActions.h"

namespace engine {
namespace {

// What a script line sees of the run: the world, the frame time for turning seconds into frames,
// and the trace. It holds references, so the world and the writer have to outlive it.
class HostContext : public ScenarioContext {
 public:
  HostContext(World& world, std::int64_t frame_ticks, TraceWriter& writer)
      : world_(world), frame_ticks_(frame_ticks), writer_(writer) {}
  World& GetWorld() override { return world_; }
  std::int64_t FrameTicks() const override { return frame_ticks_; }
  void Trace(std::string_view event, EventFields fields) override { writer_.Write(event, fields); }

 private:
  World& world_;
  std::int64_t frame_ticks_;
  TraceWriter& writer_;
};

// The trace hears everything on the event stream while the run lasts; the log then
// reaches the reader through it rather than through standard error.
class Listening {
 public:
  // The subscription keeps a reference to the writer, so the writer must be declared before this
  // object and destroyed after it.
  explicit Listening(TraceWriter& writer)
      : token_(EventStream::Subscribe([&writer](std::string_view event, const EventFields& fields) {
          writer.Write(event, fields);
        })) {
    Log::SetEcho(false);
  }
  ~Listening() {
    EventStream::Unsubscribe(token_);
    Log::SetEcho(true);
  }
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;

 private:
  int token_;
};

// The preference store's end-of-frame flush in the world, while the run lasts.
class SavingAtFrameEnd {
 public:
  // The world is handed the address of flush_, so this object must neither move nor be copied
  // while registered, and the destructor takes the address back out.
  explicit SavingAtFrameEnd(World& world) : world_(world) { world_.AddSystem(FramePhase::EndOfFrame, &flush_); }
  ~SavingAtFrameEnd() { world_.RemoveSystem(&flush_); }
  SavingAtFrameEnd(const SavingAtFrameEnd&) = delete;
  SavingAtFrameEnd& operator=(const SavingAtFrameEnd&) = delete;

 private:
  World& world_;
  PreferenceFlushSystem flush_;
};

// False means the file could not be opened. An empty file is a success with empty text, and binary
// mode keeps the bytes as they are.
bool ReadText(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

// The script named in the options, or the demo. Every bad line is reported.
std::optional<ScenarioScript> ReadScript(const HeadlessOptions& options, const ActionRegistry& actions) {
  std::string text(DemoScript());
  std::string name = "demo script";
  if (!options.script_file.empty()) {
    name = options.script_file.string();
    if (!ReadText(options.script_file, text)) {
      *options.err << "momsday: cannot read the script " << name << "\n";
      return std::nullopt;
    }
  }
  ScenarioScript script = ParseScenario(text, name, actions);
  // One bad line rejects the whole script, so nothing of it is played.
  if (!script.errors.empty()) {
    for (const std::string& error : script.errors) *options.err << error << "\n";
    return std::nullopt;
  }
  return script;
}

// Runs the script's lines at the start of frames, and the frames between them.
void Play(const HeadlessOptions& options, const ScenarioScript& script, ScenarioContext& context) {
  World& world = context.GetWorld();
  const FrameClock& clock = world.Clock();
  // Both limits count from here and not from zero, because a caller's prepared world may already
  // have run frames.
  const std::int64_t start_ticks = clock.UnscaledTicks();
  const int start_frame = clock.FrameCount();
  const std::int64_t limit_ticks = options.seconds ? FrameClock::ToTicks(*options.seconds) : 0;
  auto limit_reached = [&] {
    if (options.frames && clock.FrameCount() - start_frame >= *options.frames) return true;
    return options.seconds && clock.UnscaledTicks() - start_ticks >= limit_ticks;
  };

  std::size_t next = 0;
  int pending = 0;  // frames to let run before the next line
  // Runs lines until one asks for frames, the script ends or a line requests to quit. Lines that
  // return 0, such as "timescale", therefore share one frame start with the line after them.
  auto run_lines = [&] {
    while (pending == 0 && next < script.steps.size() && !Application::QuitRequested()) {
      pending = script.steps[next++].action(context);
    }
  };
  auto script_done = [&] { return pending == 0 && next == script.steps.size(); };

  // The first lines run before any frame has begun. With a limit of 0 frames they are all that
  // runs.
  run_lines();
  while (!script_done() && !Application::QuitRequested() && !limit_reached()) {
    world.BeginFrame(context.FrameTicks());
    // A count set before this frame is reduced after each RunFrame. After "frames 2" two frames
    // run, and the next line follows at the start of the third, once its BeginFrame has moved the
    // clock.
    if (pending == 0) {
      // If one of these lines requests to quit, this frame still runs; the loop condition ends the
      // run before the next one.
      run_lines();
      // The lines of this frame's start were the last: the run ends before the frame.
      if (script_done() && !Application::QuitRequested()) break;
    }
    world.RunFrame();
    if (options.after_frame) options.after_frame(world);
    if (pending > 0) --pending;
  }
}

}  // namespace

bool LoadStartScene(const HeadlessOptions& options, World& world) {
  SceneManager& scenes = world.Scenes();
  // Comes first because the scene loading below works with this folder. From here each step runs
  // only if the one before succeeded, and all of them collect their problems in one list.
  scenes.SetAssetRoot(options.asset_root);
  Diagnostics diagnostics;
  // Only a start from the build list needs it; a scene file or prepared objects may do without.
  const bool needs_build_list = options.scene_file.empty() && options.scene_index;
  // The project's layer pairs hold before the first object meets another.
  bool started = LoadPhysicsSettings(options.asset_root, diagnostics);
  // A build list that exists is loaded even when the start does not need it, and a failure to load
  // it then stops the start as well.
  if (started && (needs_build_list || std::filesystem::exists(options.asset_root / "build.json"))) {
    started = scenes.LoadBuildList(diagnostics);
  }
  // The scene file goes first because scene_index is 0 by default; callers can name a file without
  // clearing the index.
  if (started && !options.scene_file.empty()) {
    started = scenes.LoadFileNow(options.scene_file, diagnostics);
  } else if (started && options.scene_index) {
    started = scenes.LoadNow(*options.scene_index, diagnostics);
  }
  if (!started) {
    *options.err << "momsday: the start scene did not load:\n";
    for (const Diagnostic& problem : diagnostics.Items()) *options.err << problem.ToString() << "\n";
  }
  return started;
}

// The actions are registered here and not in Run, so that a caller can add its own through
// Actions() before Run parses the script against them.
HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {
  AddBuiltinActions(actions_);
  AddServiceActions(actions_);
  RegisterEngineTypes();
  AddTweenActions(actions_);
  controls_.AddActions(actions_);
}

int HeadlessHost::Run() {
  World world;
  return Run(world);
}

int HeadlessHost::Run(World& world) {
  std::ostream& err = *options_.err;
  const std::int64_t frame_ticks = FrameClock::ToTicks(options_.frame_seconds);
  // Repeated from the command line parser, since in-process callers fill in the options directly.
  if (frame_ticks <= 0 || frame_ticks > FrameClock::kMaxFrameTicks) {
    err << "momsday: the frame time must be above 0 s and at most 1/3 s\n";
    return kExitUsage;
  }
  // Parsed before the trace file is opened, because opening truncates it: a script with errors
  // leaves an earlier trace intact.
  const std::optional<ScenarioScript> script = ReadScript(options_, actions_);
  if (!script) return kExitFailure;

  std::ofstream trace_file;
  std::ostream* sink = options_.trace;
  TraceFormat format = TraceFormat::JsonLines;
  // A stream from the caller wins over a file name; without either, readable lines go to the
  // output stream.
  if (sink == nullptr && !options_.trace_file.empty()) {
    trace_file.open(options_.trace_file, std::ios::binary | std::ios::trunc);
    if (!trace_file) {
      err << "momsday: cannot write the trace " << options_.trace_file.string() << "\n";
      return kExitFailure;
    }
    sink = &trace_file;
  }
  if (sink == nullptr) {
    sink = options_.out;
    format = TraceFormat::Readable;
  }
  TraceWriter writer(*sink, format, world.Clock());
  HostContext context(world, frame_ticks, writer);

  // These settings belong to the process and not to the world. Without the resets, a second run in
  // the same process would start from what the first one left behind.
  Application::Reset();
  Physics::ResetSettings();
  Application::SetUrlOpener(std::make_unique<RecordingUrlOpener>());
  Random::Seed(options_.seed);
  const Listening listening(writer);
  InstallHostServices(options_.save_dir);
  RecordRegistry::ResetAll();
  // Locals are destroyed in reverse order: the controls and this flush leave the world first, then
  // the listener unsubscribes, and only then do the context and the writer go.
  const SavingAtFrameEnd saving(world);
  const ScriptedControls::Attachment controls(controls_, world, options_.screen_width, options_.screen_height);

  if (!LoadStartScene(options_, world)) return kExitFailure;
  if (options_.setup) options_.setup(world);
  Play(options_, *script, context);
  // Lines after the last frame may have written.
  Services::Get<PreferenceStore>().EndFrame();

  sink->flush();
  // The file's last buffered bytes may be written only on close, so an error such as a full disk
  // can show up this late. That is why the stream is tested again afterwards.
  if (trace_file.is_open()) {
    trace_file.close();
    if (!trace_file) {
      err << "momsday: could not write the trace " << options_.trace_file.string() << "\n";
      return kExitFailure;
    }
  }
  return kExitOk;
}

}  // namespace engine
