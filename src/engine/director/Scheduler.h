#pragma once
// Per-frame updates and interval timers of nodes. Targets are retained while
// they have something scheduled, so a callback may remove its own node from the
// scene without the scheduler touching freed memory.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
 public:
  static Scheduler& shared();

  void scheduleUpdate(Node* target, int priority, bool paused);
  void unscheduleUpdate(Node* target);
  // A timer fires every `interval` seconds (0: every frame) after `delay`, `repeat`
  // more times after the first (Node::kRepeatForever for ever). Rescheduling a
  // key replaces its interval and keeps its phase.
  void schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                double interval, unsigned repeat, double delay, bool paused);
  void unschedule(Node* target, const std::string& key);
  bool isScheduled(const Node* target, const std::string& key) const;
  void unscheduleAll(Node* target);
  // Pausing applies to what the target has scheduled now; a node schedules new
  // work paused while it is not in the running scene.
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // Runs node updates by priority, then timers. (The director advances the
  // actions itself, just before.)
  // Time stays in double so long runs keep the director's phase.
  void update(double dt);

  // Drops everything (tests, shutdown).
  void reset();

 private:
  struct UpdateEntry {
    Node* target;
    int priority;
    bool paused;
    bool removed;
  };
  struct TimerEntry {
    Node* target;
    std::string key;
    std::function<void(float)> callback;
    double interval;
    double elapsed;  // time since the last firing, or since start while in the delay
    double delay;
    bool inDelay;
    unsigned repeat;
    unsigned timesFired;
    bool paused;
    bool removed;
  };
  void compact();
  TimerEntry* findTimer(const Node* target, const std::string& key);

  std::vector<UpdateEntry> updates_;  // sorted by priority, stable
  std::vector<TimerEntry> timers_;
  int updating_ = 0;
};

}  // namespace engine
