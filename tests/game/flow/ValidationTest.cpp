/*
 * Checks the game's asset files at two levels. One test reads two shipped scenes as raw JSON and
 * compares a list in one with a list in the other, with no engine types involved. The other tests
 * go through the asset validator: they register the engine's types and then the game's, run it on
 * an asset folder and look at the diagnostics it fills in. Two of them write a small faulty asset
 * folder under the temporary directory, compare the reports with an exact set and delete the
 * folder; the last validates the shipped folder in place and expects success.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameRegistry.h"
#include "platform/host/EngineTypes.h"
#include "platform/host/AssetValidator.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The fields of the first component of `type` in a scene file's object tree.
const nlohmann::json* FieldsOf(const nlohmann::json& node, const std::string& type) {
  // A node's own components are tried before its descendants, so the search is depth first and the
  // outermost match on a branch wins.
  if (node.contains("components")) {
    for (const nlohmann::json& component : node["components"]) {
      // A component of the right type but without "fields" is passed over and the search goes on.
      // The result points into the caller's document, so that document must outlive it.
      if (component.value("type", "") == type && component.contains("fields")) return &component["fields"];
    }
  }
  // The root of a scene lists its nodes under "objects", a nested node under "children"; trying
  // both keys lets one function handle either.
  for (const char* key : {"objects", "children"}) {
    // The [] operator of a const json must not be given an absent key, so the key is checked
    // first.
    if (!node.contains(key)) continue;
    for (const nlohmann::json& child : node[key]) {
      if (const nlohmann::json* found = FieldsOf(child, type)) return found;
    }
  }
  return nullptr;
}

// Both files are written from one description of the house; a level added there gets
// its button, in order.
TEST(FlowValidation, LevelSelectionHasAButtonForEveryLevelOfTheHouse) {
  const fs::path scenes = fs::path(MOMSDAY_ASSET_DIR) / "scenes";
  // A file that is missing or malformed makes parse throw, which fails the test here rather than
  // at the null check below.
  const nlohmann::json house = nlohmann::json::parse(std::ifstream(scenes / "Gameplay.json"));
  const nlohmann::json selection = nlohmann::json::parse(std::ifstream(scenes / "LevelSelection.json"));
  const nlohmann::json* levels = FieldsOf(house, "LevelManager");
  const nlohmann::json* buttons = FieldsOf(selection, "LevelSelect");
  // Fatal, because both pointers are dereferenced next.
  ASSERT_TRUE(levels != nullptr && buttons != nullptr);
  const nlohmann::json& list = (*buttons)["LevelButtons"];
  // Also fatal: the loop compares paths by position, which means little once the lengths differ.
  ASSERT_EQ(list.size(), (*levels)["Levels"].size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Buttons are numbered from 1, so entry 0 must be "Canvas/Background/Grid/Level1".
    EXPECT_EQ(list[i], "Canvas/Background/Grid/Level" + std::to_string(i + 1));
  }
}

// Every reference level play cannot go without is reported when a scene leaves it out;
// the optional ones are not.
TEST(FlowValidation, ReportsEveryRequiredReferenceLeftEmpty) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  // The random suffix keeps runs at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("momsday-flow-assets-" + std::to_string(std::random_device{}()));
  // Creates the root as well; an ofstream would not create either folder.
  fs::create_directories(root / "scenes");
  // The unnamed stream closes at the end of the statement, so the file is complete before
  // validation reads it.
  std::ofstream(root / "build.json") << R"({"scenes": [{"name": "Play", "file": "scenes/Play.json"}]})";
  // The single level sets just its Objective, so its empty references are reported under index 0,
  // and the null instruction as "Instruction.0". CinematiceSCeneController, TestingScript and
  // ActionHandler are left empty too but have no entry in the expected set, so a report from them
  // fails the test.
  std::ofstream(root / "scenes/Play.json") << R"({"name": "Play", "objects": [{"name": "Game", "components": [
      {"type": "LevelManager", "fields": {"Levels": [{"Objective": 1}]}},
      {"type": "LevelObjectiveHandler"}, {"type": "CinematiceSCeneController"}, {"type": "TestingScript"},
      {"type": "GameTutorial", "fields": {"Instruction": [null]}}, {"type": "DisableControls"},
      {"type": "EnvironmentSpawner"}, {"type": "ActionHandler"}]}]})";

  engine::Diagnostics problems;
  EXPECT_FALSE(engine::ValidateAssets(root, problems));
  // A set makes the comparison independent of the order of the reports.
  std::set<std::string> fields;
  for (const engine::Diagnostic& problem : problems.Items()) {
    // The set below holds field paths alone, so the message is checked here; a problem of another
    // kind shows up with its full text.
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
  // Exact equality catches a reference that is wrongly reported as well as one that is missed.
  EXPECT_EQ(fields, expected);
  fs::remove_all(root);
}

// The front-end screens' references are required, and their lists must be long enough
// for the screens' own indexing: one entry per advertised app shown, mom and look. A list
// too short stops its scene's building, so "Short" reports nothing else.
TEST(FlowValidation, FrontScreensReportEmptyReferencesAndShortLists) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  const fs::path root = fs::temp_directory_path() / ("momsday-front-assets-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "materials");
  // The Mum lists below name this material, so their entries resolve and only the length of the
  // list can be at fault.
  std::ofstream(root / "materials/Skin.json") << R"({"color": [1, 0.8, 0.7]})";
  std::ofstream(root / "build.json") << R"({"scenes": [{"name": "Front", "file": "scenes/Front.json"},
      {"name": "Short", "file": "scenes/Short.json"}]})";
  // These lists are long enough, so the faults lie in their entries: selectAnimal has its three,
  // with the null in the middle reported as "selectAnimal.1". "Screens" is the very object that
  // carries the components.
  std::ofstream(root / "scenes/Front.json") << R"({"name": "Front", "objects": [{"name": "Screens", "components": [
      {"type": "SplashScript"}, {"type": "PrivacyPolicy"}, {"type": "TaptoPlayScript"}, {"type": "MainMenu"},
      {"type": "ExitDialog", "fields": {"adsArray": [{}]}}, {"type": "RatingDialog"}, {"type": "BgSoundController"},
      {"type": "camsmoothness", "fields": {"selectAnimal": ["Screens", null, "Screens"]}},
      {"type": "LevelSelect", "fields": {"LevelButtons": [null]}},
      {"type": "MummySelected", "fields": {"Mum": ["Skin", "Skin", "Skin"]}}, {"type": "NewPositionMom"}]}]})";
  // Each list is one short: adsArray is absent and so has none of the one it needs, while
  // selectAnimal and Mum have 2 of 3.
  std::ofstream(root / "scenes/Short.json") << R"({"name": "Short", "objects": [{"name": "Screens", "components": [
      {"type": "ExitDialog"}, {"type": "camsmoothness", "fields": {"selectAnimal": ["Screens", "Screens"]}},
      {"type": "MummySelected", "fields": {"Mum": ["Skin", "Skin"]}}]}]})";

  engine::Diagnostics problems;
  EXPECT_FALSE(engine::ValidateAssets(root, problems));
  std::set<std::string> found;
  // Two kinds of problem are expected here, so the message is part of each entry.
  for (const engine::Diagnostic& problem : problems.Items()) found.insert(problem.field + ": " + problem.message);
  const std::set<std::string> expected = {
      "SplashScript.Canvas: is required but refers to nothing",
      "SplashScript.Privacy: is required but refers to nothing",
      "MainMenu.ExitDialog: is required but refers to nothing",
      "ExitDialog._adsImage: is required but refers to nothing",
      "ExitDialog.adsArray: needs at least one entry",
      "RatingDialog.RateUsDilog: is required but refers to nothing",
      "camsmoothness.SelectMummyBtn: is required but refers to nothing",
      "camsmoothness.target: is required but refers to nothing",
      "camsmoothness.selectAnimal: needs a showcase model for each of the 3 moms",
      "camsmoothness.selectAnimal.1: is required but refers to nothing",
      "camsmoothness.d1: is required but refers to nothing",
      "camsmoothness.d2: is required but refers to nothing",
      "camsmoothness.d3: is required but refers to nothing",
      "LevelSelect.Load_Screen: is required but refers to nothing",
      "LevelSelect.LevelButtons.0: is required but refers to nothing",
      "LevelSelect.FillBar: is required but refers to nothing",
      "MummySelected.Mum: needs exactly 3 looks, one per mom",
      "NewPositionMom.PlayerCar: is required but refers to nothing",
      "NewPositionMom.PlayerMain: is required but refers to nothing",
  };
  EXPECT_EQ(found, expected);
  fs::remove_all(root);
}

// What the game ships must validate clean: every required reference set and every
// picture, sound and font it names present.
TEST(FlowValidation, TheShippedAssetsValidateClean) {
  engine::RegisterEngineTypes();
  RegisterGameTypes();
  engine::Diagnostics problems;
  // The diagnostics are printed on failure, naming what to mend in the assets.
  EXPECT_TRUE(engine::ValidateAssets(MOMSDAY_ASSET_DIR, problems)) << problems.ToString();
}

}  // namespace
}  // namespace game
