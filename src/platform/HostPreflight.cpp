#include "platform/HostPreflight.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/files/PosixRead.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string absolute(const std::string& path) {
  std::error_code error;
  const fs::path made = fs::absolute(path, error);
  return error ? path : made.lexically_normal().string();
}

// Empty when `dir` is an existing folder; otherwise what is wrong with it.
std::string folderProblem(const std::string& dir) {
  std::error_code error;
  const fs::file_status status = fs::status(dir, error);
  if (!fs::exists(status)) return "does not exist";
  if (!fs::is_directory(status)) return "is not a folder";
  return {};
}

bool isRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

constexpr int kPipeWriterWaitMilliseconds = 2000;

// Reads at most `limit` bytes; a longer file (or an endless stream) is an error.
// A pipe is read while its writer writes (`--script <(...)`); a named pipe
// that nothing has open for writing is an error, not a wait for ever.
bool readBoundedFile(const std::string& path, size_t limit, std::string& out, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    error = "is a folder";
    return false;
  }
  // A named pipe gets a moment for its writer to open it and write; after
  // that, no writer ends the read instead of a wait for ever. With a writer,
  // the reads after the first wait for its data.
  const bool isPipe = S_ISFIFO(info.st_mode);
  bool hungUp = false;
  if (isPipe) {
    struct pollfd ready = {fd, POLLIN, 0};
    hungUp = ::poll(&ready, 1, kPipeWriterWaitMilliseconds) == 1 && (ready.revents & POLLHUP) != 0;
  }
  // The first read does not wait, so that a pipe nothing writes to answers
  // it with its end at once; the reads after it wait for the writer's data.
  std::string data(65536, '\0');
  ssize_t first;
  do first = ::read(fd, &data[0], data.size());
  while (first < 0 && errno == EINTR);
  const int firstError = errno;
  data.resize(first > 0 ? static_cast<size_t>(first) : 0);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (first < 0 && firstError != EAGAIN) {
    ::close(fd);
    error = std::strerror(firstError);
    return false;
  }
  if (first == 0 && isPipe && !hungUp) {
    ::close(fd);
    error = "is a pipe that nothing writes to";
    return false;
  }
  int failure = 0;
  const engine::ReadEnd end =
      first == 0 ? engine::ReadEnd::Complete : engine::readToEnd(fd, limit, data, failure);
  ::close(fd);
  if (end == engine::ReadEnd::TooLong) {
    error = "longer than " + std::to_string(limit >> 20) + " MiB, the most an input script may hold";
    return false;
  }
  if (end == engine::ReadEnd::Failed) {
    error = std::strerror(failure);
    return false;
  }
  out.swap(data);
  return true;
}

// Whether two names lead to one file, whether or not it exists yet.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error) && !error;
  const fs::path left = fs::weakly_canonical(a, error);
  if (error) return false;
  const fs::path right = fs::weakly_canonical(b, error);
  return !error && left == right;
}

// Where the engine would find `name`: a search path first, then the resources.
bool resourceFound(const HostOptions& options, const std::string& name) {
  for (const std::string& dir : options.searchPaths)
    if (isRegularFile(fs::path(dir) / name)) return true;
  return isRegularFile(fs::path(options.resourcesDir) / name);
}

// What the checks made, so that a later failure can take it back.
class MadeByPreflight {
 public:
  // The folders create_directories is about to make for `dir`, outermost first.
  void noteMissingFolders(const fs::path& dir) {
    std::error_code error;
    for (fs::path p = dir; !p.empty() && !fs::exists(p, error); p = p.parent_path()) {
      folders_.insert(folders_.begin(), p);
      if (p == p.parent_path()) break;
    }
  }
  void noteLogFile(const std::string& path, bool existed) {
    logOpen_ = true;
    if (!existed) logFile_ = path;
  }

  void undo() {
    if (logOpen_) engine::setLogFile("");
    std::error_code ignored;
    if (!logFile_.empty()) fs::remove(logFile_, ignored);
    // Innermost first; fs::remove leaves a folder that is not empty.
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) fs::remove(*it, ignored);
  }

 private:
  std::vector<fs::path> folders_;
  bool logOpen_ = false;
  std::string logFile_;
};

}  // namespace

