#include "app/PendingSaves.h"

#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/Log.h"

PendingSaves::~PendingSaves() { waitAll(); }

void PendingSaves::start(std::function<void()> save) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++running_;
  }
  // Shared so the save survives a thread that fails to start.
  auto task = std::make_shared<std::function<void()>>(std::move(save));
  try {
    std::thread([this, task]() mutable {
      (*task)();
      task.reset();
      finished();
    }).detach();
  } catch (const std::system_error& error) {
    engine::log("Cannot start a background save (%s); saving now", error.what());
    (*task)();
    finished();
  }
}

void PendingSaves::finished() {
  // Notify while holding the lock: once the waiter can see zero, this thread
  // touches nothing of ours again.
  std::lock_guard<std::mutex> lock(mutex_);
  --running_;
  idle_.notify_all();
}

void PendingSaves::waitAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return running_ == 0; });
}

int PendingSaves::running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}
