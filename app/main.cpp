/*
 * Turns the command line into one run and its exit code. Run registers the types, parses the
 * arguments and takes the first case that applies: usage error, help, version, asset validation,
 * the desktop host, the headless host. Its result then passes through FinishStandardOutput, which
 * can still change it.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/StandardStreams.h"
#include "game/GameRegistry.h"
#include "platform/host/BuildInfo.h"
#include "platform/host/EngineTypes.h"
#include "platform/host/CommandLine.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/host/AssetValidator.h"
#include "platform/sdl_gl/DesktopHost.h"

namespace {

int Validate(const std::filesystem::path& asset_root) {
  engine::Diagnostics problems;
  const bool clean = engine::ValidateAssets(asset_root, problems);
  for (const engine::Diagnostic& problem : problems.Items()) std::cout << problem.ToString() << "\n";
  // A problem listed fails the run even when ValidateAssets returns true.
  return clean && problems.Empty() ? engine::kExitOk : engine::kExitFailure;
}

int Run(const std::vector<std::string>& args) {
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  const engine::ParsedCommandLine parsed = engine::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "momsday: " << parsed.error << "\n"
              << engine::CommandLineUsage() << "Run momsday --help for every option.\n";
    return engine::kExitUsage;
  }
  const engine::CommandLine& command = parsed.command;
  if (command.help) {
    std::cout << engine::CommandLineHelp();
    return engine::kExitOk;
  }
  if (command.version) {
    std::cout << "momsday " << engine::build::kVersion << "\n";
    return engine::kExitOk;
  }
  if (command.validate) return Validate(command.options.asset_root);
  if (!command.headless) {
    if (engine::desktop::DesktopHost::VideoAvailable()) {
      return engine::desktop::DesktopHost({command.options, command.screenshot}).Run();
    }
    // No fallback here: the headless host below is given only the options, not the screenshot.
    if (!command.screenshot.empty()) {
      std::cerr << "momsday: no display to take the screenshot in\n";
      return engine::kExitFailure;
    }
    std::cout << "momsday: no display; running headless\n";
  }
  return engine::HeadlessHost(command.options).Run();
}

}  // namespace

int main(int argc, char** argv) {
  app::HoldStandardStreams();
  // Run has returned before the flush, so its host is already destroyed and anything printed on
  // the way out is still checked.
  return app::FinishStandardOutput(Run(std::vector<std::string>(argv + 1, argv + argc)));
}
