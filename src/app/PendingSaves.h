#pragma once
// Background saves that must finish before the store they write to goes away.
// A level result is written off the rendering thread so the screen change is
// not held up. Saves run one after another on a single worker, in the order
// they were started, so two completions of one level can never interleave and
// the later one always lands last. The owner waits for the queue to drain
// before it closes the database; a save still running at exit would otherwise
// be lost or write to a closed connection.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class PendingSaves {
 public:
  PendingSaves() = default;
  PendingSaves(const PendingSaves&) = delete;
  PendingSaves& operator=(const PendingSaves&) = delete;
  // Waits for every save queued so far, then stops the worker.
  ~PendingSaves();

  // Queues `save` for the worker, started on first use. If no thread can be
  // started the save runs at once on the caller's thread, so the result is
  // never dropped.
  // Where there are no threads at all (a browser build without them) every
  // save runs at once on the caller's thread.
  void start(std::function<void()> save);

  // Blocks until every save queued so far has finished.
  void waitAll();

  // Saves queued or running.
  int running() const;

 private:
  void work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a save was queued, or stop
  std::condition_variable idle_;  // waiters: the queue drained
  std::deque<std::function<void()>> queue_;
  int running_ = 0;  // queued plus the one in hand
  bool stopping_ = false;
  std::thread worker_;
};
