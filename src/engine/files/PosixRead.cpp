/*
 * Opens and drains files in two steps: the first hands the caller a checked descriptor to own and
 * close, the second appends its bytes to a string and leaves it open.
 */
#include "engine/files/PosixRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

int openRegularFile(const std::string& path, size_t& size, std::string& error) {
  size = 0;
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before fstat could
  // reject it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    // Taken before close, which may overwrite errno.
    error = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? "is a directory" : "not a regular file";
    ::close(fd);
    return -1;
  }
  size = static_cast<size_t>(info.st_size);
  return fd;
}

ReadEnd readToEnd(int fd, size_t limit, std::string& data, int& errorNumber) {
  constexpr size_t kLeastRead = 65536;
  for (;;) {
    const size_t filled = data.size();
    // The limit counts bytes already in `data`. With limit 10 and 10 filled, room is 1: a byte
    // read means TooLong, none means Complete.
    if (filled > limit) return ReadEnd::TooLong;
    // Never past one byte over the limit, which is enough to tell it was passed.
    const size_t room = std::min(std::max(data.capacity() - filled, kLeastRead), limit + 1 - filled);
    data.resize(filled + room);
    const ssize_t n = ::read(fd, &data[filled], room);
    if (n < 0) {
      data.resize(filled);
      if (errno == EINTR) continue;
      errorNumber = errno;
      return ReadEnd::Failed;
    }
    data.resize(filled + static_cast<size_t>(n));
    if (n == 0) return ReadEnd::Complete;
  }
}

}  // namespace engine
