/*
 * Owns the objects of a running game and takes them through creation, activation, the callbacks of
 * each frame, reparenting, lookup and destruction. A component attached to an active object goes
 * live and joins the walks its class needs; Destroy only queues it, and the queue is worked
 * through late in the frame. Callbacks may change the scene while it is being walked, so work
 * still to be done is often held as handles and resolved again just before use. Between BeginBatch
 * and EndBatch the structure changes but the components' callbacks wait, which lets Instantiate
 * finish a copy before any of its code runs.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <tuple>

#include "platform/core/EventStream.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/Values.h"
#include "platform/core/Scheduler.h"

namespace engine {
namespace {

// The newest world. Each world keeps the one before it in previous_ and puts it back when it ends,
// so nested worlds must be destroyed in the reverse order of their making.
World* current_world = nullptr;

// Sequence numbers come from one counter shared by objects and components, so no two are equal and
// a lower one means made earlier.
bool BySequence(const GameObject* a, const GameObject* b) { return a->Sequence() < b->Sequence(); }

// Counted in stale_objects_ entries: a released object notes its name and its tag, and a root one
// more. A root with 30 objects below it makes 63 entries and is a small pass; with 31 it makes 65
// and is a large one.
constexpr std::size_t kSmallDestroyPass = 64;

// Roots, the name and tag lists and the lists by type are kept in creation order, so an
// entry is found by binary search: removing a recent object costs nothing like a scan
// of a large scene.
template <class List, class T>
void EraseInOrder(List& list, const T* item) {
  // The sequence of the item and of the list's entries is read here, so all must still be in
  // memory. An item that is not in the list is left alone.
  const auto it = std::lower_bound(list.begin(), list.end(), item->Sequence(),
                                   [](const T* each, std::uint64_t sequence) { return each->Sequence() < sequence; });
  if (it != list.end() && *it == item) list.erase(it);
}

}  // namespace

World::World()
    : scheduler_(std::make_unique<Scheduler>(clock_)) {
  previous_ = current_world;
  current_world = this;
}

World::~World() {
  DestroyScene();
  // Persistent objects go too; no callbacks reach a world being torn down.
  std::vector<GameObject*> roots = roots_;
  for (GameObject* root : roots) {
    root->persistent_ = false;
    DestroyNow(*root);
  }
  // DestroyNow leaves released objects in the lists; this compacts the lists and frees the
  // objects.
  FinishReleases();
  while (!services_.empty()) services_.pop_back();
  // Reset only after the objects are gone, because releasing a component calls the scheduler's
  // Forget.
  scheduler_.reset();
  // Put back last, so that code run by the steps above still gets this world from Current.
  current_world = previous_;
}

World& World::Current() {
  assert(current_world != nullptr && "no world exists");
  return *current_world;
}

bool World::Exists() { return current_world != nullptr; }

// --- The frame ---------------------------------------------------------------------------

void World::BeginFrame(std::int64_t frame_ticks) { clock_.BeginFrame(frame_ticks); }

// Starts come first, so that components enabled since the last frame can take part in this one.
// The clock decides how many fixed steps a frame gets, possibly none, and each step runs
// FixedUpdate before the physics systems. Scheduled calls run between Update and LateUpdate.
void World::RunFrame() {
  RunStarts();
  RunSystems(FramePhase::Input);
  while (clock_.TakeFixedStep()) {
    clock_.SetInFixedStep(true);
    Walk<&Component::FixedUpdate>(fixed_update_);
    RunSystems(FramePhase::Physics);
    clock_.SetInFixedStep(false);
  }
  RunSystems(FramePhase::Pointer);
  Walk<&Component::Update>(update_);
  scheduler_->RunDue();
  RunSystems(FramePhase::Tweens);
  RunSystems(FramePhase::Animators);
  Walk<&Component::LateUpdate>(late_update_);
  // What was destroyed earlier in the frame is still present for LateUpdate, but is gone before
  // the scene loading and drawing systems run.
  ProcessDestroyQueue();
  RunSystems(FramePhase::SceneLoad);
  RunSystems(FramePhase::Draw);
  RunSystems(FramePhase::EndOfFrame);
}

// Each walk is a function of its own that starts on a cache line, so its loop lies the
// same way whatever the code around it becomes (split across lines it ran 15% slower).
template <void (Component::*kCallback)()>
void World::Walk(CallbackList& list) {
  list.ForEach([](Component* component) {
    // Not before its Start; a component enabled this frame starts in the next.
    if (component->started_) (component->*kCallback)();
  });
}

// Loops until the queue stays empty: a Start can create or enable further components, and theirs
// then run in this same call.
void World::RunStarts() {
  std::vector<Handle> batch;
  while (!start_queue_.empty()) {
    batch.swap(start_queue_);
    std::vector<Component*> due;
    due.reserve(batch.size());
    for (Handle handle : batch) {
      if (auto* component = static_cast<Component*>(HandleTable::Resolve(handle))) due.push_back(component);
    }
    batch.clear();
    // The queue is in the order of enabling; Start runs in the order of creation within a batch.
    std::sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->Sequence() < b->Sequence(); });
    // Cleared for the whole batch before the first Start, so a component that another's Start
    // disables and enables again can be queued anew. If it has started by then, the started_ test
    // drops the second entry.
    for (Component* component : due) component->start_queued_ = false;
    for (Component* component : due) {
      // Disabled since it was queued: it starts when enabled again.
      if (!component->live_enabled_ || component->started_) continue;
      component->started_ = true;
      component->Start();
    }
  }
}

void World::SetTimeScale(float scale) {
  // Listeners are asked about first, so that no event is put together when nobody would receive
  // it.
  if (clock_.SetTimeScale(scale) && EventStream::HasListeners()) {
    EventStream::Emit("timescale", {{"value", scale}});
  }
}

// The world keeps a plain pointer, so a system must be removed before it is destroyed. Systems of
// one phase run in the order they were added.
void World::AddSystem(FramePhase phase, FrameSystem* system) { systems_.emplace_back(phase, system); }

// Drops the system from every phase it was added for.
void World::RemoveSystem(FrameSystem* system) {
  std::erase_if(systems_, [system](const auto& entry) { return entry.second == system; });
}

// moves_ is 0 for a transform waiting for its first move, holds the kinds of change for one that
// is listed in moved_, and is 0xFF for one nobody listens to.
void World::NoteTransformMoved(Transform& transform, std::uint8_t bits) {
  if (!track_moves_ || !transform.Owner().MirroredBelow()) {
    // Nobody listens yet, or for this object: mark every bit so later writes take the
    // inline fast path.
    transform.moves_ = 0xFF;
    return;
  }
  // Listed only on the first move since the last drain, so a transform that moves ten times is
  // visited once, with the bits of all ten.
  if (transform.moves_ == 0) moved_.push_back(transform.GetHandle());
  transform.moves_ |= bits;
}

// A marked object's parents are marked: the first one found marked ends the climb.
void World::MarkMirrored(GameObject& object) {
  for (GameObject* up = &object; up != nullptr && !up->mirrored_below_; up = up->parent_) {
    up->mirrored_below_ = true;
    // Its moves went unlisted while nothing here was mirrored; from now on they are listed.
    Transform& transform = up->GetTransform();
    if (track_moves_ && transform.moves_ == 0xFF) transform.moves_ = 0;
  }
}

void World::TrackTransformMoves() {
  // A second call must not clear the bits again: transforms already in moved_ would look unlisted
  // and be added twice.
  if (track_moves_) return;
  track_moves_ = true;
  // Marks set while nobody listened mean nothing; from now on every move is listed.
  for (const auto& object : objects_) object->GetTransform().moves_ = 0;
}

// Swaps the list out, so that transforms first moved by a visitor are listed for the next drain. A
// visitor must not drain again itself, as both calls would use draining_.
void World::DrainMovedTransforms(const std::function<void(Transform&)>& visit) {
  std::vector<Handle>& moved = draining_;
  moved.swap(moved_);
  for (Handle handle : moved) {
    if (auto* component = static_cast<Component*>(HandleTable::Resolve(handle))) visit(static_cast<Transform&>(*component));
  }
  // Bits are cleared only after all visits. Until then a visitor that moves a transform of this
  // list adds bits without listing it again, and those bits are cleared here with the rest.
  for (Handle handle : moved) {
    if (auto* component = static_cast<Component*>(HandleTable::Resolve(handle))) static_cast<Transform*>(component)->moves_ = 0;
  }
  moved.clear();
}

void World::RunSystems(FramePhase phase) {
  // By index: a system may add another while it runs (a service made on first use).
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    // Copied out of the vector, because a system added during the call may move its storage.
    const auto [system_phase, system] = systems_[i];
    if (system_phase == phase) system->RunPhase(phase, *this);
  }
}

// --- Making objects ------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* object = owned.get();
  object->world_ = this;
  object->handle_ = HandleTable::Acquire(object);
  object->sequence_ = next_sequence_++;
  object->name_ = std::move(name);
  object->parent_ = parent;
  // The object's index in objects_, which lets DestroyNow take it out without a search.
  object->slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent != nullptr) {
    parent->children_.push_back(object);
  } else {
    roots_.push_back(object);
  }
  object->active_in_hierarchy_ = parent == nullptr || parent->active_in_hierarchy_;
  IndexAdd(by_name_, object->name_, object);
  IndexAdd(by_tag_, object->tag_, object);
  // The transform mirrors its object's parent and active flag. Both are set before attaching,
  // which may already run callbacks on it.
  auto transform = std::make_unique<Transform>();
  transform->parent_ = parent != nullptr ? parent->transform_ : nullptr;
  transform->active_in_hierarchy_ = object->active_in_hierarchy_;
  object->transform_ = static_cast<Transform*>(AttachComponent(*object, std::move(transform), *TypeOf<Transform>()));
  return object;
}

// Outside a batch, a component joining an active object gets Awake, and OnEnable if enabled,
// before this returns. On an inactive object both wait until the object is activated.
Component* World::AttachComponent(GameObject& object, std::unique_ptr<Component> owned, const TypeInfo& type) {
  Component* component = owned.get();
  component->owner_ = &object;
  component->type_ = &type;
  // The table stores untyped pointers and every lookup of a component casts back to Component*, so
  // that is the type that must go in.
  component->handle_ = HandleTable::Acquire(static_cast<Component*>(component));
  component->sequence_ = next_sequence_++;
  object.components_.push_back(std::move(owned));
  // Filed under its exact class only; searches for a base class go through the lists of all
  // derived classes.
  by_type_[&type].push_back(component);
  if (batch_depth_ > 0) {
    batch_components_.push_back(component);
  } else if (object.active_in_hierarchy_) {
    GoLive({component});
  }
  return component;
}

// Batches nest: with two open, the first EndBatch only lowers the depth to 1, and the second
// brings the collected components to life.
void World::BeginBatch() { ++batch_depth_; }

void World::EndBatch() {
  assert(batch_depth_ > 0);
  if (--batch_depth_ > 0) return;
  std::vector<Component*> components;
  // Taken out before any callback runs, since an Awake may open a batch of its own and fill the
  // list afresh.
  components.swap(batch_components_);
  GoLive(components);
}

// Awake runs once in a component's life, when its object is first active, even if the component
// itself is disabled. Each component gets its Awake and OnEnable before the next one's turn.
void World::GoLive(const std::vector<Component*>& components) {
  // Callbacks may destroy, deactivate or add; hold handles, look each one up again.
  std::vector<Handle> handles;
  handles.reserve(components.size());
  for (Component* component : components) handles.push_back(component->handle_);
  for (Handle handle : handles) {
    auto* component = static_cast<Component*>(HandleTable::Resolve(handle));
    if (component == nullptr || !component->owner_->active_in_hierarchy_) continue;
    if (!component->awoken_) {
      component->awoken_ = true;
      component->Awake();
    }
    // All conditions are looked at again, because the Awake just above may have disabled the
    // component, deactivated its object or queued it for destruction.
    if (component->enabled_ && !component->live_enabled_ && component->owner_->active_in_hierarchy_ &&
        !component->destroy_queued_) {
      EnableComponent(*component);
    }
  }
}

// The flag is set and the walks are joined before OnEnable, so an OnEnable that switches the
// component off again finds a complete state to undo.
void World::EnableComponent(Component& component) {
  component.live_enabled_ = true;
  const std::uint32_t callbacks = component.type_->callbacks;
  if (callbacks & kCallbackUpdate) update_.Add(&component);
  if (callbacks & kCallbackFixedUpdate) fixed_update_.Add(&component);
  if (callbacks & kCallbackLateUpdate) late_update_.Add(&component);
  // Start comes once in a life, so enabling a started component again queues nothing;
  // start_queued_ keeps a waiting one from being queued twice.
  if (!component.started_ && !component.start_queued_) {
    component.start_queued_ = true;
    start_queue_.push_back(component.handle_);
  }
  component.OnEnable();
}

// `stop_routines` is true when the object is deactivated or something is destroyed, and false when
// only the component is switched off: its routines then go on.
void World::DisableComponent(Component& component, bool stop_routines) {
  component.live_enabled_ = false;
  const std::uint32_t callbacks = component.type_->callbacks;
  if (callbacks & kCallbackUpdate) update_.Remove(&component);
  if (callbacks & kCallbackFixedUpdate) fixed_update_.Remove(&component);
  if (callbacks & kCallbackLateUpdate) late_update_.Remove(&component);
  component.OnDisable();
  if (stop_routines) scheduler_->Forget(component);
}

// First builds the whole tree of copies, then sorts the pairs of original and copy, and only then
// copies fields, since a reference may point at any part of the tree and needs its copy to exist.
// Callbacks wait for EndBatch and so see finished fields.
GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
  // Nothing in the copy runs a callback before the batch ends, so the kept lists are free.
  copied_objects_.clear();
  copied_components_.clear();
  BeginBatch();
  auto copy_tree = [&](auto& self, const GameObject& source, GameObject* copy_parent) -> GameObject* {
    GameObject* copy = CreateObject(source.name_, copy_parent);
    copy->SetTag(source.tag_);
    copy->layer_ = source.layer_;
    copied_objects_.emplace_back(&source, copy);
    for (const auto& component : source.components_) {
      // CreateObject has already given the copy its transform, so the original's transform is
      // paired with that one and no second is made.
      Component* made = component.get() == source.transform_
                            ? static_cast<Component*>(copy->transform_)
                            : AttachComponent(*copy, component->type_->create(), *component->type_);
      made->enabled_ = component->enabled_;
      copied_components_.emplace_back(component.get(), made);
    }
    // Children first, while active, so they are reached; then the copy's own flag.
    for (const GameObject* child : source.children_) self(self, *child, copy);
    if (!source.active_self_) copy->SetActive(false);
    return copy;
  };
  // A copy going inside its own original is made apart and moved in at the end: made in
  // place, it would join the children the walk is copying.
  bool inside_original = false;
  for (const GameObject* up = parent; up != nullptr; up = up->parent_) inside_original |= up == &original;
  GameObject* root = copy_tree(copy_tree, original, inside_original ? nullptr : parent);
  if (inside_original) SetParent(*root, parent, false);
  // This must be the order CopyOf searches by; otherwise references within the copy would be
  // missed and still point at the originals.
  const auto by_original = [](const auto& a, const auto& b) { return std::less<>{}(a.first, b.first); };
  std::sort(copied_objects_.begin(), copied_objects_.end(), by_original);
  std::sort(copied_components_.begin(), copied_components_.end(), by_original);
  const RefRemap remap{&copied_objects_, &copied_components_};
  // Field offsets count from the component's own class, whose address may differ from that of its
  // Component base; `self` makes the change.
  for (const auto& [source, made] : copied_components_) CopyFields(*source->type_, source->type_->self(const_cast<Component*>(source)), made->type_->self(made), &remap);
  EndBatch();
  return root;
}

void World::SetParent(GameObject& object, GameObject* parent, bool keep_world) {
  // The climb starts at the new parent itself, so making an object its own parent is refused as
  // well.
  for (GameObject* up = parent; up != nullptr; up = up->parent_) {
    if (up == &object) {
      Log::Warning("\"" + object.name_ + "\" cannot become a child of its own descendant");
      return;
    }
  }
  if (object.parent_ == parent) return;
  Transform& transform = object.GetTransform();
  // Read before the links change, since all three depend on the old parents.
  const Vector3 position = transform.Position();
  const Quaternion rotation = transform.Rotation();
  const Vector3 scale = transform.LossyScale();
  Unlink(object);
  object.parent_ = parent;
  transform.parent_ = parent != nullptr ? parent->transform_ : nullptr;
  if (parent != nullptr) {
    parent->children_.push_back(&object);
    // Keeps the rule MarkMirrored relies on to stop early: whatever stands above a marked object
    // is marked too.
    if (object.mirrored_below_) parent->MarkMirrored();
  } else {
    // An object that becomes a root again goes in by its age and not at the end, because
    // EraseInOrder searches this list by sequence.
    roots_.insert(std::upper_bound(roots_.begin(), roots_.end(), &object, BySequence), &object);
  }
  if (keep_world) {
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    const Vector3 parent_scale = parent ? parent->GetTransform().LossyScale() : Vector3::One();
    // Turns the world scale into a local one: 6 under a parent scaled by 2 becomes 3. A parent
    // scale of 0 gives 0 instead of a division by zero.
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    transform.SetLocalScale({divide(scale.x, parent_scale.x), divide(scale.y, parent_scale.y), divide(scale.z, parent_scale.z)});
  }
  // Needed without keep_world too: the local values are then untouched, yet the new parent changes
  // where the object stands.
  transform.NoteMoved(Transform::kMovedParent | Transform::kMovedPlacement | Transform::kMovedScale);
  // The new parent may be active where the old one was not, or the reverse.
  OnActiveChanged(object);
}

void World::Unlink(GameObject& object) {
  if (object.parent_ != nullptr) {
    // Children stand in the order they joined, which need not follow their sequence, so they are
    // searched by a plain scan.
    std::erase(object.parent_->children_, &object);
  } else {
    EraseInOrder(roots_, &object);
  }
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  GameObject* root = object;
  while (root->parent_ != nullptr) root = root->parent_;
  // DestroyScene looks at the flag on roots only, so the topmost parent is marked and its whole
  // tree stays.
  root->persistent_ = true;
}

// --- Activation ----------------------------------------------------------------------

void World::UpdateActiveInHierarchy(GameObject& object, bool parent_active, std::vector<GameObject*>& changed) {
  // A child whose own flag is off stays inactive when its parent is switched on, and so does
  // everything below it; none of them enters `changed`.
  const bool active = parent_active && object.active_self_;
  if (active != object.active_in_hierarchy_) {
    object.active_in_hierarchy_ = active;
    object.transform_->active_in_hierarchy_ = active;
    changed.push_back(&object);
  }
  for (GameObject* child : object.children_) UpdateActiveInHierarchy(*child, active, changed);
}

void World::OnActiveChanged(GameObject& object) {
  std::vector<GameObject*> changed;
  const bool parent_active = object.parent_ == nullptr || object.parent_->active_in_hierarchy_;
  UpdateActiveInHierarchy(object, parent_active, changed);
  // In a batch the flags still change at once; GoLive reads them when the batch ends.
  if (changed.empty() || batch_depth_ > 0) return;
  std::vector<Component*> components;
  for (GameObject* each : changed) {
    for (const auto& component : each->components_) components.push_back(component.get());
  }
  // Looking at the first is enough: the change comes from above, so all objects in the list turned
  // the same way.
  if (changed.front()->active_in_hierarchy_) {
    GoLive(components);
    return;
  }
  std::vector<Handle> handles;
  for (Component* component : components) handles.push_back(component->handle_);
  for (Handle handle : handles) {
    auto* component = static_cast<Component*>(HandleTable::Resolve(handle));
    // An earlier OnDisable in this loop may have destroyed or disabled this component already.
    if (component != nullptr && component->live_enabled_) DisableComponent(*component, true);
  }
}

void World::OnEnabledChanged(Component& component) {
  // On an inactive object only the component's flag changes; GoLive reads it when the object is
  // activated.
  if (!component.owner_->active_in_hierarchy_ || batch_depth_ > 0 || component.destroy_queued_) return;
  if (component.enabled_ && !component.live_enabled_) {
    GoLive({&component});
  } else if (!component.enabled_ && component.live_enabled_) {
    DisableComponent(component, false);
  }
}

// --- Destruction ---------------------------------------------------------------------

void World::Destroy(GameObject* object) {
  // Destroying twice before the queue is processed adds a single entry. Until then the object
  // stays in place and can still be found.
  if (object == nullptr || object->destroy_queued_) return;
  object->destroy_queued_ = true;
  destroy_queue_.push_back(object->handle_);
}

void World::Destroy(Component* component) {
  if (component == nullptr || component->destroy_queued_) return;
  // The code here uses an object's transform_ without testing for null, so the transform has to
  // live as long as its object.
  if (component == component->owner_->transform_) {
    Log::Warning("The transform of \"" + component->owner_->name_ + "\" cannot be destroyed; destroy the object");
    return;
  }
  component->destroy_queued_ = true;
  component_destroy_queue_.push_back(component->handle_);
}

// Repeats until both queues stay empty, as OnDisable and OnDestroy may queue more. An object
// queued along with its parent is already gone when its turn comes, and its handle resolves to
// null.
void World::ProcessDestroyQueue() {
  while (!component_destroy_queue_.empty() || !destroy_queue_.empty()) {
    std::vector<Handle> components;
    components.swap(component_destroy_queue_);
    for (Handle handle : components) {
      if (auto* component = static_cast<Component*>(HandleTable::Resolve(handle))) DestroyComponentNow(*component);
    }
    std::vector<Handle> objects;
    objects.swap(destroy_queue_);
    for (Handle handle : objects) {
      if (auto* object = static_cast<GameObject*>(HandleTable::Resolve(handle))) DestroyNow(*object);
    }
  }
  FinishReleases();
}

// Sets the order of the callbacks in DestroyNow: an object's own components first, then each
// child's tree in turn.
void World::CollectHandles(GameObject& object, std::vector<Handle>& out) const {
  for (const auto& component : object.components_) out.push_back(component->handle_);
  for (GameObject* child : object.children_) CollectHandles(*child, out);
}

// Goes over the whole tree three times: OnDisable for what is live, OnDestroy for what had its
// Awake, then the release. No component of the tree is released before all of these callbacks have
// run.
void World::DestroyNow(GameObject& object) {
  // destroying_ serves as a stack. If this pass holds entries 0 to 4, one started inside a
  // callback pushes from 5 on and shrinks the list back to 5 when its callbacks are done.
  const std::size_t first = destroying_.size();
  CollectHandles(object, destroying_);
  const std::size_t end = destroying_.size();
  // By index: a callback's own destroy pass may grow the stack, and pops what it pushed.
  auto each = [&](auto&& call) {
    for (std::size_t i = first; i < end; ++i) {
      if (auto* component = static_cast<Component*>(HandleTable::Resolve(destroying_[i]))) call(*component);
    }
  };
  each([&](Component& c) {
    // Keeps GoLive and OnEnabledChanged from enabling the component again during the callbacks
    // that follow.
    c.destroy_queued_ = true;
    if (c.live_enabled_) DisableComponent(c, true);
  });
  each([&](Component& c) {
    if (c.awoken_) c.OnDestroy();
  });
  destroying_.resize(first);
  if (HandleTable::Resolve(object.handle_) == nullptr) return;
  // Release depth first: children, then this object. Released objects stay in their
  // lists, inactive, until the destroy pass ends and each list is compacted once.
  auto release = [&](auto& self, GameObject& target) -> void {
    // Set before going down, so that each child finds its parent already marked.
    target.released_ = true;
    target.active_in_hierarchy_ = false;
    target.transform_->active_in_hierarchy_ = false;
    for (GameObject* child : target.children_) self(self, *child);
    for (auto& component : target.components_) {
      Component* c = component.get();
      // Done for components that are not live too, because switching a component off leaves its
      // routines running.
      scheduler_->Forget(*c);
      NoteStale(by_type_[c->type_], c->sequence_);
      HandleTable::Release(c->handle_);
    }
    NoteStale(&by_name_, target.name_, target.sequence_);
    NoteStale(&by_tag_, target.tag_, target.sequence_);
    HandleTable::Release(target.handle_);
    if (target.parent_ == nullptr) {
      NoteStale(nullptr, {}, target.sequence_);
    } else if (!target.parent_->released_) {
      // Only the top object is taken out of its parent's list. Further down the parent is marked
      // released, and erasing there would disturb the loop walking that same list.
      std::erase(target.parent_->children_, &target);
    }
    const std::size_t slot = target.slot_;
    // Handles stop resolving now, but the memory is kept until FinishReleases, because the lists
    // still point at the object and read its sequence.
    released_.push_back(std::move(objects_[slot]));
    // The last object fills the gap and takes over the slot: with ten objects, releasing slot 3
    // moves the one from slot 9 there. An object that is itself last needs no move.
    if (slot + 1 != objects_.size()) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
  };
  release(release, object);
}

// A null index stands for the roots, which have no key. The key views the text of the released
// object, so the note must not outlive it.
void World::NoteStale(Index* index, std::string_view key, std::uint64_t sequence) {
  stale_objects_.push_back({index, key, sequence});
}

// Keeps the address of the list, which must therefore stay where it is until FinishReleases.
void World::NoteStale(std::vector<Component*>& list, std::uint64_t sequence) {
  stale_components_.push_back({&list, sequence});
}

// One pass over each list a destroy pass touched, from its earliest released entry on,
// so unloading a scene is linear in its size however many objects go.
void World::FinishReleases() {
  if (released_.empty()) return;
  auto compact = [](auto& list, std::uint64_t from, auto released) {
    // Entries older than `from` are not touched: in 2, 5, 9, 12 with 9 released, the pass begins
    // at 9 and moves only 12.
    const auto first = std::lower_bound(list.begin(), list.end(), from,
                                        [](const auto* each, std::uint64_t sequence) { return each->Sequence() < sequence; });
    list.erase(std::remove_if(first, list.end(), released), list.end());
  };
  const auto object_released = [](const GameObject* object) { return object->released_; };
  // A small pass (a spawned copy going) compacts each list once per entry, from that
  // entry on, where the tails are short; a large one sorts by list first, so that each is
  // compacted once, and saves the comparisons of names otherwise.
  const bool large = stale_objects_.size() > kSmallDestroyPass;
  if (large) {
    std::sort(stale_objects_.begin(), stale_objects_.end(), [](const StaleObjects& a, const StaleObjects& b) {
      return std::tie(a.index, a.key, a.from) < std::tie(b.index, b.key, b.from);
    });
  }
  for (std::size_t i = 0; i < stale_objects_.size(); ++i) {
    const StaleObjects& stale = stale_objects_[i];
    // After the sort, the first note for a list carries its lowest sequence, so the pass made for
    // it has removed every released entry and the rest can be skipped.
    if (large && i > 0 && stale_objects_[i - 1].index == stale.index && stale_objects_[i - 1].key == stale.key) {
      continue;
    }
    if (stale.index == nullptr) {
      compact(roots_, stale.from, object_released);
      continue;
    }
    const auto it = stale.index->find(stale.key);
    // In a small pass an earlier note may have emptied the list. Of two objects named "Coin" with
    // sequences 4 and 7, a pass from 4 removes both and the key, and the note for 7 finds nothing.
    if (it == stale.index->end()) continue;
    compact(it->second, stale.from, object_released);
    if (it->second.empty()) stale.index->erase(it);
  }
  std::sort(stale_components_.begin(), stale_components_.end(), [](const StaleComponents& a, const StaleComponents& b) {
    return std::tie(a.list, a.from) < std::tie(b.list, b.from);
  });
  for (std::size_t i = 0; i < stale_components_.size(); ++i) {
    const StaleComponents& stale = stale_components_[i];
    if (i > 0 && stale_components_[i - 1].list == stale.list) continue;
    // Components carry no mark of their own here, so the owner's is read, and the owner must still
    // be in memory.
    compact(*stale.list, stale.from, [](const Component* c) { return c->owner_->released_; });
  }
  stale_objects_.clear();
  stale_components_.clear();
  // Frees the objects at the very end, since the steps above read their sequences, names and
  // marks.
  released_.clear();
}

void World::DestroyComponentNow(Component& component) {
  if (component.live_enabled_) DisableComponent(component, true);
  if (component.awoken_) component.OnDestroy();
  if (HandleTable::Resolve(component.handle_) == nullptr) return;
  scheduler_->Forget(component);
  // A single component leaves its list at once, without a note for FinishReleases. This has to
  // precede the erase below, which frees it.
  EraseInOrder(by_type_[component.type_], &component);
  HandleTable::Release(component.handle_);
  auto& list = component.owner_->components_;
  std::erase_if(list, [&](const auto& owned) { return owned.get() == &component; });
}

// Uses the ordinary queue, so whatever was queued earlier goes in the same pass, and the
// destruction is complete on return.
void World::DestroyScene() {
  for (GameObject* root : std::vector<GameObject*>(roots_)) {
    if (!root->persistent_) Destroy(root);
  }
  ProcessDestroyQueue();
}

// --- Finding -------------------------------------------------------------------------

void World::IndexAdd(Index& index, const std::string& key, GameObject* object) {
  auto& list = index[key];
  // Inserted by age: an object with sequence 5 renamed to a name already held by 3 and 9 goes
  // between them, which keeps the binary searches right.
  list.insert(std::upper_bound(list.begin(), list.end(), object, BySequence), object);
}

void World::IndexRemove(Index& index, const std::string& key, GameObject* object) {
  const auto it = index.find(key);
  if (it == index.end()) return;
  EraseInOrder(it->second, object);
  // A key with no objects left is dropped, so names no longer used do not pile up.
  if (it->second.empty()) index.erase(it);
}

GameObject* World::FirstActive(const Index& index, std::string_view key) {
  const auto it = index.find(key);
  if (it == index.end()) return nullptr;
  // Lists run from oldest to newest, so this is the oldest active object. Released ones still in
  // the list are marked inactive and are passed over as well.
  for (GameObject* object : it->second) {
    if (object->active_in_hierarchy_) return object;
  }
  return nullptr;
}

// The object already carries its new name, so the old one is passed in to find the list it is
// still filed under.
void World::OnNameChanged(GameObject& object, const std::string& old_name) {
  IndexRemove(by_name_, old_name, &object);
  IndexAdd(by_name_, object.name_, &object);
}

void World::OnTagChanged(GameObject& object, const std::string& old_tag) {
  IndexRemove(by_tag_, old_tag, &object);
  IndexAdd(by_tag_, object.tag_, &object);
}

// Physics keeps each collider's layer beside its Bullet object.
void World::OnLayerChanged(GameObject& object) { object.GetTransform().NoteMoved(Transform::kMovedLayer); }

GameObject* World::FindByName(std::string_view name) const { return FirstActive(by_name_, name); }

GameObject* World::FindWithTag(std::string_view tag) const { return FirstActive(by_tag_, tag); }

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  const auto it = by_tag_.find(tag);
  if (it == by_tag_.end()) return found;
  for (GameObject* object : it->second) {
    if (object->active_in_hierarchy_) found.push_back(object);
  }
  return found;
}

Component* World::FindObjectOfType(const TypeInfo& type) const {
  Component* best = nullptr;
  for (const TypeInfo* each : TypeRegistry::ComponentsDerivedFrom(&type)) {
    const auto it = by_type_.find(each);
    if (it == by_type_.end()) continue;
    for (Component* component : it->second) {
      // The object must be active, but the component's own enabled flag is not looked at.
      if (!component->owner_->active_in_hierarchy_) continue;
      if (best == nullptr || component->sequence_ < best->sequence_) best = component;
      // Each list is in order of sequence, so its first hit is the oldest of that class; the rest
      // of the list cannot beat it.
      break;
    }
  }
  return best;
}

std::vector<Component*> World::FindObjectsOfType(const TypeInfo& type) const {
  std::vector<Component*> found;
  for (const TypeInfo* each : TypeRegistry::ComponentsDerivedFrom(&type)) {
    const auto it = by_type_.find(each);
    if (it == by_type_.end()) continue;
    for (Component* component : it->second) {
      if (component->owner_->active_in_hierarchy_) found.push_back(component);
    }
  }
  // Each class's list is in order, but the lists were joined one after another, so the result is
  // sorted to run by creation across classes.
  std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->sequence_ < b->sequence_; });
  return found;
}

// "Root/Child/Leaf" is split into "Root" and "Child/Leaf", and the rest is searched below that
// root. Inactive objects are found too, unlike in FindByName.
GameObject* World::FindByPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* root : roots_) {
    // Released roots stay in the list until the destroy pass ends, so they are skipped by their
    // mark.
    if (root->released_ || root->name_ != head) continue;
    if (slash == std::string_view::npos) return root;
    // Several roots may share a name, so a miss below one goes on to the next.
    if (GameObject* found = root->FindDescendant(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace engine
