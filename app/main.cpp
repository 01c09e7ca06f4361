#include <iostream>
#include <string>
#include <vector>

#include "game/GameRegistry.h"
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
  return clean && problems.Empty() ? engine::kExitOk : engine::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  const engine::ParsedCommandLine parsed = engine::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "momsday: " << parsed.error << "\n" << engine::CommandLineUsage();
    return engine::kExitUsage;
  }
  const engine::CommandLine& command = parsed.command;
  if (command.help) {
    std::cout << engine::CommandLineUsage();
    return engine::kExitOk;
  }
  if (command.validate) return Validate(command.options.asset_root);
  if (!command.headless) {
    if (engine::desktop::DesktopHost::VideoAvailable()) {
      return engine::desktop::DesktopHost({command.options, command.screenshot}).Run();
    }
    std::cout << "momsday: no display; running headless\n";
  }
  return engine::HeadlessHost(command.options).Run();
}
