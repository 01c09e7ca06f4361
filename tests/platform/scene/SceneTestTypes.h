#pragma once
// Components and records the scene tests write in their files, and a scratch asset
// folder for tests that write their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/routines/Routine.h"
#include "platform/scene/SceneAsset.h"
#include "platform/scene/SceneManager.h"

namespace engine::scene_test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

inline std::vector<std::string> TakeJournal() { return std::exchange(Journal(), {}); }

enum class Mood { Calm, Busy };
inline EnumDescription DescribeEnum(Mood) { return {"SceneMood", {{"Calm", 0}, {"Busy", 1}}}; }

struct SceneLevel {
  static constexpr const char* kTypeName = "SceneLevel";
  Ref<GameObject> SpawnPoint;
  int Objective = 0;
  static void Describe(ClassBuilder<SceneLevel>& c) {
    c.Field("SpawnPoint", &SceneLevel::SpawnPoint).Required();
    c.Field("Objective", &SceneLevel::Objective);
  }
};

class SceneLamp : public Component {
 public:
  static constexpr const char* kTypeName = "SceneLamp";
  float intensity = 1;
  static void Describe(ClassBuilder<SceneLamp>& c) { c.Field("intensity", &SceneLamp::intensity); }
};

class SceneBoard : public Component {
 public:
  static constexpr const char* kTypeName = "SceneBoard";
  int count = 0;
  float speed = 0;
  std::string title;
  NullableText caption = "untitled";
  NullableText motto;
  bool open = false;
  Vector3 offset;
  Quaternion turn;
  Color tint;
  Mood mood = Mood::Calm;
  Ref<GameObject> target;
  Ref<SceneLamp> lamp;
  std::vector<SceneLevel> Levels;
  static void Describe(ClassBuilder<SceneBoard>& c) {
    c.Field("count", &SceneBoard::count);
    c.Field("speed", &SceneBoard::speed);
    c.Field("title", &SceneBoard::title);
    c.Field("caption", &SceneBoard::caption);
    c.Field("motto", &SceneBoard::motto).Required();
    c.Field("open", &SceneBoard::open);
    c.Field("offset", &SceneBoard::offset);
    c.Field("turn", &SceneBoard::turn);
    c.Field("tint", &SceneBoard::tint);
    c.Field("mood", &SceneBoard::mood);
    c.Field("target", &SceneBoard::target);
    c.Field("lamp", &SceneBoard::lamp);
    c.Field("Levels", &SceneBoard::Levels);
  }
};

class SceneDoor : public Component {
 public:
  static constexpr const char* kTypeName = "SceneDoor";
  float openAngle = 0;
  Ref<SceneLamp> light;
  Ref<GameObject> hinge;
  static void Describe(ClassBuilder<SceneDoor>& c) {
    c.Field("openAngle", &SceneDoor::openAngle);
    c.Field("light", &SceneDoor::light).Required();
    c.Field("hinge", &SceneDoor::hinge);
  }
};

// A pace a designer sets, with what the runner is doing at the moment beside it.
struct SceneStride {
  static constexpr const char* kTypeName = "SceneStride";
  float length = 1;
  bool airborne = false;
  static void Describe(ClassBuilder<SceneStride>& c) {
    c.Field("length", &SceneStride::length);
    c.Field("airborne", &SceneStride::airborne).RunTime();
  }
};

class SceneRunner : public Component {
 public:
  static constexpr const char* kTypeName = "SceneRunner";
  float pace = 1;
  int laps = 0;
  Ref<GameObject> passed;
  SceneStride stride;
  static void Describe(ClassBuilder<SceneRunner>& c) {
    c.Field("pace", &SceneRunner::pace);
    c.Field("laps", &SceneRunner::laps).RunTime();
    c.Field("passed", &SceneRunner::passed).RunTime();
    c.Field("stride", &SceneRunner::stride);
  }
};

// Shows a picture file of the asset folder.
class ScenePoster : public Component {
 public:
  static constexpr const char* kTypeName = "ScenePoster";
  std::string picture;
  static void Describe(ClassBuilder<ScenePoster>& c) { c.Field("picture", &ScenePoster::picture).AssetFile(); }
};

