/*
 * Turns resource names into paths and moves whole files between disk and strings. One mutex guards
 * the root and the search paths, and the getters return copies made under it, so callers hold no
 * reference into shared state. Reading and writing work on plain descriptors and do not take the
 * lock. Failures come back as false with a reason, which the shorter readFile turns into a log
 * line.
 */
#include "engine/files/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/files/PosixRead.h"

namespace engine {
namespace {

std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool isRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

FileUtils& FileUtils::shared() {
  static FileUtils instance;
  return instance;
}

void FileUtils::setResourceRoot(const std::string& dir) {
  std::lock_guard<std::mutex> lock(mutex_);
  root_ = dir;
}

std::string FileUtils::resourceRoot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return root_;
}

void FileUtils::addSearchPath(const std::string& dir) {
  std::lock_guard<std::mutex> lock(mutex_);
  searchPaths_.push_back(dir);
}

void FileUtils::clearSearchPaths() {
  std::lock_guard<std::mutex> lock(mutex_);
  searchPaths_.clear();
}

std::vector<std::string> FileUtils::searchPaths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return searchPaths_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (!name.empty() && name.front() == '/') return name;
  std::string root;
  std::vector<std::string> paths;
  {
    // Copied so that the file checks below run without the lock; a slow disk then holds up no
    // other caller.
    std::lock_guard<std::mutex> lock(mutex_);
    root = root_;
    paths = searchPaths_;
  }
  for (const std::string& dir : paths) {
    std::string candidate = joinPath(dir, name);
    if (isRegularFile(candidate)) return candidate;
  }
  return joinPath(root, name);
}

bool FileUtils::isFileExist(const std::string& path) const { return isRegularFile(path); }

bool FileUtils::readFile(const std::string& fullPath, std::string& out) const {
  std::string error;
  if (readFile(fullPath, out, error)) return true;
  logAt(LogLevel::Warning, "file: cannot read '%s': %s", fullPath.c_str(), error.c_str());
  return false;
}

bool FileUtils::readFile(const std::string& fullPath, std::string& out, std::string& error,
                         size_t maxBytes) const {
  out.clear();
  size_t size = 0;
  const int fd = openRegularFile(fullPath, size, error);
  if (fd < 0) return false;
  auto tooLarge = [&](unsigned long long bytes) {
    error =
        "too large to read (" + std::to_string(bytes) + " bytes; at most " + std::to_string(maxBytes) + ")";
    return false;
  };
  if (size > maxBytes) {
    ::close(fd);
    return tooLarge(size);
  }
  std::string data;
  // The size is only a hint: reading goes on to the end in case the file grew.
  data.reserve(size);
  int failure = 0;
  const ReadEnd end = readToEnd(fd, maxBytes, data, failure);
  ::close(fd);
  if (end == ReadEnd::TooLong) return tooLarge(data.size());
  if (end == ReadEnd::Failed) {
    error = std::strerror(failure);
    return false;
  }
  // The caller's string gets the bytes only here, so a read that fails halfway leaves it empty,
  // not partly filled.
  out.swap(data);
  return true;
}

bool FileUtils::writeFile(const std::string& fullPath, const std::string& bytes, std::string& error) {
  const int fd = ::open(fullPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info;
  // Asked while the descriptor is open, so that a failed write to a device or pipe does not unlink
  // its name below.
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  size_t written = 0;
  int failure = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    // A signal stopped the call before it wrote anything, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno; counting it as a full disk ends a loop that might
      // otherwise spin.
      failure = n < 0 ? errno : ENOSPC;
      break;
    }
    written += static_cast<size_t>(n);
  }
  // The first failure is the one reported: a close error counts only when every write went
  // through.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0) return true;
  error = std::strerror(failure);
  if (regular) ::unlink(fullPath.c_str());
  return false;
}

}  // namespace engine
