/*
 * Formats messages and passes those at or above the minimum level to stderr, the optional file and
 * the optional sink. All of them go through write(), and one mutex guards the shared settings and
 * the output, so lines from different threads do not mix.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;  // the store logs from its background save thread too
  LogLevel minimum = LogLevel::Info;
  FILE* file = nullptr;
  LogSink sink;
};

LogState& state() {
  // Built on first use, so logging works even while other static objects are being constructed.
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
  va_list copy;
  // The measuring pass uses up its argument list, so it gets a copy and the second pass reads the
  // original.
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length < 0) return;
  std::vector<char> text(static_cast<size_t>(length) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  std::string message(text.data(), static_cast<size_t>(length));

  // Formatting is finished by now, so the lock covers only the level check and the output.
  std::lock_guard<std::mutex> lock(s.mutex);
  if (level < s.minimum) return;
  std::fprintf(stderr, "halcyra [%s] %s\n", levelName(level), message.c_str());
  if (s.file) {
    std::fprintf(s.file, "[%s] %s\n", levelName(level), message.c_str());
    std::fflush(s.file);
  }
  // Runs with the mutex held: a sink must not log or change the log settings, or it would block on
  // its own lock.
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
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  // The previous file is already closed, so after a failed open messages go on to stderr and the
  // sink only.
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().sink = std::move(sink);
}

}  // namespace engine