// Notes when it is created and destroyed, under its label.
class SceneProbe : public Component {
 public:
  static constexpr const char* kTypeName = "SceneProbe";
  std::string label;
  static void Describe(ClassBuilder<SceneProbe>& c) { c.Field("label", &SceneProbe::label); }
  void Awake() override { Journal().push_back(label + ":Awake"); }
  void OnDestroy() override { Journal().push_back(label + ":OnDestroy"); }
};

// Asks for a scene from its update, by name when it has one, else by index, and notes
// the after-update of that frame.
class SceneSwitch : public Component {
 public:
  static constexpr const char* kTypeName = "SceneSwitch";
  std::string scene;
  int index = -1;
  static void Describe(ClassBuilder<SceneSwitch>& c) {
    c.Field("scene", &SceneSwitch::scene);
    c.Field("index", &SceneSwitch::index);
  }
  void Update() override {
    if (!scene.empty()) {
      engine::SceneManager::Of(GetWorld()).LoadScene(scene);
    } else if (index >= 0) {
      engine::SceneManager::Of(GetWorld()).LoadScene(index);
    } else {
      return;
    }
    Journal().push_back("requested");
    scene.clear();
    index = -1;
    asked_ = true;
  }
  void LateUpdate() override {
    if (std::exchange(asked_, false)) Journal().push_back("late update");
  }

 private:
  bool asked_ = false;
};

// Loads a scene asynchronously from a routine and notes when the wait is over.
class SceneWaiter : public Component {
 public:
  static constexpr const char* kTypeName = "SceneWaiter";
  static void Describe(ClassBuilder<SceneWaiter>&) {}
  std::shared_ptr<AsyncLoad> load;
  Routine LoadAndWait(std::string scene) {
    load = engine::SceneManager::Of(GetWorld()).LoadSceneAsync(scene);
    co_await *load;
    Journal().push_back("waited for " + engine::SceneManager::Of(GetWorld()).ActiveSceneName());
  }
};

inline void RegisterSceneTestTypes() {
  TypeOf<SceneLevel>();
  TypeOf<SceneLamp>();
  TypeOf<SceneBoard>();
  TypeOf<SceneDoor>();
  TypeOf<SceneProbe>();
  TypeOf<ScenePoster>();
  TypeOf<SceneRunner>();
  TypeOf<SceneSwitch>();
  TypeOf<SceneWaiter>();
}

inline std::filesystem::path FixtureRoot() { return std::filesystem::path(MOMSDAY_TEST_DIR) / "platform/scene/fixtures"; }

// Reads and builds the scene `scene` of the asset folder `root` the way a load does; the
// build batch ends, so the objects are live.
inline std::vector<GameObject*> BuildScene(World& world, const std::filesystem::path& root, const std::string& scene,
                                           Diagnostics& diagnostics) {
  const std::optional<SceneAsset> asset = ReadSceneAsset(root / scene, root, diagnostics);
  if (!asset) return {};
  world.BeginBatch();
  std::vector<GameObject*> roots = BuildSceneAsset(*asset, world, diagnostics);
  world.EndBatch();
  return roots;
}

// The same for a scene of the fixture folder.
inline std::vector<GameObject*> BuildFixture(World& world, const std::string& scene, Diagnostics& diagnostics) {
  return BuildScene(world, FixtureRoot(), scene, diagnostics);
}

// Every diagnostic as "file | object | field", with whether its message holds `part`.
struct Expected {
  std::string file;
  std::string object;
  std::string field;
  std::string part;  // of the message
};

inline void ExpectDiagnostics(const Diagnostics& diagnostics, const std::vector<Expected>& expected) {
  ASSERT_EQ(diagnostics.Count(), expected.size()) << diagnostics.ToString();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Diagnostic& got = diagnostics.Items()[i];
    const Expected& want = expected[i];
    EXPECT_EQ(got.file + " | " + got.object + " | " + got.field, want.file + " | " + want.object + " | " + want.field)
        << "diagnostic " << i;
    EXPECT_NE(got.message.find(want.part), std::string::npos) << got.ToString() << "\n  should say: " << want.part;
  }
}

// An asset folder of the test's own under the system's temporary folder, removed after.
class ScratchAssets {
 public:
  ScratchAssets() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("momsday-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
             std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root_);
  }
  ~ScratchAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;

  void Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace engine::scene_test
