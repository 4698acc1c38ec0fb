#pragma once
// The platform log: every failure the game survives is written here.
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// printf-style; lines go to stderr and, when set, to the log file.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Messages below this level are dropped (default Info).
void setLogLevel(LogLevel minimum);
// Appends to this file as well as stderr; an empty path closes it. False if it cannot be opened.
bool setLogFile(const std::string& path);
// True once a write to the log file, or its close, failed (a full disk): the
// file is then incomplete, and the log went on on stderr only. One line on
// stderr says so when it happens.
bool logFileFailed();

// Tests watch the log through a sink; it sees every message that passes the level filter.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink);

}  // namespace engine
