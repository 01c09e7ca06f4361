#pragma once
// The momsday command line, shared by every host:
//   momsday [--headless] [--frames N | --seconds S] [--dt S] [--scene I | --scene-file PATH]
//           [--script FILE] [--trace FILE] [--seed N] [--save-dir DIR] [--assets DIR] [--size WxH]
//           [--screenshot FILE]
//   momsday --validate [--assets DIR]
//   momsday --help | --version
// Options take their value as the next argument or after '=' (--frames=10).

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/RunOptions.h"

namespace engine {

struct CommandLine {
  bool headless = false;
  bool validate = false;
  bool help = false;
  bool version = false;
  RunOptions options;  // asset_root always filled in; save_dir when given
  std::filesystem::path screenshot;  // the desktop host's picture of the last frame
};

struct ParsedCommandLine {
  CommandLine command;
  std::string error;  // non-empty: the command line is wrong and nothing should run
};

// The arguments after the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);
// The forms of the command, shown with a wrong one.
std::string CommandLineUsage();
// The forms and every option on a line of its own, with this machine's defaults.
std::string CommandLineHelp();

// The user's data folder: $XDG_DATA_HOME/momsday when that is an absolute path, else
// $HOME/.local/share/momsday, else "momsday-data" in the working folder.
std::filesystem::path DefaultSaveDir(const char* xdg_data_home, const char* home);
std::filesystem::path DefaultSaveDir();

// The asset folder of an installed game, beside the folder of its `executable`
// (build::kInstalledAssets), when it holds a build list; else `built_in`, the source
// tree's.
std::filesystem::path DefaultAssetRoot(const std::filesystem::path& executable, const std::filesystem::path& built_in);
std::filesystem::path DefaultAssetRoot();

}  // namespace engine
