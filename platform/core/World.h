#pragma once
// The running game world: every live object, the frame loop, the clocks, the routine
// scheduler and the loaded scenes. Hosts make one and step it frame by frame; game code
// reaches it through World::Current() or through its components.
//
// One frame, in this order (docs/engine.md has the reasons):
//   0 pending Start callbacks   1 input   2 physics steps (FixedUpdate, simulation)
//   3 pointer events, Update    4 routines and delayed calls   5 tweens   6 animators
//   7 LateUpdate   8 destruction and scene loads   9 drawing   10 end of frame (saving)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/FrameClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"

namespace engine {

class Scheduler;

enum class FramePhase { Input, Physics, Pointer, Tweens, Animators, SceneLoad, Draw, EndOfFrame };

// An engine service that runs at one point of every frame (input, physics, tweens ...).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void RunPhase(FramePhase phase, World& world) = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world being run; the latest one made. A programming error to ask when none exists.
  static World& Current();
  static bool Exists();

  // --- The frame --------------------------------------------------------------------
  // Advances the clocks; the frame's number and start time are then known.
  void BeginFrame(std::int64_t frame_ticks);
  // Runs the phases of the frame begun.
  void RunFrame();
  void Step(std::int64_t frame_ticks) {
    BeginFrame(frame_ticks);
    RunFrame();
  }
  FrameClock& Clock() { return clock_; }
  const FrameClock& Clock() const { return clock_; }
  // Every change is a "timescale" event.
  void SetTimeScale(float scale);
  void AddSystem(FramePhase phase, FrameSystem* system);
  void RemoveSystem(FrameSystem* system);
  // An engine service that lives as long as this world (the tweens ...): made from the
  // world on first use, destroyed with it once its objects are gone.
  template <class T>
  T& Service();

  // While a service asks for it (physics mirrors placements), every transform whose
  // placement or parent changes is listed once until the next drain, unless nothing at
  // or below its object is mirrored (GameObject::MirroredBelow). `visit` gets each
  // in the order they first moved, while all their flags still tell what moved (so a
  // moved ancestor shows); it must not move transforms itself.
  void TrackTransformMoves();
  bool HasMovedTransforms() const { return !moved_.empty(); }
  void DrainMovedTransforms(const std::function<void(Transform&)>& visit);
  void NoteTransformMoved(Transform& transform, std::uint8_t bits);  // used by Transform
  void MarkMirrored(GameObject& object);                             // used by GameObject

  Scheduler& GetScheduler() { return *scheduler_; }

  // --- Objects ----------------------------------------------------------------------
  // A new object. Outside a build batch it is live at once.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A copy of `original`'s whole hierarchy with every declared field value; references
  // into the copied hierarchy point at the copy. Placed under `parent` with the
  // original's local placement.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Takes effect at the end of the frame: disable, then destroy callbacks.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Keeps the object's root across scene loads.
  void DontDestroyOnLoad(GameObject* object);
  void SetParent(GameObject& object, GameObject* parent, bool keep_world);

  // Objects made inside a batch get their Awake and OnEnable only when the batch ends,
  // in creation order, so that references between them can be filled first.
  void BeginBatch();
  void EndBatch();

