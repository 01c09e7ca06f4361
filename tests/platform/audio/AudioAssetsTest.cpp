/*
 * Follows sound clips from files on disk, through scene JSON, to the audio components that refer
 * to them, and checks what is reported when that fails. Tests write small WAV files and scenes
 * into a scratch asset folder, then build the scene, load a clip directly or validate the whole
 * folder. Problems are expected as diagnostics naming the scene, object and field at fault, so a
 * bad clip is traced to the place that uses it.
 */
#include <gtest/gtest.h>

#include "platform/host/EngineTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavBuilder.h"
#include "platform/core/Values.h"
#include "platform/host/AssetValidator.h"
#include "platform/scene/SceneTestTypes.h"

namespace engine::audio_test {
namespace {

using scene_test::ExpectDiagnostics;
using scene_test::ScratchAssets;

// A component with a required clip, which gives the validation test a field that may not be left
// empty.
class Doorbell : public Component {
 public:
  static constexpr const char* kTypeName = "Doorbell";
  static void Describe(ClassBuilder<Doorbell>& c) { c.Field("jingle", &Doorbell::jingle).Required(); }
  AssetRef<AudioClip> jingle;
};

class AudioAssets : public testing::Test {
 protected:
  void SetUp() override { RegisterEngineTypes(); }

  // Builds scenes/Room.json with one object "Radio" carrying an audio source of `fields`.
  std::vector<GameObject*> BuildRoom(const std::string& fields, Diagnostics& diagnostics) {
    // The fields are spliced in as raw JSON, so a case can supply a value of the wrong type, such
    // as a number for a clip. Each call overwrites the previous Room.json.
    assets.Write("scenes/Room.json", R"({"name": "Room", "objects": [{"name": "Radio", "components": [
      {"type": "AudioSource", "fields": )" + fields + "}]}]}");
    return scene_test::BuildScene(world, assets.Root(), "scenes/Room.json", diagnostics);
  }

  // Declared before the world and therefore destroyed after it, so the scratch folder outlives the
  // objects built from its files.
  ScratchAssets assets;
  World world;
};

TEST_F(AudioAssets, ASceneNamesItsClipsAndTheyPlayOnAwake) {
  // The sound is mono, so 800 samples make the 800 frames expected below.
  assets.Write("sounds/Hum.wav", MonoWav(std::vector<std::int16_t>(800, 100)));
  Diagnostics diagnostics;
  const auto roots = BuildRoom(R"({"clip": "Hum", "volume": 0.5, "loop": true})", diagnostics);
  ASSERT_TRUE(diagnostics.Empty()) << diagnostics.ToString();
  const auto* source = roots[0]->GetComponent<AudioSource>();
  ASSERT_TRUE(source->clip);
  EXPECT_EQ(source->clip->FrameCount(), 800);
  EXPECT_TRUE(source->IsPlaying());
  // Writing the component back gives the bare name the scene used, without folder or extension, so
  // a saved scene can be loaded again.
  EXPECT_EQ(ValueToJson(*TypeOf<AudioSource>(), source)["clip"], "Hum");
  // A copy shares the clip.
  const auto* copy = world.Instantiate(*roots[0])->GetComponent<AudioSource>();
  EXPECT_EQ(copy->clip, source->clip);
}

TEST_F(AudioAssets, MissingBrokenAndDoubledClipsAreProblemsOfTheSceneThatNamesThem) {
  // Four 16-bit samples take 8 bytes after a 44-byte header, 52 in all, which is the size the
  // header announces. Keeping 40 bytes cuts the file off inside the header itself.
  assets.Write("sounds/Cut.wav", MonoWav({1, 2, 3, 4}).substr(0, 40));
  assets.Write("sounds/Twice.wav", MonoWav({1}));
  // The second file is empty, yet the expected problem is the doubled name and not bad contents:
  // the choice between two files is refused before either is decoded.
  assets.Write("sounds/Twice.ogg", "");
  struct Case {
    std::string fields;
    std::string field;
    std::string says;
  };
  const std::vector<Case> cases = {
      {R"({"clip": "Gone"})", "AudioSource.clip", R"(no file sounds/Gone with ".wav" or ".ogg" exists)"},
      {R"({"clip": "Cut"})", "AudioSource.clip", "sounds/Cut.wav: truncated: the RIFF header announces 52 bytes"},
      {R"({"clip": "Twice"})", "AudioSource.clip", "sounds/Twice.wav and sounds/Twice.ogg both exist"},
      {R"({"clip": "../scenes/Room"})", "AudioSource.clip", "is not the name of a file in sounds/"},
      {R"({"clip": 3})", "AudioSource.clip", "the name of a file in sounds/, or null"},
      {R"({"volume": 1.5})", "AudioSource.volume", "must be within 0..1"},
  };
  for (const Case& c : cases) {
    Diagnostics diagnostics;
    BuildRoom(c.fields, diagnostics);
    ExpectDiagnostics(diagnostics, {{"scenes/Room.json", "Radio", c.field, c.says}});
  }
}

TEST_F(AudioAssets, FilesTooLargeToBeSoundsAreRefusedUnread) {
  assets.Write("sounds/Huge.wav", "");
  // One byte over the limit of 134217728, which is the smallest size that must be refused. The
  // file is grown to length without writing any sound data, so the expected message can only come
  // from the size check.
  std::filesystem::resize_file(assets.Root() / "sounds/Huge.wav", AudioClip::kMaxFileBytes + 1);
  std::vector<std::string> problems;
  EXPECT_FALSE(AssetRef<AudioClip>::Load("Huge", problems, assets.Root().string()));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "sounds/Huge.wav: is 134217729 bytes; a file of its kind may have at most 134217728");
}

TEST_F(AudioAssets, ValidationReportsARequiredClipLeftEmpty) {
  // Doorbell belongs to this test, so registering the engine's types does not cover it. Asking for
  // its type here makes the name known before the validator meets it in the scene.
  TypeOf<Doorbell>();
  assets.Write("sounds/Ding.wav", MonoWav({1, 2}));
  assets.Write("build.json", R"({"scenes": [{"name": "Hall", "file": "scenes/Hall.json"}]})");
  assets.Write("scenes/Hall.json", R"({"name": "Hall", "objects": [
    {"name": "Front", "components": [{"type": "Doorbell", "fields": {"jingle": "Ding"}}]},
    {"name": "Back", "components": [{"type": "Doorbell"}]}]})");
  Diagnostics diagnostics;
  EXPECT_FALSE(ValidateAssets(assets.Root(), diagnostics));
  // Front names an existing clip and passes; only Back, which omits the field, is reported.
  ExpectDiagnostics(diagnostics, {{"scenes/Hall.json", "Back", "Doorbell.jingle", "is required"}});
}

}  // namespace
}  // namespace engine::audio_test
