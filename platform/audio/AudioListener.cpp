/*
 * Forwards the global pause to the current world's mixer; without a world, the pause is still
 * announced but not kept.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/EventStream.h"

namespace engine {

void AudioListener::SetPause(bool paused) {
  EventStream::Emit("audio-pause", {{"paused", paused}});
  if (World::Exists()) AudioMixer::Of(World::Current()).SetPaused(paused);
}

bool AudioListener::IsPaused() { return World::Exists() && AudioMixer::Of(World::Current()).Paused(); }

}  // namespace engine
