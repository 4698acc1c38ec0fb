#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/nodes/Node.h"

namespace engine {

Scheduler& Scheduler::shared() {
  static Scheduler scheduler;
  return scheduler;
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
  for (UpdateEntry& e : updates_) {
    if (e.target == target && !e.removed) {
      if (e.priority == priority) return;
      e.removed = true;  // re-added below at its new priority
      break;
    }
  }
  target->retain();
  auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                             [](int p, const UpdateEntry& e) { return p < e.priority; });
  updates_.insert(at, UpdateEntry{target, priority, paused, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
  for (UpdateEntry& e : updates_)
    if (e.target == target) e.removed = true;
  compact();
}

Scheduler::TimerEntry* Scheduler::findTimer(const Node* target, const std::string& key) {
  for (TimerEntry& t : timers_)
    if (t.target == target && t.key == key && !t.removed) return &t;
  return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                         double interval, unsigned repeat, double delay, bool paused) {
  if (TimerEntry* existing = findTimer(target, key)) {
    existing->interval = interval;
    existing->callback = std::move(callback);
    return;
  }
  target->retain();
  timers_.push_back(TimerEntry{target, key, std::move(callback), interval, 0.0, delay, delay > 0,
                               repeat, 0, paused, false});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
  for (TimerEntry& t : timers_)
    if (t.target == target && t.key == key) t.removed = true;
  compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const TimerEntry& t) {
    return t.target == target && t.key == key && !t.removed;
  });
}

void Scheduler::unscheduleAll(Node* target) {
  for (UpdateEntry& e : updates_)
    if (e.target == target) e.removed = true;
  for (TimerEntry& t : timers_)
    if (t.target == target) t.removed = true;
  compact();
}

void Scheduler::pauseTarget(Node* target) {
  for (UpdateEntry& e : updates_)
    if (e.target == target) e.paused = true;
  for (TimerEntry& t : timers_)
    if (t.target == target) t.paused = true;
}

void Scheduler::resumeTarget(Node* target) {
  for (UpdateEntry& e : updates_)
    if (e.target == target) e.paused = false;
  for (TimerEntry& t : timers_)
    if (t.target == target) t.paused = false;
}

void Scheduler::update(double dt) {
  ++updating_;
  // Entries added during this pass wait for the next frame.
  const size_t updateCount = updates_.size();
  for (size_t i = 0; i < updateCount; ++i) {
    UpdateEntry e = updates_[i];
    if (e.removed || e.paused) continue;
    e.target->update(static_cast<float>(dt));
  }

  const size_t timerCount = timers_.size();
  for (size_t i = 0; i < timerCount; ++i) {
    if (timers_[i].removed || timers_[i].paused) continue;
    timers_[i].elapsed += dt;
    // Fire as often as the elapsed time allows, keeping the remainder so
    // intervals do not drift with the frame rate.
    while (!timers_[i].removed && !timers_[i].paused) {
      TimerEntry& t = timers_[i];
      const double due = t.inDelay ? t.delay : t.interval;
      // Sums of frame times fall a hair short of round numbers; a microsecond
      // is far below a frame and keeps timers on the frame they are due.
      if (t.elapsed + 1e-6 < due) break;
      const double firedAfter = t.interval > 0 || t.inDelay ? due : t.elapsed;
      t.elapsed -= firedAfter;
      t.inDelay = false;
      const bool last = t.repeat != Node::kRepeatForever && t.timesFired >= t.repeat;
      ++t.timesFired;
      if (last) t.removed = true;
      std::function<void(float)> callback = t.callback;  // the entry may move while it runs
      callback(static_cast<float>(firedAfter));
      if (timers_[i].interval <= 0) break;  // every-frame timers fire once per frame
    }
  }
  --updating_;
  compact();
}

void Scheduler::compact() {
  if (updating_ > 0) return;
  // Releasing may destroy a node whose destructor or cleanup unschedules more,
  // so repeat until a pass removes nothing.
  std::vector<Node*> toRelease;
  do {
    toRelease.clear();
    auto updateEnd = std::remove_if(updates_.begin(), updates_.end(), [&](const UpdateEntry& e) {
      if (e.removed) toRelease.push_back(e.target);
      return e.removed;
    });
    updates_.erase(updateEnd, updates_.end());
    auto timerEnd = std::remove_if(timers_.begin(), timers_.end(), [&](const TimerEntry& t) {
      if (t.removed) toRelease.push_back(t.target);
      return t.removed;
    });
    timers_.erase(timerEnd, timers_.end());
    ++updating_;
    for (Node* n : toRelease) n->release();
    --updating_;
  } while (!toRelease.empty());
}

void Scheduler::reset() {
  for (UpdateEntry& e : updates_) e.removed = true;
  for (TimerEntry& t : timers_) t.removed = true;
  compact();
}

}  // namespace engine
