/*
 * Checks which colour each part of a body gets and how a look is read from a scene file. The first
 * test asks PartColor about a look put together in code. The others share a fixture that registers
 * the engine's types, writes a material and a scene into scratch assets and builds the scene into
 * a world. They then examine either the components that came out or the problems gathered in the
 * diagnostics.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/host/EngineTypes.h"
#include "platform/render/BodyLook.h"
#include "platform/scene/SceneTestTypes.h"

namespace engine::body_look_test {
namespace {

using scene_test::ExpectDiagnostics;
using scene_test::ScratchAssets;

// Makes a reference that already holds its material, so PartColor can be tested without asset
// files.
AssetRef<Material> Paint(const char* name, Color color) {
  auto material = std::make_shared<Material>();
  material->color = color;
  return {name, std::move(material)};
}

// The four colours differ, so a part that took its colour from the wrong place fails its
// comparison.
const Color kBody{0.2f, 0.4f, 0.9f, 1};
const Color kSkin{0.96f, 0.8f, 0.68f, 1};
const Color kHair{0.35f, 0.22f, 0.12f, 1};
const Color kTop{0.9f, 0.5f, 0.6f, 1};

// Runs from 0 for black to 3 for white, leaving out alpha; kHair gives 0.35 + 0.22 + 0.12 = 0.69.
float Brightness(Color c) { return c.r + c.g + c.b; }

TEST(BodyLook, PartsTakeTheirMaterialsOrTheBodysColour) {
  BodyLook look;
  look.skin = Paint("Skin", kSkin);
  look.hair = Paint("Hair", kHair);
  look.top = Paint("Top", kTop);
  EXPECT_EQ(PartColor(&look, BodyPart::Skin, kBody), kSkin);
  EXPECT_EQ(PartColor(&look, BodyPart::Hair, kBody), kHair);
  EXPECT_EQ(PartColor(&look, BodyPart::Top, kBody), kTop);
  EXPECT_EQ(PartColor(&look, BodyPart::Bottom, kBody), kBody) << "no material";
  EXPECT_EQ(PartColor(&look, BodyPart::Shoes, kBody), kBody) << "no material";
  EXPECT_EQ(PartColor(nullptr, BodyPart::Top, kBody), kBody) << "a character without a look keeps one colour";
  // The face reads on any skin: brows darker than the hair, lips redder than the skin,
  // eyes light around a dark iris.
  EXPECT_LT(Brightness(PartColor(&look, BodyPart::Brow, kBody)), Brightness(kHair));
  // Redder means less green for the same red; the skin's ratio is 0.8 / 0.96, about 0.83.
  // Comparing ratios keeps a merely darker skin colour from passing.
  const Color lips = PartColor(&look, BodyPart::Lips, kBody);
  EXPECT_LT(lips.g / lips.r, kSkin.g / kSkin.r);
  // The body's colour sums to 1.5, so falling back to it would fail both this limit and the
  // iris's.
  EXPECT_GT(Brightness(PartColor(&look, BodyPart::EyeWhite, kBody)), 2.5f);
  EXPECT_LT(Brightness(PartColor(&look, BodyPart::Iris, kBody)), 0.6f);
}

class BodyLookScene : public testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    assets.Write("materials/Red.json", R"({"color": [0.8, 0.1, 0.1]})");
  }

  // Wraps the JSON array `objects` in a scene called Home, replacing any earlier one in these
  // assets. Problems go to `diagnostics`, for the caller to check.
  std::vector<GameObject*> Build(const std::string& objects, Diagnostics& diagnostics) {
    assets.Write("scenes/Home.json", R"({"name": "Home", "objects": )" + objects + "}");
    return scene_test::BuildScene(world, assets.Root(), "scenes/Home.json", diagnostics);
  }

  ScratchAssets assets;
  World world;
};

TEST_F(BodyLookScene, ALookReadsItsMaterialsAndShapeAndDefaultsTheRest) {
  Diagnostics diagnostics;
  const auto roots = Build(R"([
    {"name": "Mom", "components": [{"type": "BodyLook", "fields": {"top": "Red", "hairStyle": "Ponytail",
      "figure": "Girl", "build": 0.8, "sleeves": 1, "trousers": 0.25}}]},
    {"name": "Plain", "components": [{"type": "BodyLook"}]}])",
                           diagnostics);
  // Stops the test on any problem, since the lines below use the roots and their components
  // without checking for null.
  ASSERT_TRUE(diagnostics.Empty()) << diagnostics.ToString();
  const auto* look = roots[0]->GetComponent<BodyLook>();
  EXPECT_EQ(look->top->color, Color(0.8f, 0.1f, 0.1f));
  EXPECT_EQ(look->hairStyle, HairStyle::Ponytail);
  EXPECT_EQ(look->figure, BodyFigure::Girl);
  EXPECT_FLOAT_EQ(look->build, 0.8f);
  EXPECT_FLOAT_EQ(look->sleeves, 1);
  EXPECT_FLOAT_EQ(look->trousers, 0.25f);
  const auto* plain = roots[1]->GetComponent<BodyLook>();
  EXPECT_FALSE(plain->skin);
  EXPECT_EQ(plain->hairStyle, HairStyle::Bob);
  EXPECT_EQ(plain->figure, BodyFigure::Woman);
}

TEST_F(BodyLookScene, ShapesOutOfRangeAreProblemsOfTheScene) {
  Diagnostics diagnostics;
  // Six fields of one component are wrong at once, and each must be reported: a bad value does not
  // hide the next. The numbers leave their range on both sides, with -0.1 below 0 and 1.5 and 2
  // above 1.
  Build(R"([{"name": "Mom", "components": [{"type": "BodyLook", "fields": {"hairStyle": "Mohawk", "figure": "Giant",
      "build": 1.5, "sleeves": -0.1, "trousers": 2, "hair": "Purple"}}]}])",
        diagnostics);
  ExpectDiagnostics(diagnostics, {
                                     {"scenes/Home.json", "Mom", "BodyLook.figure", "one of Woman, Man, Girl, Boy, Baby"},
                                     {"scenes/Home.json", "Mom", "BodyLook.hair", "materials/Purple.json does not exist"},
                                     {"scenes/Home.json", "Mom", "BodyLook.hairStyle", "one of Bob, Ponytail, Bun, Long"},
                                     {"scenes/Home.json", "Mom", "BodyLook.build", "from 0 (slim) to 1 (full)"},
                                     {"scenes/Home.json", "Mom", "BodyLook.sleeves", "from 0 to 1"},
                                     {"scenes/Home.json", "Mom", "BodyLook.trousers", "from 0 to 1"},
                                 });
}

}  // namespace
}  // namespace engine::body_look_test
