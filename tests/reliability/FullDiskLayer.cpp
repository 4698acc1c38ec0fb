// A full disk for the files under one directory, without a mount: preloaded
// into the real game (LD_PRELOAD) with HALCYRA_FULL_DISK_DIR naming the
// directory, it stands in front of libc's write calls and refuses any that
// would give a file there a new block, with ENOSPC, as a file system with no
// free space left does. Writes inside a file's current length, new empty
// files, reads, and every file elsewhere go through untouched.
//
// Free space is zero bytes: a write that starts at or past a file's end fails;
// one that runs past it is cut short to the part inside. Growing a file with
// ftruncate or fallocate fails too. A sparse extension would pass on a real
// disk, but then writes into the hole would pass here, and only the file's
// length tells this layer what is already allocated.
//
// These are the write calls libsqlite3 imports (pwrite64, write, ftruncate64)
// and their siblings. Writes libc makes internally (stdio's buffers) and
// stores through a shared mapping are not seen; SQLite makes neither to a
// rollback journal or its database.
#undef _FILE_OFFSET_BITS
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The full directory as /proc/self/fd names the files in it; empty while the
// layer is off. Read once at load, before the game opens any file.
char g_fullDirectory[PATH_MAX];
size_t g_fullDirectoryLength = 0;

__attribute__((constructor)) void readTheFullDirectory() {
  const char* named = std::getenv("HALCYRA_FULL_DISK_DIR");
  if (!named || !*named) return;
  char resolved[PATH_MAX];
  const char* directory = ::realpath(named, resolved) ? resolved : named;
  size_t length = std::strlen(directory);
  while (length > 1 && directory[length - 1] == '/') --length;
  if (length >= sizeof g_fullDirectory) return;
  std::memcpy(g_fullDirectory, directory, length);
  g_fullDirectory[length] = '\0';
  g_fullDirectoryLength = length;
}

