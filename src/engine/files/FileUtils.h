#pragma once
// Where resource files are found. Names such as "Audio/death.mp3" or
// "Adventures.plist" are looked up first in the extra search paths (a player's
// or level designer's own folders, in the order they were added) and then in
// the resource root.
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils& shared();

  void setResourceRoot(const std::string& dir);
  std::string resourceRoot() const;
  void addSearchPath(const std::string& dir);
  void clearSearchPaths();
  std::vector<std::string> searchPaths() const;

  // An absolute name is returned unchanged. Otherwise the first existing
  // searchPath/name, then root/name; when no file exists anywhere the result
  // is still root/name, so the caller's open fails with a name that says where
  // the file was expected.
  std::string fullPathForFilename(const std::string& name) const;

  // True for an existing regular file (not a directory).
  bool isFileExist(const std::string& path) const;

  // No picture, font, property list or level comes near this; a larger file
  // is refused from its size, before anything is read.
  static constexpr size_t kMaxReadBytes = 64u * 1024u * 1024u;

  // Reads the whole file as bytes. On failure `out` is emptied, false is
  // returned and one log line names the file and the reason.
  bool readFile(const std::string& fullPath, std::string& out) const;
  // The same without logging: the reason goes to `error` for callers that
  // write their own log line. A file of more than `maxBytes` is refused
  // ("too large to read"), whether its size says so or it grows while read.
  bool readFile(const std::string& fullPath, std::string& out, std::string& error,
                size_t maxBytes = kMaxReadBytes) const;

  // Creates or truncates the file and writes `bytes`, checking every write
  // and the close (a full disk often shows only there). False with the reason
  // in `error`; a regular file left incomplete is removed.
  static bool writeFile(const std::string& fullPath, const std::string& bytes, std::string& error);

 private:
  FileUtils() = default;

  mutable std::mutex mutex_;  // lookups may come from the store's save thread
  std::string root_;
  std::vector<std::string> searchPaths_;
};

}  // namespace engine
