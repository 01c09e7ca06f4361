#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "game/GameRegistry.h"
#include "platform/app/EngineTypes.h"
#include "platform/scene/AssetValidator.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Every reference level play cannot go without is reported when a scene leaves it out;
// the optional ones are not.
TEST(FlowValidation, ReportsEveryRequiredReferenceLeftEmpty) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  const fs::path root = fs::temp_directory_path() / ("momsday-flow-assets-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "scenes");
  std::ofstream(root / "build.json") << R"({"scenes": [{"name": "Play", "file": "scenes/Play.json"}]})";
  std::ofstream(root / "scenes/Play.json") << R"({"name": "Play", "objects": [{"name": "Game", "components": [
      {"type": "LevelManager", "fields": {"Levels": [{"Objective": 1}]}},
      {"type": "LevelObjectiveHandler"}, {"type": "CinematiceSCeneController"}, {"type": "TestingScript"},
      {"type": "GameTutorial", "fields": {"Instruction": [null]}}, {"type": "DisableControls"},
      {"type": "EnvironmentSpawner"}, {"type": "ActionHandler"}]}]})";

  engine::Diagnostics problems;
  EXPECT_FALSE(engine::ValidateAssets(root, problems));
  std::set<std::string> fields;
  for (const engine::Diagnostic& problem : problems.Items()) {
    EXPECT_EQ(problem.message, "is required but refers to nothing") << problem.ToString();
    fields.insert(problem.field);
  }
  const std::set<std::string> expected = {
      "LevelManager.taskButton",
      "LevelManager.PlayerMain",
      "LevelManager.Game_Elements.LevelComplete",
      "LevelManager.Game_Elements.FinalComplete",
      "LevelManager.Game_Elements.LevelFailed",
      "LevelManager.Game_Elements.GameExit",
      "LevelManager.Game_Elements.Instruction_Panel",
      "LevelManager.Game_Elements.LoadingScreen",
      "LevelManager.Game_Elements.Timer",
      "LevelManager.Game_Elements.Timer_txt",
      "LevelManager.Game_Elements.InstructionText",
      "LevelManager.SFX_Elements.Background_SFX",
      "LevelManager.SFX_Elements.FXAudioSource",
      "LevelManager.SFX_Elements.LevelCompleteSFX",
      "LevelManager.SFX_Elements.LevelFailedSFX",
      "LevelManager.SFX_Elements.CoundDownSFX",
      "LevelManager.Levels.0.LevelObject",
      "LevelManager.Levels.0.SpawnPoint",
      "LevelObjectiveHandler.mainCamera",
      "LevelObjectiveHandler.currentObjectiveCinematiceScene",
      "GameTutorial.Instruction.0",
      "GameTutorial.MsgPanel",
      "DisableControls.playerControls",
      "DisableControls.player",
      "EnvironmentSpawner.Environment",
  };
  EXPECT_EQ(fields, expected);
  fs::remove_all(root);
}

}  // namespace
}  // namespace game
