/*
 * Starts the game as a child process with its output sent to a log file, and polls that file until
 * the game exits, completes the level, loses the orb or runs out of time. The result is then read
 * from the log text alone. The log and the data folder sit at fixed names in the scratch folder,
 * so two runs at the same time need different scratch folders.
 */
#include "GameRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace levels {

namespace {

// Gives an empty string when the file cannot be opened, as in the first polls before the child has
// created its log.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares each "currentLevel " line with the one before it, from that word on, and skips other
// lines between them. Parts logged as A, B, B count as lost; A, B, A do not.
bool orbLost(const std::string& log) {
  std::istringstream lines(log);
  std::string previous;
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("currentLevel ");
    if (at == std::string::npos) continue;
    if (line.substr(at) == previous) return true;
    previous = line.substr(at);
  }
  return false;
}

}  // namespace

GameRunResult runInGame(const std::string& game, const std::string& resources, const std::string& levelFolder,
                        const std::string& level, const std::string& mode, int frames,
                        const std::string& scriptPath, const std::string& scratchDir, int timeoutSeconds) {
  GameRunResult result;
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::remove_all(fs::path(scratchDir) / "data", ec);
  fs::create_directories(scratchDir, ec);
  const std::string logPath = (fs::path(scratchDir) / "game.log").string();
  // The last run's log must be gone before this run is watched.
  fs::remove(logPath, ec);
  std::vector<std::string> args = {
      game,       "--headless", "--size", "480x320", "--data-dir", (fs::path(scratchDir) / "data").string(),
      "--start",  level,        "--mode", mode,      "--frames",   std::to_string(frames),
      "--script", scriptPath, "--search-path", levelFolder};
  if (!resources.empty()) {
    args.push_back("--resources");
    args.push_back(resources);
  }
  // The arguments go to the game as they are: no shell sees them.
  std::vector<char*> argv;
  // The pointers refer to the strings in args, so args must not change from here until execv.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return result;
  if (child == 0) {
    FILE* out = std::fopen(logPath.c_str(), "w");
    if (out) {
      // Both streams share one open file and so one offset, which keeps their messages from
      // overwriting each other.
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    execv(argv[0], argv.data());
    // Reached only when execv fails. The non-zero code leaves ran false, and _exit skips the exit
    // handlers copied from the parent.
    _exit(127);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool lost = false;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    // A part loaded twice in a row is the orb lost: the run cannot finish
    // with 3 atoms any more, so it is stopped there.
    const std::string sofar = slurp(logPath);
    // Once the level is complete (its result saved) nothing more is to be seen.
    if (sofar.find(" complete: ") != std::string::npos && sofar.find("Host: ") == std::string::npos &&
        sofar.back() == '\n') {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      // Set here because a killed child has no normal exit status for the check after the loop.
      result.ran = true;
      result.log = slurp(logPath);
      break;
    }
    // The time is tested first, so a run past its deadline reports no restart. This path leaves
    // ran and finished false.
    if (std::chrono::steady_clock::now() > deadline || (lost = orbLost(sofar))) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      result.log = slurp(logPath);
      result.restarts = lost ? 1 : 0;
      for (size_t at = result.log.find("Atom collected: "); at != std::string::npos;
           at = result.log.find("Atom collected: ", at + 1))
        std::sscanf(result.log.c_str() + at, "Atom collected: %d/3", &result.atoms);
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!result.ran) {
    result.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.log = slurp(logPath);
  }
  std::istringstream lines(result.log);
  for (std::string line; std::getline(lines, line);) {
    int a = 0, s = 0;
    if (const auto c = line.find(" complete: ");
        c != std::string::npos &&
        std::sscanf(line.c_str() + c, " complete: %d of 3 atoms in %d s", &a, &s) == 2) {
      // For " complete: 2 of 3 atoms in 41 s" this stores 2 and 41. Pick-up lines after it no
      // longer change the count.
      result.finished = true;
      result.atoms = a;
      result.seconds = s;
    } else if (const auto p = line.find("Atom collected: ");
               p != std::string::npos && std::sscanf(line.c_str() + p, "Atom collected: %d/3", &a) == 1 &&
               !result.finished) {
      result.atoms = a;
    }
  }
  return result;
}

}  // namespace levels
