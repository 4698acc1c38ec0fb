#pragma once
// Helpers for the engine tests: a scratch folder that removes itself, and a
// capture of the engine log.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace enginetest {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "halcyra-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (char* made = ::mkdtemp(buffer.data())) path_ = made;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }

  // Writes `bytes` to path()/relative, making folders on the way; returns the full path.
  std::string write(const std::string& relative, const std::string& bytes) const {
    const std::string full = file(relative);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return full;
  }

 private:
  std::string path_;
};

// Runs `read`, which opens the FIFO `fifo`, on a thread of its own. True when
// it returns within `seconds` without a writer; otherwise the FIFO is opened
// for writing so the stuck open returns, and the answer is false.
inline bool returnsWithoutAWriter(const std::string& fifo, const std::function<void()>& read, int seconds = 5) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  std::thread reader([&] {
    read();
    done.set_value();
  });
  const bool returned = finished.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
  if (!returned) {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd >= 0) ::close(fd);
  }
  reader.join();
  return returned;
}

// Collects every log message while it lives, from any thread.
class LogCapture {
 public:
  LogCapture() {
    engine::setLogSink([this](engine::LogLevel level, const std::string& message) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(message);
      levels_.push_back(level);
    });
  }
  ~LogCapture() { engine::setLogSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  size_t countContaining(const std::string& fragment) const {
    return countContaining(fragment, engine::LogLevel::Debug);
  }
  // Only the messages logged at `atLeast` or above, e.g. failures at Warning.
  size_t countContaining(const std::string& fragment, engine::LogLevel atLeast) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (size_t i = 0; i < lines_.size(); ++i)
      if (levels_[i] >= atLeast && lines_[i].find(fragment) != std::string::npos) ++n;
    return n;
  }
  // Every message, one a line, for a failure's explanation.
  std::string text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
    levels_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<engine::LogLevel> levels_;
};

}  // namespace enginetest
