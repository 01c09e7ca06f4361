/*
 * Checks how material files are read, how renderers in a built scene use materials, and how
 * particle bursts run over time. The Material tests hand JSON text straight to FromJson and look
 * at the result or the list of problems. RenderScene goes the longer way: it writes assets to a
 * scratch folder, builds a scene from them and examines the components or the diagnostics.
 * Particles needs no asset files; it steps a world frame by frame and listens to the event stream.
 */
#include <gtest/gtest.h>

#include "platform/host/EngineTypes.h"
#include "platform/core/EventStream.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneTestTypes.h"

namespace engine::render_test {
namespace {

using scene_test::ExpectDiagnostics;
using scene_test::ScratchAssets;

// One frame at 60 frames a second, in clock ticks, so frame counts below convert to seconds: 15
// frames are 0.25 s.
constexpr std::int64_t kFrame = FrameClock::kTicksPerSecond / 60;

TEST(Material, ReadsItsColourTextureTileWavesAndShadow) {
  std::vector<std::string> problems;
  const auto apron = Material::FromJson(R"({"color": [0.8, 0.2, 0.1], "texture": "Apron"})", "materials/Apron.json", problems);
  ASSERT_TRUE(apron) << problems.front();
  EXPECT_EQ(apron->color, Color(0.8f, 0.2f, 0.1f, 1));
  EXPECT_EQ(apron->texture, "Apron");
  EXPECT_FALSE(apron->waves);
  EXPECT_TRUE(apron->castsShadow);
  // A file without "tile" reads as 0. A file cannot write that 0 itself: the next test has it
  // refused.
  EXPECT_EQ(apron->tile, 0.0f);
  const auto planks = Material::FromJson(R"({"color": [0.8, 0.6, 0.4], "texture": "Planks", "tile": 1.5})",
                                         "materials/OakFloor.json", problems);
  ASSERT_TRUE(planks);
  EXPECT_EQ(planks->tile, 1.5f);
  const auto plain = Material::FromJson(R"({"texture": null})", "materials/Plain.json", problems);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->color, Color::White());
  EXPECT_EQ(plain->texture, "");
  const auto water = Material::FromJson(R"({"color": [0.2, 0.6, 0.9, 0.6], "waves": true})", "materials/Water.json", problems);
  ASSERT_TRUE(water);
  EXPECT_TRUE(water->waves);
  const auto roof = Material::FromJson(R"({"color": [0.4, 0.3, 0.3], "castsShadow": false})", "materials/Roof.json", problems);
  ASSERT_TRUE(roof);
  EXPECT_FALSE(roof->castsShadow);
}

// The whole list of problems is compared, so an extra or a missing message fails a case as much as
// a wrong one.
TEST(Material, RefusesBrokenFilesNamingTheFileAndTheKey) {
  struct Case {
    const char* text;
    std::vector<std::string> problems;
  };
  // Two cases look alike but fail at different stages: 1e999 is too large for a double, so the
  // JSON parser refuses it, while 1e39 parses and is refused only when the colour is narrowed to
  // 32-bit floats, which end near 3.4e38. The last case shows that reading goes on after an
  // unknown key, giving one problem for each.
  const std::vector<Case> cases = {
      {R"({"color": [1, 0, 0)", {"materials/M.json: is not valid JSON at line 1, column 18: syntax error while parsing array - unexpected end of "
        "input; expected ']'"}},
      {"", {"materials/M.json: is not valid JSON at line 1, column 1: syntax error while parsing value - unexpected end of "
        "input; expected '[', '{', or a literal"}},
      {R"({"color": [1e999, 0, 0]})", {"materials/M.json: is not valid JSON: number overflow parsing '1e999'"}},
      {R"([1, 0, 0])", {"materials/M.json: must be an object with \"color\" and, optionally, \"texture\", \"tile\", \"waves\" and \"castsShadow\""}},
      {R"({"waves": 1})", {"materials/M.json: waves: expected true or false"}},
      {R"({"castsShadow": "no"})", {"materials/M.json: castsShadow: expected true or false"}},
      {R"({"tile": 0})", {"materials/M.json: tile: expected the metres one repeat of the texture covers, more than 0"}},
      {R"({"tile": "big"})", {"materials/M.json: tile: expected the metres one repeat of the texture covers, more than 0"}},
      {R"({"color": "red"})", {"materials/M.json: color: expected a colour [r, g, b] or [r, g, b, a], found text"}},
      {R"({"color": [1, 0]})", {"materials/M.json: color: expected a colour [r, g, b] or [r, g, b, a], found a list"}},
      {R"({"color": [1, 1e39, 0]})",
       {"materials/M.json: color: expected a colour [r, g, b] or [r, g, b, a]: item 1, 1e+39, is beyond the range of a "
        "32-bit number"}},
      {R"({"color": [1, 0, 0], "tile": 2, "color": [0, 1, 0]})",
       {"materials/M.json: has the key \"color\" twice in its top object; keep one"}},
      {R"({"texture": "../Apron"})",
       {"materials/M.json: texture: expected the name of an image in textures/ (a file name without its extension), or null"}},
      {R"({"colour": [1, 1, 1], "shine": 2})",
       {"materials/M.json: colour: a material has no \"colour\"; it has \"color\", \"texture\", \"tile\", \"waves\" and \"castsShadow\"",
        "materials/M.json: shine: a material has no \"shine\"; it has \"color\", \"texture\", \"tile\", \"waves\" and \"castsShadow\""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    EXPECT_FALSE(Material::FromJson(c.text, "materials/M.json", problems)) << c.text;
    EXPECT_EQ(problems, c.problems) << c.text;
  }
}

class RenderScene : public testing::Test {
 protected:
  // The scenes below name components by type, such as "MeshRenderer", so the types are registered
  // before a scene is built.
  void SetUp() override { RegisterEngineTypes(); }

  // `objects` is the text of a JSON array, pasted into a scene file that is then built into
  // `world`. Write the materials a scene names before calling this, since a missing one becomes a
  // problem in `diagnostics` during the build.
  std::vector<GameObject*> Build(const std::string& objects, Diagnostics& diagnostics) {
    assets.Write("scenes/Home.json", R"({"name": "Home", "objects": )" + objects + "}");
    return scene_test::BuildScene(world, assets.Root(), "scenes/Home.json", diagnostics);
  }

  // Declared before the world, so the folder is destroyed after it.
  ScratchAssets assets;
  World world;
};

TEST_F(RenderScene, RenderersNameTheirMaterialsAndCodeSwapsThem) {
  assets.Write("materials/Mom1.json", R"({"color": [1, 0.5, 0.5]})");
  assets.Write("materials/Mom2.json", R"({"color": [0.5, 0.5, 1], "texture": "Dress"})");
  Diagnostics diagnostics;
  const auto roots = Build(R"([
    {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {"material": "Mom1", "mesh": "Capsule"}}]},
    {"name": "Table", "components": [{"type": "MeshRenderer", "enabled": false}]}])",
                           diagnostics);
  ASSERT_TRUE(diagnostics.Empty()) << diagnostics.ToString();
  // Asked for by the base class, the component is found whichever kind it is; the cast below then
  // tells which kind the scene made.
  auto* body = roots[0]->GetComponent<Renderer>();
  ASSERT_NE(dynamic_cast<SkinnedMeshRenderer*>(body), nullptr);
  EXPECT_EQ(body->mesh, PrimitiveMesh::Capsule);
  EXPECT_EQ(body->DrawColor(), Color(1, 0.5f, 0.5f));

  std::vector<std::string> problems;
  body->material = AssetRef<Material>::Load("Mom2", problems, assets.Root().string());
  EXPECT_EQ(body->material->texture, "Dress");
  // Materials are shared: a second reference to a name is the same asset.
  EXPECT_EQ(AssetRef<Material>::Load("Mom2", problems, assets.Root().string()), body->material);
  // A faded renderer draws fainter; the material it shares keeps its alpha.
  const float alpha = body->material->color.a;
  // Mom2 lists three colour numbers, so its alpha is 1 and the faded draw colour has 0.25. The
  // opacity is multiplied in by DrawColor and must not be written into the material, which other
  // renderers may hold too.
  body->opacity = 0.25f;
  EXPECT_FLOAT_EQ(body->DrawColor().a, 0.25f * alpha);
  EXPECT_FLOAT_EQ(body->material->color.a, alpha);

  const auto* table = roots[1]->GetComponent<MeshRenderer>();
  EXPECT_FALSE(table->Enabled());
  EXPECT_EQ(table->mesh, PrimitiveMesh::Box);
  EXPECT_EQ(table->DrawColor(), Color::White()) << "no material draws white";
  EXPECT_EQ(world.FindObjectOfType<Renderer>(), body) << "both kinds are found as renderers";
}

