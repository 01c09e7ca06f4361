#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/scene/SceneTestTypes.h"

namespace engine::scene_test {
namespace {

// Prefab files P0 .. P(count-1) in `assets`, each made by `body` from its own name and the
// next one's, and a scene "Top" that instances P0.
void WriteChain(const ScratchAssets& assets, int count,
                const std::function<std::string(const std::string&, const std::string&)>& body) {
  for (int i = 0; i < count; ++i) {
    const std::string name = "P" + std::to_string(i);
    const std::string next = i + 1 < count ? "P" + std::to_string(i + 1) : "";
    assets.Write("prefabs/" + name + ".json", R"({"name": ")" + name + R"(", "root": )" + body(name, next) + "}");
  }
  assets.Write("scenes/Top.json", R"({"name": "Top", "objects": [{"prefab": "P0"}]})");
}

// A root holding an instance of the next file.
std::string Nested(const std::string& name, const std::string& next) {
  const std::string inner = next.empty() ? "" : R"(, "children": [{"prefab": ")" + next + R"("}])";
  return R"({"name": ")" + name + "\"" + inner + "}";
}

// A root that is itself an instance of the next file: the chain adds no objects.
std::string Variant(const std::string& name, const std::string& next) {
  return next.empty() ? R"({"name": ")" + name + "\"}" : R"({"prefab": ")" + next + R"(", "name": ")" + name + "\"}";
}

TEST(PrefabLimits, ChainsUpTo64PrefabsDeepLoadAndLongerOnesAreRefusedWithTheChain) {
  for (auto* body : {&Nested, &Variant}) {
    {
      ScratchAssets assets;
      WriteChain(assets, 64, *body);
      Diagnostics diagnostics;
      EXPECT_TRUE(ReadSceneAsset(assets.Root() / "scenes/Top.json", assets.Root(), diagnostics))
          << diagnostics.ToString();
    }
    // 3,000 files: each would have been read inside the one before.
    ScratchAssets assets;
    WriteChain(assets, 3000, *body);
    for (const char* start : {"scenes/Top.json", "prefabs/P0.json"}) {
      Diagnostics diagnostics;
      EXPECT_FALSE(ReadSceneAsset(assets.Root() / start, assets.Root(), diagnostics));
      ASSERT_EQ(diagnostics.Count(), 1u) << diagnostics.ToString();
      const Diagnostic& problem = diagnostics.Items()[0];
      // The same whether P0 is read on its own or below the scene, which heads the chain.
      EXPECT_EQ(problem.file, "prefabs/P63.json") << start;
      EXPECT_EQ(problem.field, "prefab");
      const std::string head = start[0] == 's' ? "scenes/Top.json -> P0" : "P0";
      EXPECT_TRUE(problem.message.starts_with("prefabs nest more than 64 deep: " + head + " -> P1 -> "))
          << problem.message;
      EXPECT_TRUE(problem.message.ends_with(" -> P62 -> P63 -> P64")) << problem.message;
    }
  }
}

TEST(PrefabLimits, PrefabsThatDoubleAtEveryStepStopAtTheObjectLimit) {
  ScratchAssets assets;
  WriteChain(assets, 24, [](const std::string& name, const std::string& next) {
    const std::string twice = R"({"prefab": ")" + next + R"(", "name": "A"}, {"prefab": ")" + next + R"(", "name": "B"})";
    return R"({"name": ")" + name + "\"" + (next.empty() ? "" : R"(, "children": [)" + twice + "]") + "}";
  });
  Diagnostics diagnostics;
  EXPECT_FALSE(ReadSceneAsset(assets.Root() / "scenes/Top.json", assets.Root(), diagnostics));
  ASSERT_EQ(diagnostics.Count(), 1u) << diagnostics.ToString();
  const Diagnostic& problem = diagnostics.Items()[0];
  // P(k) holds 2^(24-k) - 1 objects, and each prefab's own objects count once besides its
  // instances': P6 and those below it make some 2^19, P5's second instance passes 10^6.
  EXPECT_EQ(problem.ToString(),
            "prefabs/P5.json: P5/B: prefab: expanding makes more than 1000000 objects: scenes/Top.json -> P0 -> P1 -> "
            "P2 -> P3 -> P4 -> P5 -> P6");
}

TEST(PrefabLimits, ObjectsNestedMoreThan256DeepAcrossPrefabsAreRefused) {
  // 200 levels in each of two files: within each, too deep together.
  const auto levels = [](const std::string& leaf) {
    std::string json = leaf;
    for (int i = 199; i >= 0; --i) json = R"({"name": "L)" + std::to_string(i) + R"(", "children": [)" + json + "]}";
    return json;
  };
  ScratchAssets assets;
  assets.Write("prefabs/Deep.json", R"({"name": "Deep", "root": )" + levels(R"({"name": "End"})") + "}");
  assets.Write("scenes/Tower.json", R"({"name": "Tower", "objects": [)" + levels(R"({"prefab": "Deep"})") + "]}");
  Diagnostics diagnostics;
  EXPECT_FALSE(ReadSceneAsset(assets.Root() / "scenes/Tower.json", assets.Root(), diagnostics));
  ASSERT_EQ(diagnostics.Count(), 1u) << diagnostics.ToString();
  EXPECT_EQ(diagnostics.Items()[0].file, "scenes/Tower.json");
  EXPECT_EQ(diagnostics.Items()[0].field, "prefab");
  EXPECT_EQ(diagnostics.Items()[0].message, "objects nest more than 256 deep: scenes/Tower.json -> Deep");
}

}  // namespace
}  // namespace engine::scene_test
