#pragma once
// The readers under test take file names, so each input is written to one
// file in a folder of this process's own (in memory where /dev/shm exists),
// removed again when the fuzzer exits.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzing {

class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/halcyra-fuzz-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (char* made = ::mkdtemp(buffer.data())) path_ = made;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

  // Writes the bytes to path()/relative (folders made on the way); the full path.
  std::string write(const std::string& relative, const uint8_t* data, size_t size) const {
    const std::string full = path_ + "/" + relative;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ignored);
    if (std::FILE* file = std::fopen(full.c_str(), "wb")) {
      if (size) std::fwrite(data, 1, size, file);
      std::fclose(file);
    }
    return full;
  }

 private:
  std::string path_;
};

// One per process; a function-local static is destroyed at exit, which
// libFuzzer reaches through exit() after -runs/-max_total_time.
inline ScratchFolder& scratch() {
  static ScratchFolder folder;
  return folder;
}

}  // namespace fuzzing