template <typename Function>
Function nextDefinition(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool isUnderTheFullDirectory(int fd) {
  char link[40];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t length = ::readlink(link, path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  if (g_fullDirectoryLength == 1) return path[0] == '/';  // the whole tree
  return std::strncmp(path, g_fullDirectory, g_fullDirectoryLength) == 0 &&
         (path[g_fullDirectoryLength] == '/' || path[g_fullDirectoryLength] == '\0');
}

// Where a write without an offset lands.
constexpr off64_t kAtTheFilePosition = -1;

// Of `count` bytes written to `fd` at `offset`, how many fit: all of them
// but on a regular file in the full directory, where only those before the
// file's end do.
size_t bytesThatFit(int fd, off64_t offset, size_t count) {
  if (g_fullDirectoryLength == 0 || count == 0) return count;
  struct stat64 file;
  if (::fstat64(fd, &file) != 0 || !S_ISREG(file.st_mode) || !isUnderTheFullDirectory(fd)) return count;
  // Linux appends whatever the offset when the file is opened to append.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1 && (flags & O_APPEND)) {
    offset = file.st_size;
  } else if (offset == kAtTheFilePosition) {
    offset = ::lseek64(fd, 0, SEEK_CUR);
    if (offset < 0) return count;
  }
  if (offset >= file.st_size) return 0;
  return static_cast<size_t>(std::min<off64_t>(static_cast<off64_t>(count), file.st_size - offset));
}

// False (errno ENOSPC) when a file in the full directory would reach past
// its current length, `end`.
bool mayGrowTo(int fd, off64_t end) {
  if (g_fullDirectoryLength == 0) return true;
  struct stat64 file;
  if (::fstat64(fd, &file) != 0 || !S_ISREG(file.st_mode) || end <= file.st_size || !isUnderTheFullDirectory(fd))
    return true;
  errno = ENOSPC;
  return false;
}

ssize_t noSpace() {
  errno = ENOSPC;
  return -1;
}

// One write of `count` bytes at `offset`, cut to what fits: `write` takes the
// byte count and makes the write.
template <typename Write>
ssize_t writeWhatFits(int fd, off64_t offset, size_t count, Write write) {
  const size_t fits = bytesThatFit(fd, offset, count);
  if (fits == 0 && count > 0) return noSpace();
  return write(fits);
}

// The same for a vector of buffers: `write` takes the buffers (the last one
// cut short if need be) and their number.
template <typename Write>
ssize_t writeVectorWhatFits(int fd, off64_t offset, const struct iovec* buffers, int count, Write write) {
  if (count < 0 || count > IOV_MAX) return write(buffers, count);  // the kernel's EINVAL
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += buffers[i].iov_len;
  const size_t fits = bytesThatFit(fd, offset, total);
  if (fits == total) return write(buffers, count);
  if (fits == 0) return noSpace();
  struct iovec cut[IOV_MAX];
  int used = 0;
  for (size_t left = fits; left > 0; ++used) {
    cut[used] = buffers[used];
    cut[used].iov_len = std::min(left, buffers[used].iov_len);
    left -= cut[used].iov_len;
  }
  return write(cut, used);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
  static const auto next = nextDefinition<decltype(&::write)>("write");
  return writeWhatFits(fd, kAtTheFilePosition, count, [&](size_t n) { return next(fd, buffer, n); });
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  static const auto next = nextDefinition<decltype(&::pwrite)>("pwrite");
  return writeWhatFits(fd, offset, count, [&](size_t n) { return next(fd, buffer, n, offset); });
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
  static const auto next = nextDefinition<decltype(&::pwrite64)>("pwrite64");
  return writeWhatFits(fd, offset, count, [&](size_t n) { return next(fd, buffer, n, offset); });
}

ssize_t writev(int fd, const struct iovec* buffers, int count) {
  static const auto next = nextDefinition<decltype(&::writev)>("writev");
  return writeVectorWhatFits(fd, kAtTheFilePosition, buffers, count,
                             [&](const struct iovec* b, int n) { return next(fd, b, n); });
}

ssize_t pwritev(int fd, const struct iovec* buffers, int count, off_t offset) {
  static const auto next = nextDefinition<decltype(&::pwritev)>("pwritev");
  return writeVectorWhatFits(fd, offset, buffers, count,
                             [&](const struct iovec* b, int n) { return next(fd, b, n, offset); });
}

ssize_t pwritev64(int fd, const struct iovec* buffers, int count, off64_t offset) {
  static const auto next = nextDefinition<decltype(&::pwritev64)>("pwritev64");
  return writeVectorWhatFits(fd, offset, buffers, count,
                             [&](const struct iovec* b, int n) { return next(fd, b, n, offset); });
}

int ftruncate(int fd, off_t length) __THROW {
  static const auto next = nextDefinition<decltype(&::ftruncate)>("ftruncate");
  return mayGrowTo(fd, length) ? next(fd, length) : -1;
}

int ftruncate64(int fd, off64_t length) __THROW {
  static const auto next = nextDefinition<decltype(&::ftruncate64)>("ftruncate64");
  return mayGrowTo(fd, length) ? next(fd, length) : -1;
}

// Punching a hole frees blocks; every other mode needs them past the end,
// whether or not it moves the end.
int fallocate(int fd, int mode, off_t offset, off_t length) {
  static const auto next = nextDefinition<decltype(&::fallocate)>("fallocate");
  if (!(mode & FALLOC_FL_PUNCH_HOLE) && !mayGrowTo(fd, offset + length)) return -1;
  return next(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off64_t offset, off64_t length) {
  static const auto next = nextDefinition<decltype(&::fallocate64)>("fallocate64");
  if (!(mode & FALLOC_FL_PUNCH_HOLE) && !mayGrowTo(fd, offset + length)) return -1;
  return next(fd, mode, offset, length);
}

// These two give the error back instead of setting errno.
int posix_fallocate(int fd, off_t offset, off_t length) {
  static const auto next = nextDefinition<decltype(&::posix_fallocate)>("posix_fallocate");
  const int saved = errno;
  if (!mayGrowTo(fd, offset + length)) {
    errno = saved;
    return ENOSPC;
  }
  return next(fd, offset, length);
}

int posix_fallocate64(int fd, off64_t offset, off64_t length) {
  static const auto next = nextDefinition<decltype(&::posix_fallocate64)>("posix_fallocate64");
  const int saved = errno;
  if (!mayGrowTo(fd, offset + length)) {
    errno = saved;
    return ENOSPC;
  }
  return next(fd, offset, length);
}

}  // extern "C"
