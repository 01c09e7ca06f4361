/*
 * Turns the program's arguments into one CommandLine, or into an error text. ParseCommandLine
 * fills in the default asset folder, walks the arguments once while small helpers read numbers and
 * sizes strictly, and last checks for options that exclude each other. The first error ends the
 * walk and the later checks leave it in place, so the caller gets a single message. The default
 * folders come from overloads that take their inputs as parameters; the overloads without
 * parameters fetch those from the environment and the running process.
 */
#include "platform/host/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

#include "platform/core/FrameClock.h"
#include "platform/host/BuildInfo.h"

namespace engine {
namespace {

// from_chars may stop early, so the whole text has to be consumed: "10" gives 10, while "10x", "
// 10" and "+10" give nothing. A number outside T's range sets ec and fails too, as does "-1" for
// an unsigned T.
template <class T>
std::optional<T> Read(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The options that take a value. Each needs its branch in ParseCommandLine as well: a name listed
// here without one would land in the final else and replace the asset folder.
constexpr std::string_view kValued[] = {"--frames", "--seconds", "--dt",     "--scene",    "--scene-file",
                                        "--script", "--trace",   "--seed",   "--save-dir", "--assets",
                                        "--size",   "--screenshot"};

// "WxH", each a whole number from 1 to 16384.
std::optional<std::pair<int, int>> ReadSize(std::string_view text) {
  // The split is at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2"
  // as the height, which Read refuses.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = Read<int>(text.substr(0, x));
  const std::optional<int> height = Read<int>(text.substr(x + 1));
  constexpr int kLargest = 16384;
  if (!width || !height || *width < 1 || *height < 1 || *width > kLargest || *height > kLargest) return std::nullopt;
  return std::pair{*width, *height};
}

}  // namespace

std::string CommandLineUsage() {
  return "usage: momsday [--headless] [--frames N | --seconds S] [--dt S] [--scene I | --scene-file PATH]\n"
         "               [--script FILE] [--trace FILE] [--seed N] [--save-dir DIR] [--assets DIR]\n"
         "               [--size WxH] [--screenshot FILE]\n"
         "       momsday --validate [--assets DIR]\n"
         "       momsday --help | --version\n";
}

std::string CommandLineHelp() {
  return CommandLineUsage() +
         "  --headless         run without a display (otherwise a window when there is one)\n"
         "  --frames N         end after N frames\n"
         "  --seconds S        end once S seconds of unscaled time have passed\n"
         "  --dt S             simulated frame time in seconds (default 1/60)\n"
         "  --scene I          start in scene I of the build list (default 0)\n"
         "  --scene-file PATH  start in this scene file\n"
         "  --script FILE      play this scenario script instead of the demo or the player\n"
         "  --trace FILE       write every event as JSON Lines to FILE, not readable lines\n"
         "  --seed N           seed of the random generator (default 0)\n"
         "  --save-dir DIR     where saved data lives (default in a window " +
         DefaultSaveDir().string() +
         ";\n"
         "                     headless, a new folder of the run's own, removed at its end)\n"
         "  --assets DIR       the asset folder (default " +
         DefaultAssetRoot().string() +
         ")\n"
         "  --size WxH         the virtual screen in pixels (default 1280x720)\n"
         "  --screenshot FILE  write the last frame as PNG, from a hidden window\n"
         "  --validate         check every asset file and print each problem\n"
         "  --help             print this and exit\n"
         "  --version          print the version and exit\n";
}

std::filesystem::path DefaultSaveDir(const char* xdg_data_home, const char* home) {
  // Relative values of XDG_DATA_HOME are invalid and to be ignored.
  if (xdg_data_home != nullptr && std::filesystem::path(xdg_data_home).is_absolute()) {
    return std::filesystem::path(xdg_data_home) / "momsday";
  }
  // An empty HOME counts as unset; joined to the rest it would give a path relative to the working
  // folder.
  if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local" / "share" / "momsday";
  return "momsday-data";
}

// getenv gives null for an unset variable, which the overload accepts for both.
std::filesystem::path DefaultSaveDir() { return DefaultSaveDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::filesystem::path DefaultAssetRoot(const std::filesystem::path& executable, const std::filesystem::path& built_in) {
  if (executable.empty()) return built_in;
  // parent_path drops the executable's name; lexically_normal then resolves any ".." in the text
  // alone, without asking the disk.
  const std::filesystem::path installed = (executable.parent_path() / build::kInstalledAssets).lexically_normal();
  std::error_code error;
  // With an error_code the test returns false instead of throwing, so a folder that cannot be
  // examined also falls back to built_in.
  return std::filesystem::is_regular_file(installed / "build.json", error) ? installed : built_in;
}

std::filesystem::path DefaultAssetRoot() {
  // The link names the executable itself, wherever it was started from and through
  // whatever link.
  std::error_code error;
  // A link that cannot be read becomes an empty path below, which the overload answers with the
  // built-in folder.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return DefaultAssetRoot(error ? std::filesystem::path() : executable, MOMSDAY_ASSET_DIR);
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  CommandLine& command = parsed.command;
  RunOptions& options = command.options;
  options.asset_root = DefaultAssetRoot();
  // scene_index already starts as 0, so its value cannot tell whether --scene was given; the check
  // against --scene-file needs this flag.
  bool scene_given = false;

  // i also moves inside value(), when an option takes the next argument. A fail() in a branch does
  // not break, so the error test in the loop condition is what stops the walk after it.
  for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-h" || arg == "--help") {
      command.help = true;
      continue;
    }
    if (!arg.starts_with("--")) {
      parsed.error = "unexpected argument \"" + std::string(arg) + "\"";
      break;
    }
    const std::size_t equals = arg.find('=');
    // Without '=' equals is npos and substr takes the whole argument. Only the first '=' splits,
    // so "--trace=a=b" has the value "a=b".
    const std::string name(arg.substr(0, equals));
    std::optional<std::string> inline_value;
    if (equals != std::string_view::npos) inline_value = std::string(arg.substr(equals + 1));

    if (name == "--headless" || name == "--validate" || name == "--version") {
      if (inline_value) {
        parsed.error = name + " takes no value";
        break;
      }
      (name == "--headless" ? command.headless : name == "--validate" ? command.validate : command.version) = true;
      continue;
    }

    if (std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued)) {
      parsed.error = "unknown option " + name;
      break;
    }
    // To be called once per option, since taking the next argument moves i past it. That argument
    // is taken whatever it looks like, so "--frames -1" reaches the range check instead of being
    // read as an option.
    auto value = [&]() -> std::optional<std::string> {
      if (inline_value) return inline_value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    const std::optional<std::string> text = value();
    auto fail = [&](const std::string& expected) { parsed.error = name + " needs " + expected; };
    // Covers a missing last argument, "--trace=" and an empty argument alike, so the branches
    // below can dereference text.
    if (!text || text->empty()) {
      fail("a value");
      break;
    }

    if (name == "--frames") {
      const std::optional<int> n = Read<int>(*text);
      if (!n || *n < 0) fail("a whole number of 0 or more");
      options.frames = n;
    } else if (name == "--seconds") {
      const std::optional<double> s = Read<double>(*text);
      // from_chars reads "inf" and "nan" as doubles, hence the isfinite test.
      if (!s || !std::isfinite(*s) || *s < 0) fail("a number of seconds, 0 or more");
      options.seconds = s;
    } else if (name == "--dt") {
      const std::optional<double> s = Read<double>(*text);
      // The limits are tested in ticks, so a positive time that comes out as 0 ticks is refused as
      // well. Text that is no number becomes 0 and fails the same check.
      const std::int64_t ticks = s ? FrameClock::ToTicks(*s) : 0;
      if (ticks <= 0 || ticks > FrameClock::kMaxFrameTicks) fail("a frame time above 0 s and at most 1/3 s");
      if (s) options.frame_seconds = *s;
    } else if (name == "--scene") {
      const std::optional<int> index = Read<int>(*text);
      if (!index || *index < 0) fail("a scene index of 0 or more");
      options.scene_index = index.value_or(0);
      scene_given = true;
    } else if (name == "--seed") {
      const std::optional<std::uint64_t> seed = Read<std::uint64_t>(*text);
      if (!seed) fail("a whole number of 0 or more");
      options.seed = seed.value_or(0);
    } else if (name == "--size") {
      const std::optional<std::pair<int, int>> size = ReadSize(*text);
      if (!size) fail("a screen size WxH in pixels, such as 1280x720");
      if (size) std::tie(options.screen_width, options.screen_height) = *size;
    } else if (name == "--scene-file") {
      options.scene_file = *text;
    } else if (name == "--script") {
      options.script_file = *text;
    } else if (name == "--trace") {
      options.trace_file = *text;
    } else if (name == "--save-dir") {
      options.save_dir = *text;
    } else if (name == "--screenshot") {
      command.screenshot = *text;
    } else {
      options.asset_root = *text;
    }
  }

  // Tested after the loop because the options may come in any order.
  if (parsed.error.empty() && options.frames && options.seconds) {
    parsed.error = "--frames and --seconds exclude each other";
  }
  if (parsed.error.empty() && scene_given && !options.scene_file.empty()) {
    parsed.error = "--scene and --scene-file exclude each other";
  }
  if (parsed.error.empty() && command.headless && !command.screenshot.empty()) {
    parsed.error = "--screenshot needs a window, which --headless has not";
  }
  return parsed;
}

}  // namespace engine
