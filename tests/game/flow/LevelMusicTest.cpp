#include "game/flow/LevelMusic.h"

#include <gtest/gtest.h>

#include "game/flow/MainMenu.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::flow_test {
namespace {

using LevelMusicTest = FlowTest;

// The menus' tune comes along into the level; the level's own music takes over from it
// until the level's scene is gone, through the level's end and its silence.
TEST_F(LevelMusicTest, TheKeptTuneRestsThroughTheLevelAndPlaysAgainOnceItsSceneIsGone) {
  GameObject* kept = world.CreateObject("BgSound");
  kept->AddComponent<BgSoundController>();
  auto* tune = kept->AddComponent<engine::AudioSource>();
  tune->clip = Tone("HouseTune", 1);
  tune->loop = true;
  tune->Play();
  world.DontDestroyOnLoad(kept);

  LevelManager& lm = MakeLevels({{1}});
  lm.SFX_Elements.Background_SFX->AddComponent<LevelMusic>();
  EXPECT_FALSE(tune->Enabled());
  EXPECT_FALSE(tune->IsPlaying());
  EXPECT_TRUE(background->IsPlaying());

  StartAndConfirm();
  GameManager::Instance().ObjectiveComplete();
  Frames(2);
  EXPECT_FALSE(lm.SFX_Elements.Background_SFX->ActiveSelf());
  EXPECT_FALSE(tune->Enabled()) << "the level's end keeps every sound but its jingle quiet";

  world.Destroy(lm.SFX_Elements.Background_SFX.Get());
  world.Destroy(&lm.Owner());
  Frames(1);
  EXPECT_TRUE(tune->Enabled());
  EXPECT_TRUE(tune->IsPlaying());
  EXPECT_EQ(CountEvents(R"(audio {"action":"play","source":"BgSound","clip":"HouseTune"})"), 2);
}

}  // namespace
}  // namespace game::flow_test
