#pragma once
// The command line of the desktop host: what to open, where the game's files
// and data live, and how to drive a run (headless, scripted, recorded).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScreenshotRequest {
  uint64_t frame = 0;  // 1 = the first frame
  std::string path;
};

struct LevelStart {
  int zone = 0;
  int level = 0;
};

struct HostOptions {
  // The window (or the headless surface) in points.
  int width = 960;
  int height = 640;
  std::string dataDir;
  std::string resourcesDir;
  std::vector<std::string> searchPaths;  // in the order given; searched before the resources
  bool headless = false;
  uint64_t frames = 0;  // 0: run until the app or the player stops
  bool fixedStep = false;
  std::optional<uint32_t> seed;
  std::string scriptPath;
  std::string recordPath;
  std::vector<ScreenshotRequest> screenshots;
  std::string logPath;
  std::optional<LevelStart> start;
  std::string mode;  // "easy", "medium", "hard" or empty

  // Headless runs always advance by exact steps, so they can be reproduced.
  bool usesFixedStep() const { return fixedStep || headless; }
};

struct HostOptionsResult {
  enum class Outcome { Run, ShowHelp, Error };
  Outcome outcome = Outcome::Run;
  HostOptions options;
  std::string error;  // one line naming the problem, when outcome is Error
};

// `args` excludes the program name. Checks the flags and their values only;
// the files they name are checked when the host starts (see Host.h). Without
// --data-dir, `dataDir` is the user's default data directory.
HostOptionsResult parseHostOptions(const std::vector<std::string>& args);

// The text that --help prints.
std::string hostUsage();

}  // namespace platform
