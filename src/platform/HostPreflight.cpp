#include "platform/HostPreflight.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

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

bool readWholeFile(const std::string& path, std::string& out, std::string& error) {
  std::error_code statusError;
  if (fs::is_directory(path, statusError)) {
    error = "is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "read error";
    return false;
  }
  out = text.str();
  return true;
}

}  // namespace

PreflightResult preflight(const HostOptions& given, InputRecorder& recorder) {
  PreflightResult result;
  HostOptions& options = result.options;
  options = given;
  auto fail = [&result](std::string message) {
    result.ok = false;
    result.error = std::move(message);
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

  if (!options.scriptPath.empty()) {
    std::string text, error;
    if (!readWholeFile(options.scriptPath, text, error))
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

  if (!options.recordPath.empty()) {
    std::string error;
    if (!recorder.open(options.recordPath, error))
      return fail("cannot write the record file " + options.recordPath + ": " + error);
  }
  // Undoes the record and log files when a later check fails.
  auto undoFiles = [&] {
    if (recorder.isOpen()) {
      recorder.close();
      std::error_code ignored;
      fs::remove(options.recordPath, ignored);
    }
    if (!options.logPath.empty()) engine::setLogFile("");
  };
  if (!options.logPath.empty() && !engine::setLogFile(options.logPath)) {
    const std::string logPath = options.logPath;
    options.logPath.clear();
    undoFiles();
    return fail("cannot write the log file " + logPath);
  }

  options.dataDir = absolute(options.dataDir);
  std::error_code error;
  fs::create_directories(options.dataDir, error);
  if (std::string problem = folderProblem(options.dataDir); !problem.empty()) {
    undoFiles();
    return fail("cannot create the data folder " + options.dataDir + (error ? ": " + error.message() : ": " + problem));
  }

  result.ok = true;
  return result;
}

}  // namespace platform
