// A component for the audio scenarios: like a paint brush's sound, it plays its source
// again whenever the clip has ended, and it offers the calls scripts cannot make
// themselves (a one-shot, the listener's pause).

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

namespace engine {
namespace {

class Jukebox : public Component {
 public:
  static constexpr const char* kTypeName = "Jukebox";
  static void Describe(ClassBuilder<Jukebox>& c) {
    c.Field("source", &Jukebox::source).Required();
    c.Field("shot", &Jukebox::shot);
    c.Field("repeat", &Jukebox::repeat);
    c.Method("Ring", &Jukebox::Ring);
    c.Method("Hush", &Jukebox::Hush);
    c.Method("Wake", &Jukebox::Wake);
  }
  Ref<AudioSource> source;
  AssetRef<AudioClip> shot;
  bool repeat = true;

  void Update() override {
    if (repeat && source && !source->IsPlaying()) source->Play();
  }
  void Ring() { source->PlayOneShot(shot); }
  void Hush() { AudioListener::SetPause(true); }
  void Wake() { AudioListener::SetPause(false); }
};

[[maybe_unused]] const bool kRegistered = (TypeOf<Jukebox>(), true);

}  // namespace
}  // namespace engine