// A bad field does not end the build: Door reports both its material and its mesh, and Stars both
// fields of its burst. Most sits exactly on the limit of 10000 and has no entry in the expected
// list; Flood is one over.
TEST_F(RenderScene, BadMaterialsAndBurstsAreProblemsOfTheScene) {
  assets.Write("materials/Broken.json", R"({"color": "red"})");
  Diagnostics diagnostics;
  Build(R"([
    {"name": "Wall", "components": [{"type": "MeshRenderer", "fields": {"material": "Paint"}}]},
    {"name": "Door", "components": [{"type": "MeshRenderer", "fields": {"material": "Broken", "mesh": "Cone"}}]},
    {"name": "Stars", "components": [{"type": "ParticleSystem", "fields": {"burst": {"count": -1, "lifetime": 0}}}]},
    {"name": "Most", "components": [{"type": "ParticleSystem", "fields": {"burst": {"count": 10000}}}]},
    {"name": "Flood", "components": [{"type": "ParticleSystem", "fields": {"burst": {"count": 10001}}}]}])",
        diagnostics);
  ExpectDiagnostics(diagnostics,
                    {
                        {"scenes/Home.json", "Wall", "MeshRenderer.material", "materials/Paint.json does not exist"},
                        {"scenes/Home.json", "Door", "MeshRenderer.material", "materials/Broken.json: color: expected a colour"},
                        {"scenes/Home.json", "Door", "MeshRenderer.mesh", "one of Box, Sphere, Capsule, Cylinder, Plane, Quad"},
                        {"scenes/Home.json", "Stars", "ParticleSystem.burst.count", "must be 0 or more"},
                        {"scenes/Home.json", "Stars", "ParticleSystem.burst.lifetime", "must be greater than 0"},
                        {"scenes/Home.json", "Flood", "ParticleSystem.burst.count", "must be at most 10000"},
                    });
}

