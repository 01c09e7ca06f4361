// A component class may need others on its object: adding it in code or listing it in a
// scene file brings those along, never a second copy of one already there.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneAsset.h"
#include "platform/scene/SceneTestTypes.h"

namespace engine {
namespace {

class NeedsBody : public Component {
 public:
  static constexpr const char* kTypeName = "NeedsBody";
  static void Describe(ClassBuilder<NeedsBody>& c) {
    // The needs are added in the order they are listed here, ahead of the component itself.
    c.Requires<Rigidbody>();
    c.Requires<SphereCollider>();
  }
};

TEST(RequiredComponents, AddingAComponentAddsWhatItNeedsFirstAndOnlyWhenMissing) {
  World world;
  GameObject* bare = world.CreateObject("Bare");
  bare->AddComponent<NeedsBody>();
  // Index 0 is taken by the component a new object already has; the two needs and NeedsBody make
  // four.
  ASSERT_EQ(bare->Components().size(), 4u);
  EXPECT_EQ(bare->Components()[1]->Type().name, "Rigidbody");
  EXPECT_EQ(bare->Components()[2]->Type().name, "SphereCollider");
  EXPECT_EQ(bare->Components()[3]->Type().name, "NeedsBody");

  GameObject* ready = world.CreateObject("Ready");
  // Both needs are present beforehand, and in the opposite order, which must not matter.
  ready->AddComponent<SphereCollider>();
  ready->AddComponent<Rigidbody>();
  ready->AddComponent<NeedsBody>();
  // Asking for the base class also counts the sphere, so an extra collider of another kind would
  // show up too.
  EXPECT_EQ(ready->GetComponents<Collider>().size(), 1u);
  EXPECT_EQ(ready->GetComponents<Rigidbody>().size(), 1u);
}

TEST(RequiredComponents, ASceneListingTheNeedLaterKeepsItsOwnValuesAndGetsNoDouble) {
  // Called for its effect, with the result unused: the scene names the class only as text, and
  // nothing else in this test mentions the type.
  TypeOf<NeedsBody>();
  scene_test::ScratchAssets assets;
  // "Listed" puts NeedsBody before the Rigidbody it needs. A loader that added needs without
  // looking ahead would end up with two bodies, or lose the mass of 5.
  assets.Write("scenes/Needs.json", R"({"name": "Needs", "objects": [
    {"name": "Listed", "components": [{"type": "NeedsBody"}, {"type": "Rigidbody", "fields": {"mass": 5}}]},
    {"name": "Unlisted", "components": [{"type": "NeedsBody"}]}]})");
  Diagnostics diagnostics;
  const auto asset = ReadSceneAsset(assets.Root() / "scenes/Needs.json", assets.Root(), diagnostics);
  ASSERT_TRUE(asset);
  World world;
  const std::vector<GameObject*> roots = BuildSceneAsset(*asset, world, diagnostics);
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_TRUE(diagnostics.Empty());
  const std::vector<Rigidbody*> listed = roots[0]->GetComponents<Rigidbody>();
  ASSERT_EQ(listed.size(), 1u);
  // One body alone would not prove enough; the mass shows that the values from the file reached
  // it.
  EXPECT_FLOAT_EQ(listed[0]->Mass(), 5);
  EXPECT_EQ(roots[0]->GetComponents<Collider>().size(), 1u);
  // "Unlisted" names neither need, so both must have been brought along.
  EXPECT_EQ(roots[1]->GetComponents<Rigidbody>().size(), 1u);
  EXPECT_EQ(roots[1]->GetComponents<Collider>().size(), 1u);
}

}  // namespace
}  // namespace engine
