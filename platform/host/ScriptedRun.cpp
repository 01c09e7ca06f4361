/*
 * Plays a parsed scenario through a game session and turns the outcome into an exit code. Run
 * settles everything that can be refused first (frame time, script, trace file), then puts up the
 * listener, the save folder and the session, in that order, because each must be there before the
 * next one starts. Play alternates script lines with frames. Events reach the trace by two paths:
 * from the event stream through the listener, and straight from script actions through their
 * context.
 */
#include "platform/host/ScriptedRun.h"

#include <fstream>
#include <optional>
#include <utility>

#include "platform/analytics/Analytics.h"
#include "platform/app/Application.h"
#include "platform/core/AssetFile.h"
#include "platform/core/EventStream.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/host/GameSession.h"
#include "platform/host/RunSaveFolder.h"
#include "platform/host/TraceWriter.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/script/StandardActions.h"

namespace engine {
namespace {

// What a script action gets to work with. It holds references only, so the world and the writer
// must outlive it.
class RunContext : public ScenarioContext {
 public:
  RunContext(World& world, std::int64_t frame_ticks, TraceWriter& writer)
      : world_(world), frame_ticks_(frame_ticks), writer_(writer) {}
  World& GetWorld() override { return world_; }
  std::int64_t FrameTicks() const override { return frame_ticks_; }
  // Goes straight to the writer, not over the event stream, so other subscribers do not hear it.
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
  // The callback keeps a reference to the writer, so the writer must be declared before this
  // object and go after it, as in Run.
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
  // A copy would unsubscribe the same token twice and turn the echo back on too early.
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;

 private:
  int token_;
};

// Every bad line is reported.
std::optional<ScenarioScript> ReadScript(const RunOptions& options, const std::string& fallback,
                                         const std::string& fallback_name, const ActionRegistry& actions) {
  std::string text = fallback;
  std::string name = fallback_name;
  // A named script replaces the fallback text and its name together, so parse errors point at the
  // text really played.
  if (!options.script_file.empty()) {
    name = options.script_file.string();
    std::string problem;
    std::optional<std::string> read = ReadAssetFile(options.script_file, AssetFileLimit::kScript, problem);
    if (!read) {
      *options.err << "momsday: cannot read the script " << name << ": " << problem << "\n";
      return std::nullopt;
    }
    text = std::move(*read);
  }
  ScenarioScript script = ParseScenario(text, name, actions);
  // One bad line refuses the whole script, so a run never starts on part of it.
  if (!script.errors.empty()) {
    for (const std::string& error : script.errors) *options.err << error << "\n";
    return std::nullopt;
  }
  return script;
}

// Runs the script's lines at the start of frames, and the frames between them.
void Play(GameSession& session, const ScenarioScript& script, ScenarioContext& context) {
  const RunOptions& options = session.Options();
  const FrameClock& clock = session.GetWorld().Clock();
  // Limits count from here, not from zero, because the caller's world may have run frames already.
  const std::int64_t start_ticks = clock.UnscaledTicks();
  const int start_frame = clock.FrameCount();
  const std::int64_t limit_ticks = options.seconds ? FrameClock::ToTicks(*options.seconds) : 0;
  auto limit_reached = [&] {
    // With both limits set, whichever is reached first ends the run; with neither, only the script
    // or a quit does.
    if (options.frames && clock.FrameCount() - start_frame >= *options.frames) return true;
    return options.seconds && clock.UnscaledTicks() - start_ticks >= limit_ticks;
  };

  std::size_t next = 0;
  int pending = 0;  // frames to let run before the next line
  auto run_lines = [&] {
    // An action returns how many frames to let pass before the next line. Lines returning 0, 0 and
    // 3 all run at once, then three frames run before the fourth line is played.
    while (pending == 0 && next < script.steps.size() && !Application::QuitRequested()) {
      pending = script.steps[next++].action(context);
    }
  };
  auto script_done = [&] { return pending == 0 && next == script.steps.size(); };

  // The first lines run before any frame has begun, so a script that never waits finishes without
  // running one.
  run_lines();
  while (!script_done() && !Application::QuitRequested() && !limit_reached()) {
    session.BeginFrame(context.FrameTicks());
    if (pending == 0) {
      run_lines();
      // The lines of this frame's start were the last: the run ends before the frame.
      if (script_done() && !Application::QuitRequested()) break;
    }
    // Also reached when a line has just asked to quit: that frame is still completed, and the
    // loop's condition then ends play.
    session.RunFrame();
    // The frame just run counts towards the wait, so a wait of 1 lets exactly one frame through.
    if (pending > 0) --pending;
  }
}

}  // namespace

ScriptedRun::ScriptedRun(RunOptions options, std::string fallback, std::string fallback_name)
    : options_(std::move(options)), fallback_(std::move(fallback)), fallback_name_(std::move(fallback_name)) {
  // The actions are registered with the same controls whose input and router Run later hands to
  // the session.
  AddStandardActions(actions_, controls_);
}

int ScriptedRun::Run(World& world) {
  std::ostream& err = *options_.err;
  const std::int64_t frame_ticks = FrameClock::ToTicks(options_.frame_seconds);
  // Checked after conversion, so a time that comes to zero ticks is refused too; with it the clock
  // would never advance.
  if (frame_ticks <= 0 || frame_ticks > FrameClock::kMaxFrameTicks) {
    err << "momsday: the frame time must be above 0 s and at most 1/3 s\n";
    return kExitUsage;
  }
  // Read before the trace is opened, because opening empties an existing trace file and a bad
  // script should not cost the last one.
  const std::optional<ScenarioScript> script = ReadScript(options_, fallback_, fallback_name_, actions_);
  if (!script) return kExitFailure;

  std::ofstream trace_file;
  // A stream given in the options wins over a trace file; with neither, readable lines go to the
  // normal output.
  std::ostream* sink = options_.trace;
  TraceFormat format = TraceFormat::JsonLines;
  if (sink == nullptr && !options_.trace_file.empty()) {
    // Binary keeps line ends the same on all platforms, which a byte-for-byte comparison needs.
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
  RunContext context(world, frame_ticks, writer);

  // Subscribed before the session exists and released after it is gone, so events of its start and
  // its teardown are traced as well.
  const Listening listening(writer);
  controls_.Restart(options_.screen_width, options_.screen_height);
  // May fill in options_.save_dir, so it has to come before the session, which is given those
  // options.
  const RunSaveFolder own_saves(options_.save_dir);
  // Kept outside the block because it is reported only after the session has gone and the trace is
  // written.
  std::string lost_saves;
  {
    GameSession session(options_, world, controls_.Input(), controls_.Router());
    // A script's links are written down, never opened.
    Application::SetUrlOpener(std::make_unique<RecordingUrlOpener>());
    if (!session.Start()) return kExitFailure;
    Play(session, *script, context);
    lost_saves = session.FinishSaves();
  }
  // The store and analytics write into the run's folder, which goes when this returns:
  // they go first, so none of their last writes makes it anew.
  Services::Install<PreferenceStore>(nullptr);
  Services::Install<Analytics>(nullptr);

  sink->flush();
  if (trace_file.is_open()) {
    trace_file.close();
    // Closing writes out what is still buffered, so a full disk may show only here. Earlier write
    // errors are still set on the stream and are caught as well.
    if (!trace_file) {
      err << "momsday: could not write the trace " << options_.trace_file.string() << "\n";
      return kExitFailure;
    }
  }
  if (!lost_saves.empty()) {
    err << "momsday: " << LostSavesMessage(lost_saves) << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace engine
