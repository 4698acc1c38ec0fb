#include "app/StringFormat.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace {
// vsnprintf only reports an error for text it can never produce (a bad wide
// character, a result beyond INT_MAX); growing past this stops the retries.
constexpr int kLargestBuffer = 1 << 20;
}  // namespace

std::string vstring_format(const char* format, va_list args) {
  int size = 100;
  std::string text;
  for (;;) {
    text.resize(static_cast<size_t>(size));
    va_list attempt;
    va_copy(attempt, args);
    const int length = std::vsnprintf(&text[0], text.size(), format, attempt);
    va_end(attempt);
    if (length >= 0 && length < size) {
      text.resize(static_cast<size_t>(length));
      return text;
    }
    if (length >= 0) {
      size = length + 1;
    } else if (size < kLargestBuffer) {
      size *= 2;
    } else {
      engine::logAt(engine::LogLevel::Warning, "Cannot format text '%s'", format);
      return std::string();
    }
  }
}

std::string string_format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = vstring_format(format, args);
  va_end(args);
  return text;
}
