/*
 * Checks playback of AudioSource against stepped frame time, without a sound device. The fixture
 * puts one source with a short tone into a world, and the tests call it, step whole frames and
 * read its state. Subscribed events show which calls were accepted and log lines which were
 * refused. The last two tests give the world's mixer a recording output and check the samples it
 * writes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EventStream.h"
#include "platform/core/World.h"

namespace engine::audio_test {
namespace {

constexpr std::int64_t kFrame = FrameClock::kTicksPerSecond / 60;

// A constant tone of `seconds` at 8000 Hz, so lengths fall on whole frames of 1/60 s.
AssetRef<AudioClip> Tone(const std::string& name, double seconds, std::int16_t level = 8192) {
  // The cast drops fractions: 0.1 s gives 800 samples, which last six frames, and 0.05 s gives
  // 400, which last three. The default level 8192 is a quarter of the 16-bit full scale of 32768.
  DecodedSound sound{1, 8000, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 8000), level)};
  return {name, std::make_shared<const AudioClip>(name, std::move(sound))};
}

// Appends what the mixer writes to a vector owned by the test. Its rate equals that of the tones,
// so an output frame can be compared directly with a frame of the clip.
class RecordingOutput : public AudioOutput {
 public:
  explicit RecordingOutput(std::vector<float>& frames) : frames_(frames) {}
  int SampleRate() const override { return 8000; }
  void Write(std::span<const float> frames) override { frames_.insert(frames_.end(), frames.begin(), frames.end()); }

 private:
  std::vector<float>& frames_;
};

class Audio : public testing::Test {
 protected:
  void SetUp() override {
    token_ = EventStream::Subscribe([this](std::string_view event, const EventFields& fields) {
      // The name and the serialised fields are joined into one string, so tests can compare whole
      // events, including the order of their fields.
      if (event == "audio" || event == "audio-pause") events.push_back(std::string(event) + " " + fields.dump());
      if (event == "log") logs.push_back(fields["text"].get<std::string>());
    });
    // Made inside a batch, so that playOnAwake sees the fields set here.
    world.BeginBatch();
    GameObject* room = world.CreateObject("Room");
    source = world.CreateObject("Radio", room)->AddComponent<AudioSource>();
    source->clip = hum;
    source->playOnAwake = false;
    world.EndBatch();
  }
  void TearDown() override { EventStream::Unsubscribe(token_); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step(kFrame);
  }

  World world;
  AssetRef<AudioClip> hum = Tone("Hum", 0.1);  // six frames
  AssetRef<AudioClip> ding = Tone("Ding", 0.05);
  AudioSource* source = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> logs;

 private:
  int token_ = 0;
};

TEST_F(Audio, AClipPlaysForItsLengthOfFrameTimeAndThenStops) {
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  Frames(3);
  // Three frames of 1/60 s are 0.05 s, half the clip.
  EXPECT_FLOAT_EQ(source->PlaybackSeconds(), 0.05f);
  Frames(2);
  EXPECT_TRUE(source->IsPlaying());
  Frames(1);
  EXPECT_FALSE(source->IsPlaying());
  // The position goes back to 0 at the end instead of staying at the clip's length.
  EXPECT_EQ(source->PlaybackSeconds(), 0);
  EXPECT_EQ(AudioMixer::Of(world).TrackedSources(), 0u) << "a silent source is let go";
}

TEST_F(Audio, PlayStartsOverAndATimeScaleOfZeroDoesNotHoldTheSound) {
  world.SetTimeScale(0);
  source->Play();
  Frames(4);
  // Four of the six frames have passed. Had this call not started over, the clip would end two
  // frames later, yet it still plays after five more.
  source->Play();
  Frames(5);
  EXPECT_TRUE(source->IsPlaying());
  Frames(1);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Audio, ALoopGoesOnAndEndsTheCycleItIsInWhenSwitchedOff) {
  source->loop = true;
  source->Play();
  // 33 frames are 0.55 s: five full cycles of 0.1 s and half of the sixth. Three frames of that
  // cycle remain once looping is switched off.
  Frames(33);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->PlaybackSeconds(), 0.05f, 1e-6);
  source->loop = false;
  Frames(2);
  EXPECT_TRUE(source->IsPlaying());
  Frames(1);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(Audio, PlayDelayedCountsAsPlayingWhileItWaits) {
  // The delay lasts three frames. After two the source still waits at position 0, after eight it
  // is five frames into the clip, or 0.0833 s, and the ninth frame ends it.
  source->PlayDelayed(0.05f);
  Frames(2);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->PlaybackSeconds(), 0);
  Frames(6);
  EXPECT_NEAR(source->PlaybackSeconds(), 0.0833333f, 1e-6);
  Frames(1);
  EXPECT_FALSE(source->IsPlaying());
  // A delay that is no number plays at once.
  source->PlayDelayed(std::numeric_limits<float>::quiet_NaN());
  // One frame later the position is already 1/60 s, so no time went into waiting.
  Frames(1);
  EXPECT_NEAR(source->PlaybackSeconds(), 1 / 60.0f, 1e-6);
}

TEST_F(Audio, AOneShotLeavesTheClipAndThePlayingStateAlone) {
  source->PlayOneShot(ding);
  EXPECT_EQ(source->clip.Name(), "Hum");
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->SoundingOneShots(), 1u);
  source->Play();
  source->PlayOneShot(ding);
  // No frame has passed since the first one-shot, so both last the same three frames, while the
  // clip is only half way through.
  Frames(3);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->SoundingOneShots(), 0u) << "both one-shots are 0.05 s";
  source->PlayOneShot(ding);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->SoundingOneShots(), 0u) << "Stop ends the one-shots too";
}

TEST_F(Audio, TheListenerPauseHoldsClipsAndDelaysInPlace) {
  source->Play();
  AudioSource* later = source->Owner().AddComponent<AudioSource>();
  later->playOnAwake = false;
  later->clip = hum;
  later->PlayDelayed(0.05f);
  // Before the pause the first source has played two frames, and the second has waited two of its
  // three.
  Frames(2);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::IsPaused());
  Frames(30);
  EXPECT_NEAR(source->PlaybackSeconds(), 2 / 60.0f, 1e-6);
  EXPECT_TRUE(later->IsPlaying());
  EXPECT_EQ(later->PlaybackSeconds(), 0);
  AudioListener::SetPause(false);
  // Four more frames complete the first clip's six. The second source spends one on the rest of
  // its delay and three on playing, which gives 0.05 s.
  Frames(4);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_NEAR(later->PlaybackSeconds(), 0.05f, 1e-6);
  EXPECT_EQ(events[events.size() - 2], "audio-pause {\"paused\":true}");
  EXPECT_EQ(events.back(), "audio-pause {\"paused\":false}");
}

TEST_F(Audio, ADisabledSourceIsSilentAndRefusesToPlay) {
  source->Play();
  source->PlayOneShot(ding);
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->SoundingOneShots(), 0u);
  // Removes the events of the accepted calls above, so an empty list later means that the three
  // refused calls sent none.
  events.clear();
  source->Play();
  source->PlayDelayed(1);
  source->PlayOneShot(ding);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->SoundingOneShots(), 0u);
  EXPECT_TRUE(events.empty());
  // One line for each refused call, in the order of the calls.
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0], "AudioSource.Play on Room/Radio: the source is disabled");

  // Enabled again, playOnAwake plays; so does reactivating its object.
  source->playOnAwake = true;
  source->SetEnabled(true);
  EXPECT_TRUE(source->IsPlaying());
  source->Owner().SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  source->Owner().SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(Audio, EveryAcceptedCallIsAnAudioEvent) {
  source->Play();
  source->PlayDelayed(0.25f);
  source->PlayOneShot(ding);
  source->Stop();
  source->clip = {};
  // Without a clip nothing sounds, but the call is still accepted and announced with a null clip.
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  // The whole list is compared, so extra events and a changed order fail too. The delay of 0.25 is
  // exact in binary and prints without rounding digits.
  EXPECT_EQ(events, (std::vector<std::string>{
                        R"(audio {"action":"play","source":"Room/Radio","clip":"Hum"})",
                        R"(audio {"action":"play-delayed","source":"Room/Radio","clip":"Hum","delay":0.25})",
                        R"(audio {"action":"one-shot","source":"Room/Radio","clip":"Ding"})",
                        R"(audio {"action":"stop","source":"Room/Radio","clip":"Hum"})",
                        R"(audio {"action":"play","source":"Room/Radio","clip":null})",
                    }));
}

TEST_F(Audio, TheMixerWritesEachFramesStretchOfSoundAtTheSourcesVolume) {
  std::vector<float> out;
  AudioMixer::Of(world).SetOutput(std::make_unique<RecordingOutput>(out));
  source->volume = 0.5f;
  source->Play();
  source->PlayOneShot(ding, 2);
  Frames(9);
  ASSERT_EQ(out.size(), 2u * 1200) << "9/60 s at 8000 frames a second";
  // Output frames hold two floats, left then right, so this reads the left side of a frame.
  auto level = [&](std::size_t frame) { return out[frame * 2]; };
  // The tone is a quarter of full scale: halved by the volume, the one-shot doubled on top.
  EXPECT_FLOAT_EQ(level(0), 0.125f + 0.25f);
  // The one-shot covers frames 0 to 399 and the clip 0 to 799. The checks stand on either side of
  // frames 400 and 800, so they do not depend on how those two are rounded.
  EXPECT_FLOAT_EQ(level(399), 0.125f + 0.25f);
  EXPECT_FLOAT_EQ(level(401), 0.125f);
  EXPECT_FLOAT_EQ(level(799), 0.125f);
  EXPECT_EQ(level(801), 0.0f);
  for (std::size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]) << "mono sounds on both sides";

  // While paused nothing is written; afterwards the sound goes on where it was.
  out.clear();
  source->Play();
  AudioListener::SetPause(true);
  Frames(5);
  EXPECT_TRUE(out.empty());
  AudioListener::SetPause(false);
  Frames(1);
  // A frame is 133.33 samples long, and one alone yields 133 whole ones. The nine frames above
  // gave 1200 rather than 9 * 133 = 1197, so the fractions are carried over between frames.
  EXPECT_EQ(out.size(), 2u * 133);
  EXPECT_FLOAT_EQ(out[0], 0.125f);
}

TEST_F(Audio, TheMixClipsAtFullScale) {
  std::vector<float> out;
  AudioMixer::Of(world).SetOutput(std::make_unique<RecordingOutput>(out));
  // 30000 of 32768 is about 0.92, so two of them at once add up to about 1.83, which has to be
  // held at 1.
  const AssetRef<AudioClip> loud = Tone("Loud", 0.1, 30000);
  source->PlayOneShot(loud);
  source->PlayOneShot(loud);
  Frames(1);
  EXPECT_EQ(out[0], 1.0f);
}

}  // namespace
}  // namespace engine::audio_test
