#pragma once
// The real game, headless on a 480x320 window, started in the fixture level
// of tests/data/reliability (2.1: three atoms in a row, the exit's key, the
// exit door), driven by a drawn path through all of it. One pass of the
// script finishes the level; `replays` more passes tap the completed screen's
// replay button and finish it again.
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/HostProcess.h"

namespace reliability {

// The completed screen's replay button (first of four 40-point buttons, 50
// apart, centred 130 below the middle), in window points.
constexpr int kReplayX = 105, kReplayY = 290;
// Frames of one pass: the drag at its start, the exit and the screen change
// well before its end.
constexpr int kFramesPerPass = 560;
constexpr int kFirstDragFrame = 40;

inline std::string dragThroughTheLevel(int frame) {
  std::ostringstream script;
  script << frame << " down 60 160\n";
  frame += 2;
  for (int x = 100; x <= 440; x += 40, frame += 2) script << frame << " move " << x << " 160\n";
  script << frame << " up 440 160\n";
  return script.str();
}

inline std::string finishTheLevel(int replays) {
  std::string script = dragThroughTheLevel(kFirstDragFrame);
  for (int pass = 1; pass <= replays; ++pass) {
    const int start = pass * kFramesPerPass;
    std::ostringstream tap;
    tap << start - 60 << " down " << kReplayX << " " << kReplayY << "\n"
        << start - 58 << " up " << kReplayX << " " << kReplayY << "\n";
    script += tap.str() + dragThroughTheLevel(start + kFirstDragFrame);
  }
  return script;
}

inline int framesFor(int replays) { return (replays + 1) * kFramesPerPass; }

inline std::vector<std::string> fixtureArgs(const std::string& dataDir, const std::string& scriptFile, int frames) {
  return {"--headless", "--size",  "480x320", "--data-dir", dataDir, "--start", "2.1", "--mode", "medium",
          "--search-path", std::string(HALCYRA_TEST_DATA) + "/reliability", "--frames", std::to_string(frames),
          "--script", scriptFile};
}

// Permission checks mean nothing to root: runs that must not be able to
// write are made as the unprivileged user "nobody" where the suite runs as root.
inline bool runsAsRoot() { return ::geteuid() == 0; }
inline bool canRunUnprivileged() { return !runsAsRoot() || std::system("command -v setpriv >/dev/null 2>&1") == 0; }

// The game's executable with `args`, its output collected in `scratch`; a run
// that hangs is stopped after a minute and fails. `unprivileged`: as "nobody"
// when root. `environment` ("NAME=value" each) is set for the game alone, not
// for the timeout and setpriv that start it.
inline hosttest::HostExit runGame(const std::vector<std::string>& args, const std::string& scratch,
                                  bool unprivileged = false, const std::vector<std::string>& environment = {}) {
  using hosttest::shellQuoted;
  const std::string outPath = scratch + "/game.stdout", errPath = scratch + "/game.stderr";
  std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 ";
  if (unprivileged && runsAsRoot()) command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  if (!environment.empty()) {
    command += "env";
    for (const std::string& assignment : environment) command += " " + shellQuoted(assignment);
    command += " ";
  }
  command += shellQuoted(HALCYRA_GAME_BINARY);
  for (const std::string& arg : args) command += " " + shellQuoted(arg);
  command += " >" + shellQuoted(outPath) + " 2>" + shellQuoted(errPath) + " </dev/null";
  const int raw = std::system(command.c_str());
  hosttest::HostExit result;
  if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  result.out = hosttest::slurp(outPath);
  result.err = hosttest::slurp(errPath);
  return result;
}

constexpr const char* kCompleted = "Level 2.1 complete: 3 of 3 atoms";

}  // namespace reliability