// A world with one particle system that has a burst of 0.5 s, or 30 frames, and has not played
// yet. The "particles" events it sends are kept as JSON text, in order.
class Particles : public testing::Test {
 protected:
  void SetUp() override {
    token_ = EventStream::Subscribe([this](std::string_view event, const EventFields& fields) {
      if (event == "particles") events.push_back(fields.dump());
    });
    world.BeginBatch();
    stars = world.CreateObject("Stars")->AddComponent<ParticleSystem>();
    // Turned off before the batch ends, so that the system does not start by itself and each test
    // decides when the first burst begins.
    stars->playOnAwake = false;
    stars->burst.lifetime = 0.5f;
    world.EndBatch();
  }
  // The subscribed function holds a pointer to this fixture, so it has to be removed before the
  // fixture goes away.
  void TearDown() override { EventStream::Unsubscribe(token_); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step(kFrame);
  }

  World world;
  ParticleSystem* stars = nullptr;
  std::vector<std::string> events;

 private:
  int token_ = 0;
};

TEST_F(Particles, ABurstPlaysForItsLifetimeOfScaledTime) {
  EXPECT_FALSE(stars->IsPlaying());
  stars->Play();
  Frames(15);
  EXPECT_TRUE(stars->IsPlaying());
  EXPECT_FLOAT_EQ(stars->Age(), 0.25f);
  world.SetTimeScale(0);
  // At time scale 0 the frames still run but add nothing to the age, which stays at 0.25 s.
  Frames(100);
  EXPECT_FLOAT_EQ(stars->Age(), 0.25f);
  world.SetTimeScale(1);
  // These 15 frames bring the age to 0.5 s. The burst ends in the very frame that reaches its
  // lifetime, and the age goes back to 0.
  Frames(15);
  EXPECT_FALSE(stars->IsPlaying());
  EXPECT_EQ(stars->Age(), 0);
}

TEST_F(Particles, PlayStartsOverAndStopEndsTheBurstAtOnce) {
  stars->Play();
  Frames(20);
  stars->Play();
  // 40 frames, about 0.67 s, have passed since the first Play, more than the lifetime. The burst
  // still runs only because the second Play set its age back; it is now 20 frames old.
  Frames(20);
  EXPECT_TRUE(stars->IsPlaying());
  stars->Stop();
  EXPECT_FALSE(stars->IsPlaying());
  // Starting over sends a second "play" with no "stop" between them.
  EXPECT_EQ(events, (std::vector<std::string>{R"({"action":"play","system":"Stars"})",
                                              R"({"action":"play","system":"Stars"})",
                                              R"({"action":"stop","system":"Stars"})"}));
}

TEST_F(Particles, PlayOnAwakePlaysWheneverTheSystemIsEnabled) {
  stars->playOnAwake = true;
  // The flag was set after the system was created, so the object is switched off and on again to
  // let it take effect. The burst then starts with no call to Play.
  stars->Owner().SetActive(false);
  EXPECT_FALSE(stars->IsPlaying());
  stars->Owner().SetActive(true);
  EXPECT_TRUE(stars->IsPlaying());
  // The burst started above is still running here, so the check covers two rules: disabling ends
  // it, and Play does not start another.
  stars->SetEnabled(false);
  stars->Play();
  EXPECT_FALSE(stars->IsPlaying()) << "a disabled system does not play";
}

}  // namespace
}  // namespace engine::render_test
