#pragma once
// The level's own background music. While its object is active the tune kept from the
// menus rests, so the two never play over each other; once the level's scene is gone
// the kept tune plays again.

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
