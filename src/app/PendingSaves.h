#pragma once
// Background saves that must finish before the store they write to goes away.
// A level result is written on its own thread so the screen change is not held
// up; the owner waits for every such thread before it closes the database,
// otherwise a save still running at exit would be lost or write to a closed
// connection.
#include <condition_variable>
#include <functional>
#include <mutex>

class PendingSaves {
 public:
  PendingSaves() = default;
  PendingSaves(const PendingSaves&) = delete;
  PendingSaves& operator=(const PendingSaves&) = delete;
  // Waits for every save still running.
  ~PendingSaves();

  // Runs `save` on a new thread of its own. If no thread can be started the
  // save runs at once on the caller's thread, so the result is never dropped.
  void start(std::function<void()> save);

  // Blocks until every save started so far has finished.
  void waitAll();

  int running() const;

 private:
  void finished();

  mutable std::mutex mutex_;
  std::condition_variable idle_;
  int running_ = 0;
};
