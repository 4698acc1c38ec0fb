#include "app/PendingSaves.h"

#include <system_error>
#include <utility>

#include "engine/core/Log.h"

PendingSaves::~PendingSaves() {
  waitAll();
  {
    // Setting the flag under the mutex keeps the worker from missing the wake-up between its check
    // and its sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void PendingSaves::start(std::function<void()> save) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A browser page without cross-origin isolation has no threads: the save
  // runs now, on the caller's thread, and is done when this returns.
  save();
  return;
#else
  std::unique_lock<std::mutex> lock(mutex_);
  if (!worker_.joinable()) {
    try {
      worker_ = std::thread([this] { work(); });
    } catch (const std::system_error& error) {
      lock.unlock();
      engine::logAt(engine::LogLevel::Warning, "Cannot start the background saver (%s); saving now",
                    error.what());
      save();
      return;
    }
  }
  queue_.push_back(std::move(save));
  ++running_;
  wake_.notify_one();
#endif
}

void PendingSaves::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing is left
    std::function<void()> save = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    save();
    save = nullptr;  // whatever the save captured goes before it counts as done
    lock.lock();
    // A save counts until it has run: with two queued, this goes 2, 1, 0 and wakes waiters only at
    // 0.
    if (--running_ == 0) idle_.notify_all();
  }
}

void PendingSaves::waitAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return running_ == 0; });
}

int PendingSaves::running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}
