#pragma once
// The nodes one action drives, each beside its own state: what a portal's
// ring pulse, a field's rhythm, a level's spark trail and its path pulse
// keep. The list holds every listed node. One added while the list is being
// walked joins it after the walk, so the walk's references stay good; a walk
// may let nodes go or end early.
//
// `kNode` names the item's member that points at its node, e.g.
// `HeldNodes<Spark, &Spark::node>`.
#include <cstddef>
#include <vector>

#include "engine/actions/ActionMemory.h"

namespace engine {

// What a walk's visit says of the item it was given.
enum class WalkOn {
  Keep,  // and go on to the next
  Drop,  // let its node go and go on
  Stop,  // keep it and the rest, and end the walk (the driving action was stopped)
};

template <typename Item, auto kNode>
class HeldNodes {
 public:
  HeldNodes() = default;
  HeldNodes(const HeldNodes&) = delete;
  HeldNodes& operator=(const HeldNodes&) = delete;
  ~HeldNodes() {
    for (const Item& item : items_) (item.*kNode)->release();
    for (const Item& item : joining_) (item.*kNode)->release();
  }

  // Holds the item's node, which must not be null, and lists the item. The
  // reference stays good until the next add or walk.
  Item& add(const Item& item) {
    (item.*kNode)->retain();
    return (walking_ ? joining_ : items_).emplace_back(item);
  }

  size_t size() const { return items_.size() + joining_.size(); }

  // Every listed item in order, those waiting for the walk to end last.
  template <typename Visit>
  void forEach(Visit visit) const {
    for (const Item& item : items_) visit(item);
    for (const Item& item : joining_) visit(item);
  }

  // Visits the items in order. With kPrefetchLines, that many cache lines
  // of the node two items ahead are asked for while one is visited: the
  // nodes are spread over the heap.
  template <int kPrefetchLines = 0, typename Visit>
  void walk(Visit visit) {
    walking_ = true;
    const size_t count = items_.size();
    size_t kept = 0, i = 0;
    for (; i < count; ++i) {
      if constexpr (kPrefetchLines > 0) {
        if (i + 2 < count) {
          const char* ahead = reinterpret_cast<const char*>(items_[i + 2].*kNode);
          for (int line = 0; line < kPrefetchLines; ++line) prefetchAction(ahead + 64 * line);
        }
      }
      const WalkOn next = visit(items_[i]);
      if (next == WalkOn::Drop) {
        (items_[i].*kNode)->release();
        continue;
      }
      if (kept != i) items_[kept] = items_[i];
      ++kept;
      if (next == WalkOn::Stop) {
        ++i;
        break;
      }
    }
    for (; i < count; ++i, ++kept)
      if (kept != i) items_[kept] = items_[i];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
    walking_ = false;
    if (joining_.empty()) return;
    items_.insert(items_.end(), joining_.begin(), joining_.end());
    joining_.clear();
  }

 private:
  std::vector<Item> items_;
  std::vector<Item> joining_;  // added during a walk
  bool walking_ = false;
};

}  // namespace engine
