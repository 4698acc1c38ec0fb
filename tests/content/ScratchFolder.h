#pragma once
// A folder of the content tests' own under /tmp, removed with everything in
// it when the test ends.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace contenttest {

class ScratchFolder {
 public:
  // `prefix` names the folder, e.g. "levelcheck".
  explicit ScratchFolder(const std::string& prefix) {
    std::string name = "/tmp/" + prefix + "-XXXXXX";
    root_ = mkdtemp(name.data()) ? name : "";
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return root_; }
  std::string file(const std::string& name) const { return (std::filesystem::path(root_) / name).string(); }

  // Writes Adventures/1/<name> and returns its path.
  std::string writeLevel(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = std::filesystem::path(root_) / "Adventures" / "1" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path.string();
  }

 private:
  std::string root_;
};

}  // namespace contenttest
