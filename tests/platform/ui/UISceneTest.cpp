/*
 * Loads a scene file full of faulty UI fields and checks that it is refused with the exact list of
 * problems and leaves the world empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UITypes.h"

namespace engine {
namespace {

TEST(UIScene, RefusesValuesThatBreakTheFieldsRules) {
  // Registered before the load, since the scene's objects use these component types.
  RegisterUITypes();
  World world;
  Diagnostics problems;
  const std::filesystem::path fixtures = std::filesystem::path(MOMSDAY_TEST_DIR) / "platform/ui/fixtures";
  SceneManager::Of(world).SetAssetRoot(fixtures);
  EXPECT_FALSE(SceneManager::Of(world).LoadFileNow(fixtures / "broken_ui.json", problems));
  std::vector<std::string> lines;
  // Object path, field and message are joined so that one comparison fixes the number and order of
  // the problems as well as their text. A single load has to report them together rather than stop
  // at the first.
  for (const Diagnostic& problem : problems.Items()) lines.push_back(problem.object + ": " + problem.field + ": " + problem.message);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "UI: Canvas.referenceResolution: must be greater than 0",
                       "UI: Canvas.matchWidthOrHeight: must lie within 0..1",
                       "UI/Faded: CanvasGroup.alpha: must lie within 0..1",
                       "UI/Jump: KeyButton.key: \"Jmp\" is not a key or a virtual button",
                       "UI/Stick: Joystick.handleRange: must be greater than 0",
                       "UI/Stick: Joystick.deadZone: must be at least 0 and below 1",
                       "UI/Caption: Text.font: must be a path inside the asset folder",
                       "UI/Play: Button.onClick: call 0: CanvasGroup has no method \"Nope\"",
                   }));
  EXPECT_EQ(world.ObjectCount(), 0u) << "nothing of a refused scene is built";
}

}  // namespace
}  // namespace engine