PreflightResult preflight(const HostOptions& given, InputRecorder& recorder,
                          const std::vector<std::string>& requiredResources) {
  PreflightResult result;
  HostOptions& options = result.options;
  options = given;
  auto fail = [&result](std::string message) {
    result.ok = false;
    result.error = std::move(message);
    result.warnings.clear();
    return result;
  };

  options.resourcesDir = absolute(options.resourcesDir);
  if (std::string problem = folderProblem(options.resourcesDir); !problem.empty())
    return fail("the resources folder " + options.resourcesDir + " " + problem + " (--resources)");
  for (std::string& dir : options.searchPaths) {
    dir = absolute(dir);
    if (std::string problem = folderProblem(dir); !problem.empty())
      return fail("the search path " + dir + " " + problem + " (--search-path)");
  }
  for (const std::string& name : requiredResources) {
    if (!resourceFound(options, name))
      return fail("the resources folder " + options.resourcesDir + " lacks the game's file " + name +
                  " (--resources)");
  }

  if (!options.scriptPath.empty()) {
    std::string text, error;
    if (!readBoundedFile(options.scriptPath, kMaxScriptBytes, text, error))
      return fail("cannot read the input script " + options.scriptPath + ": " + error);
    InputScriptResult parsed = parseInputScript(text);
    if (!parsed.ok) return fail("input script " + options.scriptPath + ", " + parsed.error);
    result.script = std::move(parsed.script);
  }

  for (const ScreenshotRequest& shot : options.screenshots) {
    const fs::path parent = fs::path(absolute(shot.path)).parent_path();
    if (std::string problem = folderProblem(parent.string()); !problem.empty())
      return fail("cannot save the screenshot " + shot.path + ": the folder " + parent.string() + " " + problem);
    std::error_code error;
    if (fs::is_directory(shot.path, error))
      return fail("cannot save the screenshot " + shot.path + ": it is a folder");
  }

  options.dataDir = absolute(options.dataDir);
  const std::string database = (fs::path(options.dataDir) / "game.db").string();
  if (!options.recordPath.empty()) {
    // Opening the record file truncates it: it must not be one of the files the run reads or keeps.
    const struct {
      const std::string& path;
      const char* what;
    } kept[] = {{options.scriptPath, "the input script (--script)"},
                {options.logPath, "the log file (--log)"},
                {database, "the game's database"}};
    for (const auto& other : kept) {
      if (!other.path.empty() && sameFile(options.recordPath, other.path))
        return fail("the record file " + options.recordPath + " is " + other.what + "; record to another file");
    }
  }

  MadeByPreflight made;
  auto undoAndFail = [&](std::string message) {
    made.undo();
    return fail(std::move(message));
  };

  made.noteMissingFolders(options.dataDir);
  std::error_code error;
  fs::create_directories(options.dataDir, error);
  if (std::string problem = folderProblem(options.dataDir); !problem.empty())
    return undoAndFail("cannot create the data folder " + options.dataDir +
                       (error ? ": " + error.message() : ": " + problem));
  // The store keeps its journal beside game.db, so a folder that takes no new
  // files saves nothing. The game still plays, on what it can read or on its
  // defaults: a read-only folder is the player's choice, not a broken start.
  if (::access(options.dataDir.c_str(), W_OK | X_OK) != 0)
    result.warnings.push_back("the data folder " + options.dataDir + " cannot be written (" +
                              std::strerror(errno) + "): progress and settings will not be saved");
  else if (fs::exists(database, error) && ::access(database.c_str(), W_OK) != 0)
    result.warnings.push_back("the database " + database + " cannot be written (" + std::strerror(errno) +
                              "): progress and settings will not be saved");

  if (!options.logPath.empty()) {
    const bool existed = fs::exists(options.logPath, error);
    if (!engine::setLogFile(options.logPath)) {
      const std::string logPath = options.logPath;
      options.logPath.clear();
      return undoAndFail("cannot write the log file " + logPath);
    }
    made.noteLogFile(options.logPath, existed);
  }

  if (!options.recordPath.empty()) {
    std::string recordError;
    if (!recorder.open(options.recordPath, recordError))
      return undoAndFail("cannot write the record file " + options.recordPath + ": " + recordError);
  }

  result.ok = true;
  return result;
}

}  // namespace platform
