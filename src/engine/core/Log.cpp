/*
 * Formats each message once and hands it to stderr, the optional log file and the optional sink,
 * in that order. Both logging functions go through write, and one mutex guards the level, file and
 * sink that the setters change. A failing log file is closed and dropped, while stderr and the
 * sink carry on.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;  // the store logs from its background save thread too
  LogLevel minimum = LogLevel::Info;
  FILE* file = nullptr;
  bool fileFailed = false;  // a write or the close of the log file failed
  LogSink sink;
};

// Built on first use, so a message logged during another file's static initialisation still finds
// a constructed mutex.
LogState& state() {
  static LogState s;
  return s;
}

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void write(LogLevel level, const char* format, va_list args) {
  LogState& s = state();
  // The first vsnprintf only measures and uses up its argument list, so it gets a copy and the
  // real pass keeps args.
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) return;
  std::vector<char> text(static_cast<size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  std::string message(text.data(), static_cast<size_t>(length));

  // Formatting is done before the lock is taken, so threads wait only for the output itself.
  std::lock_guard<std::mutex> lock(s.mutex);
  if (level < s.minimum) return;
  std::fprintf(stderr, "halcyra [%s] %s\n", levelName(level), message.c_str());
  if (s.file) {
    const bool written = std::fprintf(s.file, "[%s] %s\n", levelName(level), message.c_str()) >= 0;
    // The flush after each line puts it in the system's hands at once and makes a full disk show
    // up here rather than at close.
    if (std::fflush(s.file) != 0 || !written) {
      std::fprintf(stderr, "halcyra [error] the log file cannot be written (%s); the log goes on here only\n",
                   std::strerror(errno));
      std::fclose(s.file);
      s.file = nullptr;
      s.fileFailed = true;
    }
  }
  // Runs with the mutex held, so a sink must not log or call the setters itself.
  if (s.sink) s.sink(level, message);
}

}  // namespace

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write(LogLevel::Info, format, args);
  va_end(args);
}

void logAt(LogLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  write(level, format, args);
  va_end(args);
}

void setLogLevel(LogLevel minimum) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().minimum = minimum;
}

bool setLogFile(const std::string& path) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) {
    if (std::fclose(s.file) != 0) {
      std::fprintf(stderr, "halcyra [error] the log file cannot be written (%s)\n", std::strerror(errno));
      s.fileFailed = true;
    }
    s.file = nullptr;
  }
  if (path.empty()) return true;
  // Cleared only when a new path is given, so a failure met while closing can still be read
  // through logFileFailed afterwards.
  s.fileFailed = false;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

bool logFileFailed() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().fileFailed;
}

void setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().sink = std::move(sink);
}

}  // namespace engine
