#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionMemory.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/actions/SmallActionVector.h"
#include "engine/core/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

// One per node that has actions. While an update runs, removals only mark
// slots and additions wait for the next frame; compact() settles both once the
// update is over, so a call-back may stop anything or remove any node.
struct ActionManager::Entry {
  struct Slot {
    Action* action;  // retained
    bool removed;    // stopped during an update; released by compact()
    bool fresh;      // added during an update; first stepped by the next one
  };
  Node* target;  // retained
  SmallActionVector<Slot, 2> slots;  // nearly always one or two: kept inside the entry
  bool paused;
  bool dirty;  // holds removed or fresh slots

  // A nested class may reach the manager's lists; the header stays as it is.
  static void removeSlot(ActionManager& manager, Entry* entry, size_t index);
  static void erase(ActionManager& manager, Entry* entry);
  static void prefetchAhead(const std::vector<Entry*>& entries, size_t i);

  // Entries are walked every frame, next to the actions they hold.
  static void* operator new(std::size_t size) { return allocateActionMemory(size); }
  static void operator delete(void* memory, std::size_t size) { freeActionMemory(memory, size); }
};

// Each entry's step is a chain of dependent reads (entry, action, its
// children, the node), all from different places. Asking for the next
// entries' first links while this one runs lets those misses overlap instead
// of queueing one behind another; a hint changes no state.
void ActionManager::Entry::prefetchAhead(const std::vector<Entry*>& entries, size_t i) {
  if (i + 3 < entries.size()) prefetchAction(entries[i + 3]);
  if (i + 2 < entries.size()) {
    const Entry* next = entries[i + 2];
    if (!next->slots.empty()) prefetchAction(next->slots[0].action);
  }
  if (i + 1 < entries.size()) {
    const Entry* next = entries[i + 1];
    if (!next->slots.empty()) {
      const Action* action = next->slots[0].action;
      prefetchAction(action->getOriginalTarget());
      if (const Action* lead = action->getLeadChild()) prefetchAction(lead);
    }
  }
}

ActionManager& ActionManager::shared() {
  static ActionManager manager;
  return manager;
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    logAt(LogLevel::Warning, "ActionManager: addAction without %s", action ? "a target" : "an action");
    return;
  }
  // Still bound to a target: it runs somewhere (here or inside a composite) and
  // one instance cannot keep two clocks.
  if (action->getTarget()) {
    logAt(LogLevel::Warning, "ActionManager: the action is already running; run a clone() instead");
    return;
  }
  Entry* entry = find(target);
  if (!entry) {
    target->retain();
    entry = new Entry{target, {}, paused, false};
    entries_.push_back(entry);
    byTarget_[target] = entry;
  }
  const bool fresh = updating_ > 0;
  action->retain();
  entry->slots.push_back({action, false, fresh});
  if (fresh) entry->dirty = dirty_ = true;
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Entry* entry = find(action->getOriginalTarget());
  if (!entry) return;
  for (size_t i = 0; i < entry->slots.size(); ++i) {
    const Entry::Slot& slot = entry->slots[i];
    if (slot.action == action && !slot.removed) {
      Entry::removeSlot(*this, entry, i);
      return;
    }
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Entry* entry = find(target);
  if (!entry) return;
  for (size_t i = 0; i < entry->slots.size(); ++i) {
    const Entry::Slot& slot = entry->slots[i];
    if (!slot.removed && slot.action->getTag() == tag) {
      Entry::removeSlot(*this, entry, i);
      return;
    }
  }
}

void ActionManager::Entry::removeSlot(ActionManager& manager, Entry* entry, size_t index) {
  Action* action = entry->slots[index].action;
  if (manager.updating_ > 0) {
    entry->slots[index].removed = true;
    entry->dirty = manager.dirty_ = true;
    action->stop();
    return;
  }
  // Settle the bookkeeping first: stop() and release() may reach back in here.
  entry->slots.erase(index);
  Node* emptiedTarget = nullptr;
  if (entry->slots.empty()) {
    emptiedTarget = entry->target;
    erase(manager, entry);
  }
  action->stop();
  action->release();
  if (emptiedTarget) emptiedTarget->release();
}