  // --- Finding: objects active in the hierarchy, first in creation order --------------
  GameObject* FindByName(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  Component* FindObjectOfType(const TypeInfo& type) const;
  std::vector<Component*> FindObjectsOfType(const TypeInfo& type) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  // "Root/Child/Grandchild", active or not.
  GameObject* FindByPath(std::string_view path) const;

  const std::vector<GameObject*>& Roots() const { return roots_; }
  std::size_t ObjectCount() const { return objects_.size(); }

  // Destroys at once (with callbacks) every object whose root is not persistent.
  void DestroyScene();

  // --- Used by GameObject and Component ---------------------------------------------
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  void OnNameChanged(GameObject& object, const std::string& old_name);
  void OnTagChanged(GameObject& object, const std::string& old_tag);
  void OnLayerChanged(GameObject& object);
  Component* AttachComponent(GameObject& object, std::unique_ptr<Component> component, const TypeInfo& type);

 private:
  // Looked up by string_view without making a string on every search.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using Index = std::unordered_map<std::string, SlabList<GameObject*>, NameHash, std::equal_to<>>;

  void RunStarts();
  template <void (Component::*kCallback)()>
  [[gnu::noinline, gnu::aligned(64)]] void Walk(CallbackList& list);
  void RunSystems(FramePhase phase);
  void GoLive(const std::vector<Component*>& components);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component, bool stop_routines);
  void UpdateActiveInHierarchy(GameObject& object, bool parent_active, std::vector<GameObject*>& changed);
  // Appends the handles of the components of `object` and its descendants.
  void CollectHandles(GameObject& object, std::vector<Handle>& out) const;
  void ProcessDestroyQueue();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void Unlink(GameObject& object);
  // Released objects wait in their lists until FinishReleases compacts each list once.
  void NoteStale(Index* index, std::string_view key, std::uint64_t sequence);  // null: the roots
  void NoteStale(std::vector<Component*>& list, std::uint64_t sequence);
  void FinishReleases();
  static void IndexAdd(Index& index, const std::string& key, GameObject* object);
  static void IndexRemove(Index& index, const std::string& key, GameObject* object);
  static GameObject* FirstActive(const Index& index, std::string_view key);

  FrameClock clock_;
  std::unique_ptr<Scheduler> scheduler_;
  std::vector<std::pair<FramePhase, FrameSystem*>> systems_;
  struct ServiceSlot {
    const void* key;  // one per service type
    std::shared_ptr<void> service;
  };
  std::vector<ServiceSlot> services_;  // in the order made
  bool track_moves_ = false;
  std::vector<Handle> moved_;
  std::vector<Handle> draining_;  // kept, so that draining every step allocates nothing

  std::uint64_t next_sequence_ = 1;
  std::vector<std::unique_ptr<GameObject>> objects_;  // each at its slot_, in no order
  std::vector<GameObject*> roots_;  // creation order
  Index by_name_;
  Index by_tag_;
  std::unordered_map<const TypeInfo*, std::vector<Component*>> by_type_;

  CallbackList update_;
  CallbackList fixed_update_;
  CallbackList late_update_;
  std::vector<Handle> start_queue_;
  std::vector<Handle> destroy_queue_;
  std::vector<Handle> component_destroy_queue_;
  // The destroy pass's released objects, freed when it ends, and the lists still holding
  // them from the earliest released sequence on.
  std::vector<std::unique_ptr<GameObject>> released_;
  struct StaleObjects {
    Index* index;
    std::string_view key;  // into a released object's name or tag
    std::uint64_t from;
  };
  std::vector<StaleObjects> stale_objects_;
  struct StaleComponents {
    std::vector<Component*>* list;
    std::uint64_t from;
  };
  std::vector<StaleComponents> stale_components_;

  int batch_depth_ = 0;
  std::vector<Component*> batch_components_;
  // Kept between calls, so that steady spawning and destroying reuse their storage.
  std::vector<std::pair<const GameObject*, GameObject*>> copied_objects_;
  std::vector<std::pair<const Component*, Component*>> copied_components_;
  std::vector<Handle> destroying_;  // a stack: a destroy inside another's callbacks adds on top

  World* previous_ = nullptr;
};

template <class T>
T* World::FindObjectOfType() const {
  return static_cast<T*>(FindObjectOfType(*TypeOf<T>()));
}

template <class T>
T& World::Service() {
  static const char key = 0;
  for (const ServiceSlot& slot : services_) {
    if (slot.key == &key) return *static_cast<T*>(slot.service.get());
  }
  auto made = std::make_shared<T>(*this);
  T& service = *made;
  services_.push_back({&key, std::move(made)});
  return service;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
  std::vector<T*> typed;
  for (Component* c : FindObjectsOfType(*TypeOf<T>())) typed.push_back(static_cast<T*>(c));
  return typed;
}

}  // namespace engine
