#pragma once
// The level's own background music. Once enabled, the tune kept from the menus rests, so
// the two never play over each other; only when the level's scene is gone does the kept
// tune play again (the level's end switches this object off to keep all but its jingle
// quiet, and the kept tune must stay quiet too).

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeOf.h"

namespace game {

class LevelMusic : public engine::Component {
 public:
  static constexpr const char* kTypeName = "LevelMusic";
  static void Describe(engine::ClassBuilder<LevelMusic>& c) { c.Requires<engine::AudioSource>(); }

  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::AudioSource> resting_;  // the kept tune this music silenced
};

}  // namespace game
