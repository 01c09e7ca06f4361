/*
 * Records the callbacks components receive as lines in a shared journal and compares them with the
 * expected order. Recorder writes the lines, Make creates a labelled one, and Take hands over what
 * was written since the last call. The tests drive a World frame by frame and switch, add or
 * destroy objects between frames, or from within a callback. Because the journal is global, it has
 * to be emptied before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// Global because the components are made by AddComponent, which is given no place to write to.
std::vector<std::string> journal;
// The label the next Recorder takes, so that even its Awake is labelled.
std::string next_label;

// Writes every callback it gets as "name:Callback".
class Recorder : public Component {
 public:
  static constexpr const char* kTypeName = "Recorder";
  static void Describe(ClassBuilder<Recorder>& c) { c.Field("label", &Recorder::label); }

  // Read while the component is being constructed, so next_label has to be set before
  // AddComponent; setting label afterwards would be too late for Awake.
  std::string label = next_label;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* callback) { journal.push_back(label + ":" + callback); }
};

// Adds a Recorder to another object from its own Start, as run-time code does.
class Spawner : public Component {
 public:
  static constexpr const char* kTypeName = "Spawner";
  static void Describe(ClassBuilder<Spawner>&) {}
  // Runs in the middle of the world's Start pass, so the new component joins while that pass is
  // under way.
  void Start() override {
    GameObject* made = GetWorld().CreateObject("late");
    next_label = "late";
    made->AddComponent<Recorder>();
  }
};

// Shorter than the 0.02 s physics step, so some frames hold no FixedUpdate. The expected journals
// depend on how many frames have run before.
constexpr std::int64_t kFrame = FrameClock::kTicksPerSecond / 60;

class Lifecycle : public testing::Test {
 protected:
  void SetUp() override { journal.clear(); }

  // Outside a batch, Awake and OnEnable have already run when this returns, provided the object is
  // active in the hierarchy.
  Recorder* Make(const std::string& label, GameObject* parent = nullptr) {
    GameObject* object = world.CreateObject(label, parent);
    next_label = label;
    return object->AddComponent<Recorder>();
  }

  // Leaves the journal empty, so the next expectation covers only what happened in between.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  World world;
};

TEST_F(Lifecycle, BatchGoesLiveInCreationOrderAndStartsBeforeTheFirstUpdate) {
  world.BeginBatch();
  GameObject* a = world.CreateObject("a");
  GameObject* b = world.CreateObject("b", a);
  // Labels are set before the batch ends, as a scene loader fills fields.
  a->AddComponent<Recorder>()->label = "a";
  b->AddComponent<Recorder>()->label = "b";
  // Within a batch the callbacks are held back until EndBatch. It then finishes Awake and OnEnable
  // for one component before it turns to the next.
  EXPECT_TRUE(journal.empty());
  world.EndBatch();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));

  // 1/60 s per frame: the first frame has no physics step (0.0167 < 0.02), the second one.
  world.Step(kFrame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
                                              "b:LateUpdate"}));
  // After two frames 0.0333 s have passed, enough for one step of 0.02 s.
  world.Step(kFrame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update",
                                              "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedWhenFirstActivatedAndStartsOnce) {
  GameObject* holder = world.CreateObject("holder");
  holder->SetActive(false);
  // The parent is inactive, so the child gets not even its Awake until the parent is activated.
  Make("child", holder);
  EXPECT_TRUE(journal.empty());
  world.Step(kFrame);
  EXPECT_TRUE(journal.empty());

  holder->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
  world.Step(kFrame);
  // The second frame of 1/60 s holds the first physics step.
  EXPECT_EQ(Take(), (std::vector<std::string>{"child:Start", "child:FixedUpdate", "child:Update", "child:LateUpdate"}));

  holder->SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"child:OnDisable"}));
  world.Step(kFrame);
  EXPECT_TRUE(journal.empty());
  holder->SetActive(true);
  // The fourth frame: 0.0667 s have passed, so the third physics step, at 0.06 s, falls here. The
  // second, at 0.04 s, fell in the frame the child spent disabled.
  world.Step(kFrame);
  // No second Awake or Start.
  EXPECT_EQ(Take(), (std::vector<std::string>{"child:OnEnable", "child:FixedUpdate", "child:Update",
                                              "child:LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeComesAfterAndStartsNextFrame) {
  Make("first");
  world.CreateObject("spawner")->AddComponent<Spawner>();
  // Drops the Awake and OnEnable written by Make, so the journal begins with the frame itself.
  Take();
  world.Step(kFrame);
  // The late component gets its Start in the same frame, after those already waiting and before
  // the first Update.
  EXPECT_EQ(Take(), (std::vector<std::string>{"first:Start", "late:Awake", "late:OnEnable", "late:Start",
                                              "first:Update", "late:Update", "first:LateUpdate", "late:LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoCallbacksAndStartWaitsForEnable) {
  Recorder* r = Make("r");
  // Awake and OnEnable have run by now, but Start has not, as no frame has passed.
  r->SetEnabled(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable"}));
  world.Step(kFrame);
  EXPECT_TRUE(journal.empty());
  r->SetEnabled(true);
  // The clock went on while the component was disabled, so this is the second frame and holds a
  // physics step.
  world.Step(kFrame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

// Disabling leaves a hole in the update lists until they are compacted; toggling between
// frames, back and forth and most of them at once, must keep each update once, in order.
TEST_F(Lifecycle, TogglingBetweenFramesKeepsOneUpdateEachInCreationOrder) {
  std::vector<Recorder*> recorders;
  for (int i = 0; i < 8; ++i) recorders.push_back(Make("r" + std::to_string(i)));
  world.Step(kFrame);
  // Index 3 comes twice, so disabling what is already disabled must do no harm. Only r4 is left
  // enabled after this loop.
  for (int i : {3, 3, 5, 0, 1, 2, 6, 7}) recorders[static_cast<std::size_t>(i)]->SetEnabled(false);
  // Off, on, off and on again without a frame in between: r3 must end up in the update list once,
  // not twice, and ahead of r4.
  recorders[3]->SetEnabled(true);
  recorders[3]->SetEnabled(false);
  recorders[3]->SetEnabled(true);
  recorders[7]->SetEnabled(true);
  Take();
  world.Step(kFrame);
  std::vector<std::string> updates;
  for (const std::string& line : Take()) {
    // The colon matters: "FixedUpdate" and "LateUpdate" also end in "Update".
    if (line.ends_with(":Update")) updates.push_back(line);
  }
  EXPECT_EQ(updates, (std::vector<std::string>{"r3:Update", "r4:Update", "r7:Update"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  Recorder* r = Make("r");
  GameObject* object = &r->Owner();
  // Both references are taken while the object lives, to see them turn empty once it is gone.
  const Ref<GameObject> ref(object);
  const Ref<Recorder> component_ref(r);
  world.Step(kFrame);
  Take();

  world.Destroy(object);
  // Destroy only marks the object; it stays reachable and gets one more full frame of callbacks.
  EXPECT_TRUE(ref);
  world.Step(kFrame);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:FixedUpdate", "r:Update", "r:LateUpdate", "r:OnDisable",
                                              "r:OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(component_ref);
  EXPECT_EQ(world.FindByName("r"), nullptr);
}

TEST_F(Lifecycle, ChildrenOfADestroyedObjectGoWithIt) {
  Recorder* parent = Make("parent");
  Make("child", &parent->Owner());
  world.Destroy(&parent->Owner());
  world.Step(kFrame);
  // The child was never destroyed by name, yet it is no longer counted.
  EXPECT_EQ(world.ObjectCount(), 0u);
}

// Looks for the objects destroyed before it in the same pass from its own OnDestroy.
class Witness : public Component {
 public:
  static constexpr const char* kTypeName = "Witness";
  static void Describe(ClassBuilder<Witness>&) {}
  void OnDestroy() override {
    World& world = GetWorld();
    seen = {world.FindByName("first") != nullptr, world.FindWithTag("Gone") != nullptr,
            world.FindByPath("first/child") != nullptr};
    recorders_seen = world.FindObjectsOfType<Recorder>().size();
  }
  // Static, because the component itself is gone by the time the test looks at the results.
  static inline std::vector<bool> seen;
  static inline std::size_t recorders_seen = 0;
};

TEST_F(Lifecycle, ObjectsDestroyedInOnePassAreGoneForTheLaterOnesAndLeaveEveryList) {
  Recorder* first = Make("first");
  first->Owner().SetTag("Gone");
  Make("child", &first->Owner());
  Recorder* kept = Make("kept");
  Recorder* second = Make("second");
  second->Owner().AddComponent<Witness>();
  Make("kept child", &kept->Owner());
  // Shares its name with the sibling before it. Once this one is destroyed, a search by name must
  // still find the other.
  Recorder* third = Make("kept child", &kept->Owner());
  world.Step(kFrame);

  world.Destroy(&first->Owner());
  world.Destroy(&second->Owner());
  // The order of these calls matters: when the witness on second is destroyed, first and its child
  // are already gone, while third still awaits its turn and is counted.
  world.Destroy(&third->Owner());
  world.Step(kFrame);
  EXPECT_EQ(Witness::seen, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Witness::recorders_seen, 4u);  // its own, the kept root's and both its children's
  // Root list, object count, children, name, type and tag are looked up separately, since a
  // destroyed object must vanish from all of these.
  EXPECT_EQ(world.Roots(), (std::vector<GameObject*>{&kept->Owner()}));
  EXPECT_EQ(world.ObjectCount(), 2u);
  EXPECT_EQ(kept->Owner().Children().size(), 1u);
  EXPECT_EQ(world.FindByName("kept child"), kept->Owner().Children().front());
  EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 2u);
  EXPECT_EQ(world.FindWithTag("Gone"), nullptr);

  // The lists stay in creation order for what comes after.
  GameObject* later = world.CreateObject("first");
  EXPECT_EQ(world.Roots(), (std::vector<GameObject*>{&kept->Owner(), later}));
  EXPECT_EQ(world.FindByName("first"), later);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesDescendantsInCreationOrder) {
  Recorder* root = Make("root");
  Recorder* mid = Make("mid", &root->Owner());
  Make("leaf", &mid->Owner());
  Take();
  root->Owner().SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"root:OnDisable", "mid:OnDisable", "leaf:OnDisable"}));
  // Deactivating the parent leaves the child's own flag alone; only its state in the hierarchy
  // changes.
  EXPECT_TRUE(mid->Owner().ActiveSelf());
  EXPECT_FALSE(mid->Owner().ActiveInHierarchy());
}

}  // namespace
}  // namespace engine
