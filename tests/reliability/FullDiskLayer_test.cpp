// The full-disk fault layer on its own: what it lets through and what it
// refuses decides whether the game under it meets a full disk at all, or one
// that breaks even the writes a full disk allows (a rollback rewrites pages
// inside the file). Loaded with dlopen and called by name, it leaves the
// test's own writes alone.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The layer with `fullDirectory` full, read as the layer loads.
class LoadedLayer {
 public:
  explicit LoadedLayer(const std::string& fullDirectory) {
    ::setenv("HALCYRA_FULL_DISK_DIR", fullDirectory.c_str(), 1);
    handle_ = ::dlopen(HALCYRA_FULL_DISK_LAYER, RTLD_NOW | RTLD_LOCAL);
    ::unsetenv("HALCYRA_FULL_DISK_DIR");
    if (handle_) {
      write = find<decltype(&::write)>("write");
      pwrite = find<decltype(&::pwrite)>("pwrite");
      pwrite64 = find<decltype(&::pwrite64)>("pwrite64");
      writev = find<decltype(&::writev)>("writev");
      ftruncate64 = find<decltype(&::ftruncate64)>("ftruncate64");
      fallocate = find<decltype(&::fallocate)>("fallocate");
      posix_fallocate = find<decltype(&::posix_fallocate)>("posix_fallocate");
    }
  }
  ~LoadedLayer() {
    if (handle_) ::dlclose(handle_);
  }
  LoadedLayer(const LoadedLayer&) = delete;
  LoadedLayer& operator=(const LoadedLayer&) = delete;

  bool loaded() const { return handle_ && write && pwrite && pwrite64 && writev && ftruncate64 && fallocate &&
                               posix_fallocate; }

  decltype(&::write) write = nullptr;
  decltype(&::pwrite) pwrite = nullptr;
  decltype(&::pwrite64) pwrite64 = nullptr;
  decltype(&::writev) writev = nullptr;
  decltype(&::ftruncate64) ftruncate64 = nullptr;
  decltype(&::fallocate) fallocate = nullptr;
  decltype(&::posix_fallocate) posix_fallocate = nullptr;

 private:
  template <typename Function>
  Function find(const char* name) {
    return reinterpret_cast<Function>(::dlsym(handle_, name));
  }

  void* handle_ = nullptr;
};

constexpr off_t kLength = 100;  // of every file before the call
const char kBytes[16] = "0123456789abcde";

TEST(FullDiskLayer, RefusesOnlyWhatWouldGrowAFileInTheFullDirectory) {
  enginetest::ScratchDirectory scratch;
  const std::string full = scratch.file("full");
  fs::create_directories(full);
  fs::create_directories(scratch.file("full-not"));
  fs::create_directories(scratch.file("elsewhere"));
  // Named with a trailing slash and through a link: the layer compares the
  // file's real path.
  fs::create_directory_symlink(full, scratch.file("link"));
  LoadedLayer layer(scratch.file("link") + "/");
  ASSERT_TRUE(layer.loaded()) << ::dlerror();

  struct Case {
    const char* name;
    const char* folder;
    int openFlags;
    off_t position;  // of the file descriptor before the call
    long (*call)(LoadedLayer&, int fd);
    long result;
    int error;  // errno after a failed call
    off_t lengthAfter;
  } cases[] = {
      {"pwrite64 inside the file", "full", O_RDWR, 0,
       [](LoadedLayer& l, int fd) -> long { return l.pwrite64(fd, kBytes, 10, 20); }, 10, 0, kLength},
      {"pwrite64 at the end", "full", O_RDWR, 0,
       [](LoadedLayer& l, int fd) -> long { return l.pwrite64(fd, kBytes, 10, kLength); }, -1, ENOSPC, kLength},
      {"pwrite64 across the end: the part inside", "full", O_RDWR, 0,
       [](LoadedLayer& l, int fd) -> long { return l.pwrite64(fd, kBytes, 10, kLength - 4); }, 4, 0, kLength},
      {"pwrite past the end", "full", O_RDWR, 0,
       [](LoadedLayer& l, int fd) -> long { return l.pwrite(fd, kBytes, 10, kLength + 4096); }, -1, ENOSPC, kLength},
      {"write at a position inside", "full", O_RDWR, 50,
       [](LoadedLayer& l, int fd) -> long { return l.write(fd, kBytes, 10); }, 10, 0, kLength},
      {"write at the end", "full", O_RDWR, kLength,
       [](LoadedLayer& l, int fd) -> long { return l.write(fd, kBytes, 10); }, -1, ENOSPC, kLength},
      {"write to a file opened to append", "full", O_WRONLY | O_APPEND, 0,
       [](LoadedLayer& l, int fd) -> long { return l.write(fd, kBytes, 10); }, -1, ENOSPC, kLength},
      {"writev across the end: the part inside", "full", O_RDWR, kLength - 12,
       [](LoadedLayer& l, int fd) -> long {
         const struct iovec buffers[] = {{const_cast<char*>(kBytes), 8}, {const_cast<char*>(kBytes), 8}};
         return l.writev(fd, buffers, 2);
       },
       12, 0, kLength},
      {"ftruncate64 growing", "full", O_RDWR, 0,
       [](LoadedLayer& l, int fd) -> long { return l.ftruncate64(fd, kLength + 1); }, -1, ENOSPC, kLength},
      {"ftruncate64 shrinking", "full", O_RDWR, 0,
       [](LoadedLayer& l, int fd) -> long { return l.ftruncate64(fd, 40); }, 0, 0, 40},
      {"fallocate past the end", "full", O_RDWR, 0,
       [](LoadedLayer& l, int fd) -> long { return l.fallocate(fd, 0, 0, 2 * kLength); }, -1, ENOSPC, kLength},
      {"posix_fallocate past the end: the error is returned", "full", O_RDWR, 0,
       [](LoadedLayer& l, int fd) -> long { return l.posix_fallocate(fd, kLength, 10); }, ENOSPC, 0, kLength},
      {"pwrite64 at the end of a file elsewhere", "elsewhere", O_RDWR, 0,
       [](LoadedLayer& l, int fd) -> long { return l.pwrite64(fd, kBytes, 10, kLength); }, 10, 0, kLength + 10},
      {"write at the end in a folder named like the full one", "full-not", O_RDWR, kLength,
       [](LoadedLayer& l, int fd) -> long { return l.write(fd, kBytes, 10); }, 10, 0, kLength + 10},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = scratch.write(std::string(c.folder) + "/" + std::to_string(index++),
                                           std::string(static_cast<size_t>(kLength), '.'));
    const int fd = ::open(file.c_str(), c.openFlags);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, c.position, SEEK_SET), c.position);
    errno = 0;
    const long result = c.call(layer, fd);
    const int error = errno;
    ::close(fd);
    EXPECT_EQ(result, c.result);
    if (c.result == -1) {
      EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(fs::file_size(file), static_cast<uintmax_t>(c.lengthAfter));
  }
  // A new file is empty and costs no block: it can be made and given nothing.
  const std::string made = full + "/new";
  const int fd = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(layer.write(fd, kBytes, 0), 0);
  EXPECT_EQ(layer.write(fd, kBytes, 1), -1);
  ::close(fd);
  EXPECT_EQ(fs::file_size(made), 0u);
}

}  // namespace
