/*
 * Plain data without behaviour: five references that Describe registers as required. The two
 * looping or warning sounds are whole game objects, switched by activation, while the two
 * end-of-level sounds are clips that need a source to play them.
 */
#pragma once
// The sounds of a level that the level controller switches and plays.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeOf.h"

namespace game {

struct SFX_Objects {
  static constexpr const char* kTypeName = "SFX_Objects";
  static void Describe(engine::ClassBuilder<SFX_Objects>& c) {
    c.Field("Background_SFX", &SFX_Objects::Background_SFX).Required().Doc("the level's background sound, off at its end");
    c.Field("FXAudioSource", &SFX_Objects::FXAudioSource).Required().Doc("plays the end-of-level clips");
    c.Field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX).Required().Doc("played once on completion");
    c.Field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX).Required().Doc("played once on failure");
    c.Field("CoundDownSFX", &SFX_Objects::CoundDownSFX).Required().Doc("warning sound, on in the last 15 seconds");
  }

  engine::Ref<engine::GameObject> Background_SFX;
  // Both end clips go through this one source, so its settings apply to completion and failure
  // alike.
  engine::Ref<engine::AudioSource> FXAudioSource;
  engine::AssetRef<engine::AudioClip> LevelCompleteSFX;
  engine::AssetRef<engine::AudioClip> LevelFailedSFX;
  engine::Ref<engine::GameObject> CoundDownSFX;
};

}  // namespace game
