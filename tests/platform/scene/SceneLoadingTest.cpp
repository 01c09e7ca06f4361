/*
 * Steps a World frame by frame and checks when a scene change asked of SceneManager takes effect.
 * Each test starts from a scratch folder with three scenes and a build list, with First already
 * live. Loads happen at once, at the end of a frame, or asynchronously over several frames, and
 * the journal shows in which order components of the old and new scene ran. Other tests cover
 * objects that outlive a load, and failures that leave the current scene or build list as it was.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneTestTypes.h"
#include "platform/scene/SceneManager.h"

namespace engine::scene_test {
namespace {

constexpr std::int64_t kFrame = FrameClock::kTicksPerSecond / 60;

class SceneLoading : public testing::Test {
 protected:
  void SetUp() override {
    RegisterSceneTestTypes();
    // A scene's position in this list is its index: First is 0, Second 1 and Broken 2. Tests load
    // by these numbers, so reordering the entries breaks them.
    assets.Write("build.json", R"({"scenes": [
      {"name": "First", "file": "scenes/First.json"},
      {"name": "Second", "file": "scenes/Second.json"},
      {"name": "Broken", "file": "scenes/Broken.json"}]})");
    assets.Write("scenes/First.json", R"({"name": "First", "objects": [{"name": "Home", "components": [
      {"type": "SceneProbe", "fields": {"label": "home"}}, {"type": "SceneSwitch"}]}]})");
    assets.Write("scenes/Second.json", R"({"name": "Second", "objects": [{"name": "Away", "components": [
      {"type": "SceneProbe", "fields": {"label": "away"}}]}]})");
    // Reads cleanly; only building finds the reference to nothing.
    assets.Write("scenes/Broken.json", R"({"name": "Broken", "objects": [{"name": "Trap", "components": [
      {"type": "SceneProbe", "fields": {"label": "trap"}}, {"type": "SceneBoard", "fields": {"target": "Nowhere"}}]}]})");
    // The root is set before the list is read from it, and the list before index 0 can be looked
    // up. A failed ASSERT in SetUp keeps the test body from running.
    scenes().SetAssetRoot(assets.Root());
    Diagnostics diagnostics;
    ASSERT_TRUE(scenes().LoadBuildList(diagnostics)) << diagnostics.ToString();
    ASSERT_TRUE(scenes().LoadNow(0, diagnostics)) << diagnostics.ToString();
    // Loading First awoke the "home" probe; dropping that entry gives each test an empty journal.
    TakeJournal();
  }

  engine::SceneManager& scenes() { return SceneManager::Of(world); }
  void Frame() { world.Step(kFrame); }

  // Members are destroyed in reverse order, so the world goes before the folder that holds its
  // files.
  ScratchAssets assets;
  World world;
};

TEST_F(SceneLoading, LoadByIndexOrByNameIsCarriedOutAtTheEndOfTheFrame) {
  for (const bool by_name : {true, false}) {
    SCOPED_TRACE(by_name ? "by name" : "by index");
    Diagnostics diagnostics;
    // The second pass begins with Second live, so First is loaded again, and the trigger,
    // destroyed with its scene, is looked up anew.
    ASSERT_TRUE(scenes().LoadNow(0, diagnostics));
    TakeJournal();
    auto* trigger = world.FindByPath("Home")->GetComponent<SceneSwitch>();
    if (by_name) {
      trigger->scene = "Second";
    } else {
      trigger->index = 1;
    }
    Frame();
    // The request is made in Update, yet the old scene still gets its LateUpdate before Home is
    // destroyed and Away awakes, all within one Step.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"requested", "late update", "home:OnDestroy", "away:Awake"}));
    EXPECT_EQ(scenes().ActiveSceneIndex(), 1);
    EXPECT_EQ(scenes().ActiveSceneName(), "Second");
    EXPECT_EQ(world.FindByPath("Home"), nullptr);
    EXPECT_NE(world.FindByPath("Away"), nullptr);
  }
}

TEST_F(SceneLoading, AsyncLoadClimbsOverFiveFramesThenIsDoneInTheFrameTheSceneGoesLive) {
  // The waiter sits on a persistent object, so its routine is still there to resume after First is
  // gone.
  GameObject* keeper = world.CreateObject("Keeper");
  world.DontDestroyOnLoad(keeper);
  auto* waiter = keeper->AddComponent<SceneWaiter>();
  waiter->StartRoutine(waiter->LoadAndWait("Second"));
  // StartRoutine must have run the routine as far as its co_await by now, since load is set inside
  // it and used right below.
  const std::shared_ptr<AsyncLoad> load = waiter->load;

  float last = load->Progress();
  for (int frame = 1; frame <= 5; ++frame) {
    Frame();
    EXPECT_GT(load->Progress(), last) << "frame " << frame;
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(scenes().ActiveSceneName(), "First");
    last = load->Progress();
  }
  // Loading stops at 0.9; the rest comes with the activation in the sixth frame.
  EXPECT_FLOAT_EQ(last, 0.9f);
  EXPECT_TRUE(TakeJournal().empty());

  Frame();
  EXPECT_TRUE(load->IsDone());
  EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
  EXPECT_EQ(scenes().ActiveSceneName(), "Second");
  // The waiter's note is not here yet: the routine resumes one frame after the load is done.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"home:OnDestroy", "away:Awake"}));
  Frame();
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"waited for Second"}));
}

TEST_F(SceneLoading, HeldAsyncLoadWaitsAtNinetyPercentUntilAllowed) {
  const std::shared_ptr<AsyncLoad> load = scenes().LoadSceneAsync(1);
  load->allowSceneActivation = false;
  // An unheld load is live after six frames, so eight show that the flag is what holds it back.
  for (int frame = 0; frame < 8; ++frame) Frame();
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(scenes().ActiveSceneName(), "First");
  load->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(scenes().ActiveSceneName(), "Second");
}

TEST_F(SceneLoading, PersistentObjectsSurviveLoadsWhileTheSceneIsReplaced) {
  GameObject* keeper = world.CreateObject("Keeper");
  // Marking a child keeps its whole root.
  world.DontDestroyOnLoad(world.CreateObject("Pocket", keeper));
  // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
  // raw pointer would dangle.
  const Ref<GameObject> kept = keeper;
  const Ref<GameObject> home = world.FindByPath("Home");

  scenes().LoadScene("Second");
  Frame();
  EXPECT_FALSE(home);
  EXPECT_TRUE(kept);
  EXPECT_NE(world.FindByPath("Keeper/Pocket"), nullptr);
  const Ref<GameObject> away = world.FindByName("Away");
  EXPECT_TRUE(away);

  // A second load shows that the mark is not used up by the first.
  scenes().LoadScene(0);
  Frame();
  EXPECT_FALSE(away);
  EXPECT_TRUE(kept);
  EXPECT_NE(world.FindByName("Home"), nullptr);
}

TEST_F(SceneLoading, SceneWithErrorsLeavesTheCurrentSceneUntouched) {
  const Ref<GameObject> home = world.FindByPath("Home");
  Diagnostics diagnostics;
  EXPECT_FALSE(scenes().LoadNow(2, diagnostics));
  ExpectDiagnostics(diagnostics,
                    {{"scenes/Broken.json", "Trap", "SceneBoard.target", "refers to \"Nowhere\", which does not exist"}});

  // The same failure now goes through the deferred path, where the work happens inside Frame and
  // no diagnostics are passed in.
  scenes().LoadScene("Broken");
  Frame();
  // No callback ran for the trial builds, and nothing of the current scene went.
  EXPECT_TRUE(TakeJournal().empty());
  EXPECT_TRUE(home);
  EXPECT_EQ(world.FindByPath("Trap"), nullptr);
  EXPECT_EQ(scenes().ActiveSceneName(), "First");
  EXPECT_EQ(scenes().ActiveSceneIndex(), 0);
}

// A broken build list says where it breaks; the list in use stays as it was.
TEST_F(SceneLoading, ABrokenBuildListGivesItsLineAndColumn) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"{\"scenes\": [\n  {\"name\": \"First\", \"file\": \"scenes/First.json\"}\n  {\"name\": \"Second\"}]}",
       "is not valid JSON at line 3, column 3"},
      {R"({"scenes": [{"name": "First", "file": "scenes/First.json", "name": "Other"}]})",
       "has the key \"name\" twice in scenes.0"},
      {R"({"scenes": {"name": "First"}})", "must be an object with a list \"scenes\""},
  };
  for (const Case& c : cases) {
    assets.Write("build.json", c.text);
    Diagnostics diagnostics;
    EXPECT_FALSE(scenes().LoadBuildList(diagnostics)) << c.text;
    EXPECT_NE(diagnostics.ToString().find(std::string("build.json: ") + c.says), std::string::npos)
        << diagnostics.ToString();
    // Index 1 comes from the list SetUp loaded. The second and third texts hold no Second at all,
    // so a list replaced by either would fail here.
    EXPECT_EQ(scenes().IndexOf("Second"), 1);
  }
}

}  // namespace
}  // namespace engine::scene_test
