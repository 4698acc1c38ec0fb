#pragma once
// Observers by name. Posts made on the engine's thread are delivered at once;
// posts from any other thread (a platform dialog's answer) are queued and
// delivered on the engine's thread at the start of the next frame.
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
 public:
  using Handler = std::function<void(Ref* object)>;

  static NotificationCenter& shared();

  // `owner` identifies the observer for removal; one owner may watch many names.
  void addObserver(const void* owner, const std::string& name, Handler handler);
  void removeObserver(const void* owner, const std::string& name);
  void removeAllObservers(const void* owner);

  // Safe from any thread. `object` is only passed along on the engine's thread;
  // a post from another thread always carries null.
  void postNotification(const std::string& name, Ref* object = nullptr);

  // Called by the director once per frame on the engine's thread.
  void deliverQueued();
  // The thread that counts as the engine's; by default the one that first
  // used the centre. The host calls this before its loop starts.
  void setEngineThread(std::thread::id id);
  bool onEngineThread() const;
  size_t queuedCount() const;

 private:
  NotificationCenter();
  void deliver(const std::string& name, Ref* object);
  void purgeRemoved();

  struct Observer {
    const void* owner;
    std::string name;
    Handler handler;
    bool removed = false;
  };
  std::vector<Observer> observers_;
  mutable std::mutex queueMutex_;
  std::vector<std::string> queued_;
  std::thread::id engineThread_;
  int delivering_ = 0;
};

}  // namespace engine
