#pragma once
// The fixed list of children of a composite (sequence, spawn). Short lists -
// nearly all of them - sit inside the composite itself, so stepping a child
// reads the composite and the child, not a separate array in between.
#include <cstddef>
#include <vector>

#include "engine/actions/ActionMemory.h"

namespace engine {

class FiniteTimeAction;

class ActionList {
 public:
  static constexpr std::size_t kInline = 4;

  explicit ActionList(const std::vector<FiniteTimeAction*>& actions) : size_(actions.size()) {
    if (size_ <= kInline) {
      for (std::size_t i = 0; i < size_; ++i) inline_[i] = actions[i];
      items_ = inline_;
    } else {
      more_.assign(actions.begin(), actions.end());
      items_ = more_.data();
    }
  }
  ActionList(const ActionList&) = delete;
  ActionList& operator=(const ActionList&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  FiniteTimeAction* operator[](std::size_t i) const { return items_[i]; }
  FiniteTimeAction* const* begin() const { return items_; }
  FiniteTimeAction* const* end() const { return items_ + size_; }

 private:
  FiniteTimeAction** items_;
  std::size_t size_;
  FiniteTimeAction* inline_[kInline] = {};
  ActionVector<FiniteTimeAction*> more_;  // only for longer lists
};

}  // namespace engine
