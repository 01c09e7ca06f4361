#pragma once
// The enabled components of one per-frame callback, in creation order. Removal leaves a
// hole (so nothing shifts under a walker, and unloading a scene does not shift the list
// once for every component); additions during a walk wait until it ends. Compacted once a
// walk is over, or when holes make up half the list, so a steady frame allocates nothing.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class CallbackList {
 public:
  void Add(Component* component) {
    if (walking_) {
      pending_.push_back(component);
    } else {
      Insert(component);
    }
  }

  void Remove(Component* component) {
    const auto it = Locate(component->Sequence());
    if (it != items_.end() && it->component == component) {
      it->component = nullptr;
      ++holes_;
      if (!walking_ && holes_ * 2 >= items_.size()) Compact();
      return;
    }
    std::erase(pending_, component);
  }

  template <class F>
  void ForEach(F&& call) {
    walking_ = true;
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (Component* component = items_[i].component) call(component);
    }
    walking_ = false;
    if (holes_ > 0) Compact();
    if (!pending_.empty()) {
      for (Component* component : pending_) Insert(component);
      pending_.clear();
    }
  }

  std::size_t Size() const { return items_.size() - holes_ + pending_.size(); }

 private:
  struct Entry {
    std::uint64_t sequence;
    Component* component;
  };

  std::vector<Entry>::iterator Locate(std::uint64_t sequence) {
    return std::lower_bound(items_.begin(), items_.end(), sequence,
                            [](const Entry& e, std::uint64_t s) { return e.sequence < s; });
  }

  void Insert(Component* component) {
    const std::uint64_t sequence = component->Sequence();
    if (items_.empty() || items_.back().sequence < sequence) {
      items_.push_back({sequence, component});
    } else {
      items_.insert(Locate(sequence), {sequence, component});
    }
  }

  void Compact() {
    std::erase_if(items_, [](const Entry& e) { return e.component == nullptr; });
    holes_ = 0;
  }

  std::vector<Entry> items_;
  std::vector<Component*> pending_;
  std::size_t holes_ = 0;
  bool walking_ = false;
};

}  // namespace engine