void ActionManager::Entry::erase(ActionManager& manager, Entry* entry) {
  manager.byTarget_.erase(entry->target);
  std::vector<Entry*>& entries = manager.entries_;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == entry) {
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  delete entry;
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Entry* entry = find(target);
  if (!entry) return;
  if (updating_ > 0) {
    std::vector<Action*> stopping;
    for (Entry::Slot& slot : entry->slots) {
      if (slot.removed) continue;
      slot.removed = true;
      stopping.push_back(slot.action);
    }
    entry->dirty = dirty_ = true;
    for (Action* action : stopping) action->stop();
    return;
  }
  SmallActionVector<Entry::Slot, 2> slots;
  slots.takeFrom(entry->slots);
  Entry::erase(*this, entry);
  for (const Entry::Slot& slot : slots) slot.action->stop();
  for (const Entry::Slot& slot : slots) slot.action->release();
  target->release();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  const Entry* entry = find(target);
  if (!entry) return nullptr;
  for (const Entry::Slot& slot : entry->slots)
    if (!slot.removed && slot.action->getTag() == tag) return slot.action;
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
  const Entry* entry = find(target);
  if (!entry) return 0;
  size_t count = 0;
  for (const Entry::Slot& slot : entry->slots)
    if (!slot.removed) ++count;
  return count;
}

size_t ActionManager::totalRunningActions() const {
  size_t count = 0;
  for (const Entry* entry : entries_)
    for (const Entry::Slot& slot : entry->slots)
      if (!slot.removed) ++count;
  return count;
}

void ActionManager::pauseTarget(Node* target) {
  if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Entry* entry = find(target)) entry->paused = false;
}

void ActionManager::update(double dt) {
  ++updating_;
  // Indices, not iterators: call-backs may add entries and slots meanwhile.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry::prefetchAhead(entries_, i);
    Entry* entry = entries_[i];
    for (size_t j = 0; j < entry->slots.size() && !entry->paused; ++j) {
      const Entry::Slot& slot = entry->slots[j];
      if (slot.removed || slot.fresh) continue;
      Action* action = slot.action;
      // Its lead child was asked for one entry ago; now the grandchild.
      if (const Action* lead = action->getLeadChild()) {
        if (const Action* next = lead->getLeadChild()) prefetchAction(next);
      }
      action->step(dt);
      Entry::Slot& after = entry->slots[j];  // the slots may have moved
      if (!after.removed && (action->isFiniteTime() ? static_cast<FiniteTimeAction*>(action)->finished()
                                                     : action->isDone())) {
        after.removed = true;
        entry->dirty = dirty_ = true;
        action->stop();
      }
    }
  }
  --updating_;
  if (updating_ == 0 && dirty_) compact();
}

void ActionManager::compact() {
  dirty_ = false;
  // Taken out while in use: a release below may reach back in here.
  std::vector<Ref*> releasing;
  releasing.swap(releasing_);
  size_t kept = 0;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry* entry = entries_[i];
    if (!entry->dirty) {
      // Clean entries are never empty: the last slot of an entry goes through a mark.
      entries_[kept++] = entry;
      continue;
    }
    entry->dirty = false;
    size_t live = 0;
    for (const Entry::Slot& slot : entry->slots) {
      if (slot.removed) {
        releasing.push_back(slot.action);
      } else {
        entry->slots[live] = slot;
        entry->slots[live].fresh = false;
        ++live;
      }
    }
    entry->slots.truncate(live);
    if (entry->slots.empty()) {
      releasing.push_back(entry->target);
      byTarget_.erase(entry->target);
      delete entry;
    } else {
      entries_[kept++] = entry;
    }
  }
  entries_.resize(kept);
  // Last, with the lists consistent: a release may destroy a node or an action
  // whose destructor reaches back in here. Actions go before their targets.
  for (Ref* object : releasing) object->release();
  releasing.clear();
  if (releasing.capacity() > releasing_.capacity()) releasing.swap(releasing_);
}

void ActionManager::reset() {
  if (updating_ > 0) {
    // Somebody's step is on the stack; stop everything now, free it afterwards.
    for (size_t i = 0; i < entries_.size(); ++i) removeAllActionsFromTarget(entries_[i]->target);
    return;
  }
  std::vector<Entry*> entries;
  entries.swap(entries_);
  byTarget_.clear();
  for (Entry* entry : entries)
    for (const Entry::Slot& slot : entry->slots) slot.action->stop();
  for (Entry* entry : entries)
    for (const Entry::Slot& slot : entry->slots) slot.action->release();
  for (Entry* entry : entries) {
    entry->target->release();
    delete entry;
  }
}

}  // namespace engine
