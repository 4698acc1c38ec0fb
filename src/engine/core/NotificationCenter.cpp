/*
 * Keeps one flat list of observers and calls the matching ones in the order they were added. A
 * post on the engine's thread goes straight to deliver; a post from another thread leaves its name
 * in queued_ until deliverQueued runs. The mutex covers only the queue and the thread id, so
 * observers must be added and removed on the engine's thread.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared() {
  static NotificationCenter centre;
  return centre;
}

NotificationCenter::NotificationCenter() : engineThread_(std::this_thread::get_id()) {}

void NotificationCenter::setEngineThread(std::thread::id id) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  engineThread_ = id;
}

bool NotificationCenter::onEngineThread() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return std::this_thread::get_id() == engineThread_;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler) {
  observers_.push_back({owner, name, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
  for (Observer& o : observers_)
    if (o.owner == owner && o.name == name) o.removed = true;
  purgeRemoved();
}

void NotificationCenter::removeAllObservers(const void* owner) {
  for (Observer& o : observers_)
    if (o.owner == owner) o.removed = true;
  purgeRemoved();
}

void NotificationCenter::purgeRemoved() {
  // While a post is being delivered, entries only get marked; the walk must not shift.
  if (delivering_ > 0) return;
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [](const Observer& o) { return o.removed; }),
                   observers_.end());
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  if (!onEngineThread()) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Only the name is kept: no reference is held on the object, which could be gone by delivery.
    queued_.push_back(name);
    return;
  }
  deliver(name, object);
}

void NotificationCenter::deliver(const std::string& name, Ref* object) {
  // A handler may add or remove observers (a screen replacing itself), so walk
  // by index over the entries that existed when the post began.
  ++delivering_;
  const size_t count = observers_.size();
  for (size_t i = 0; i < count && i < observers_.size(); ++i) {
    if (observers_[i].removed || observers_[i].name != name) continue;
    // Called through a copy, since a handler that adds an observer can make the vector reallocate
    // and destroy the function while it runs.
    Handler handler = observers_[i].handler;
    handler(object);
  }
  --delivering_;
  purgeRemoved();
}

void NotificationCenter::deliverQueued() {
  std::vector<std::string> batch;
  {
    // The lock is held just for the swap. Handlers may then post or ask onEngineThread without
    // deadlock, and names queued meanwhile wait for the next call.
    std::lock_guard<std::mutex> lock(queueMutex_);
    batch.swap(queued_);
  }
  for (const std::string& name : batch) deliver(name, nullptr);
}

size_t NotificationCenter::queuedCount() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return queued_.size();
}

}  // namespace engine
