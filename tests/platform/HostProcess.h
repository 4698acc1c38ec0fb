#pragma once
// Runs the real halcyra executable and collects what it said and how it ended.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hosttest {

struct HostExit {
  int status = -1;  // the exit status, or -1 when the process did not exit normally
  std::string out;
  std::string err;

  std::vector<std::string> errLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

inline std::string shellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A run that hangs is stopped after this long and counts as failed (status 124 or 137).
constexpr int kHostTimeoutSeconds = 60;

// Permission checks mean nothing to root: tests of files the host may not
// write run it as the unprivileged user "nobody" where the suite runs as root.
inline bool runsAsRoot() { return ::geteuid() == 0; }
inline bool canRunUnprivileged() {
  return !runsAsRoot() || std::system("command -v setpriv >/dev/null 2>&1") == 0;
}

// `scratch` is a folder for the captured output. The engine's test host by
// default; the game's own executable where a test needs the game. With
// `unprivileged`, root runs it as "nobody" (see canRunUnprivileged). A run
// that plays for long (a whole level, under a sanitizer) may allow itself
// more than the usual `timeoutSeconds`. `environment` holds NAME=value
// settings for the run (e.g. reliability::onAFullDisk).
inline HostExit runHostBinary(const std::vector<std::string>& args, const std::string& scratch,
                              const std::string& binary = HALCYRA_HOST_BINARY, bool unprivileged = false,
                              int timeoutSeconds = kHostTimeoutSeconds,
                              const std::vector<std::string>& environment = {}) {
  const std::string outPath = scratch + "/host.stdout", errPath = scratch + "/host.stderr";
  // Never a real display or sound card, even for a window session.
  std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
  if (!environment.empty()) command += "env ";
  for (const std::string& setting : environment) command += shellQuoted(setting) + " ";
  command += "timeout -k 5 " + std::to_string(timeoutSeconds) + " ";
  if (unprivileged && runsAsRoot()) command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  command += shellQuoted(binary);
  for (const std::string& arg : args) command += " " + shellQuoted(arg);
  command += " >" + shellQuoted(outPath) + " 2>" + shellQuoted(errPath) + " </dev/null";
  const int raw = std::system(command.c_str());
  HostExit result;
  if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  return result;
}

// Whether the host's output holds `part`, and how many times.
inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

inline size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace hosttest
