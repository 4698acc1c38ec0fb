/*
 * Settles on one data directory and hands it out. The choice sits in a single state behind a
 * mutex: an explicit set replaces it whenever called, while a read before any set fixes the
 * default. Either way the directory is created at that moment, and a failure to create it is
 * logged while the path stays chosen.
 */
#include "platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"

namespace {

struct DirectoryState {
  std::mutex mutex;
  std::string directory;
  bool chosen = false;
};

DirectoryState& state() {
  // Built on first use, which C++ guards against threads racing here.
  static DirectoryState s;
  return s;
}

void createWhenMissing(const std::string& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error && !std::filesystem::is_directory(directory)) {
    engine::logAt(engine::LogLevel::Warning, "Cannot create the data directory %s: %s", directory.c_str(),
                error.message().c_str());
  }
}

std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // With HOME unset or empty, the user's password entry decides, and failing that the current
  // directory.
  if (const passwd* entry = getpwuid(getuid())) {
    if (entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
  }
  return ".";
}

}  // namespace

std::string defaultDataDirectory() {
  // Relative values of XDG_DATA_HOME are invalid and ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/halcyra";
  return homeDirectory() + "/.local/share/halcyra";
}

void setDataDirectory(const std::string& directory) {
  DirectoryState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.directory = directory.empty() ? defaultDataDirectory() : directory;
  s.chosen = true;
  createWhenMissing(s.directory);
}

std::string dataDirectory() {
  DirectoryState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.chosen) {
    s.directory = defaultDataDirectory();
    s.chosen = true;
    createWhenMissing(s.directory);
  }
  // The copy is made while the lock is held, so a later set cannot change it.
  return s.directory;
}
