// The game killed with SIGKILL while it saves: the real executable finishes
// the fixture level again and again, and is killed at the moment (and a
// moment after) a completion starts its background save. Afterwards game.db
// passes SQLite's integrity check and keeps every result saved before the
// kill: the level's row and its best stars, and an atom count no lower than
// the one of the last completion whose save had long finished.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "../app/StoreTestSupport.h"
#include "engine/TestFiles.h"
#include "reliability/FixtureRun.h"

extern char** environ;

namespace {

struct KilledRun {
  int completions = 0;  // seen on the log before the kill
  bool killed = false;  // false when the game ended by itself first
  std::string log;
};

// Starts the game and reads its log line by line; `killAfter` completions in,
// waits `delay` and sends SIGKILL.
KilledRun runAndKill(const std::vector<std::string>& args, int killAfter, std::chrono::microseconds delay) {
  KilledRun result;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> argv{HALCYRA_GAME_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    return result;
  }
  // A watchdog: a game that hangs is killed all the same and fails the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::string pending;
  char buffer[4096];
  while (!result.killed) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end + 1);
      pending.erase(0, end + 1);
      result.log += line;
      if (line.find(reliability::kCompleted) != std::string::npos && ++result.completions == killAfter) {
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        result.killed = true;
        break;
      }
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      break;
    }
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return result;
}

int atomsIn(DatabaseReader& db) {
  const auto rows = db.rows("SELECT value FROM var WHERE name = 'atoms'");
  return rows.empty() ? -1 : std::atoi(rows[0][0].c_str());
}

TEST(KillDuringSaves, EveryResultSavedBeforeTheKillSurvivesIt) {
  enginetest::ScratchDirectory scratch;
  const std::string data = scratch.file("data");
  constexpr int kReplays = 3;
  const std::string script = scratch.write("finish.txt", reliability::finishTheLevel(kReplays));
  const auto args = reliability::fixtureArgs(data, script, reliability::framesFor(kReplays));
  // A medium completion with three atoms earns 2 each.
  constexpr int kAtomsPerCompletion = 6;

  // The kill lands as the save starts and up to a few milliseconds into it,
  // after the first, second or third completion of a run.
  const int delaysMicroseconds[] = {0, 200, 500, 1000, 2000, 5000, 0, 300};
  int atomsBefore = 300;  // a new player's
  bool rowSaved = false;
  int round = 0, lastSaveLanded = 0;
  for (const int delay : delaysMicroseconds) {
    SCOPED_TRACE("round " + std::to_string(round) + ", kill " + std::to_string(delay) + " us after a completion");
    const int killAfter = 1 + round % 3;
    ++round;
    const KilledRun run = runAndKill(args, killAfter, std::chrono::microseconds(delay));
    ASSERT_TRUE(run.killed) << "the game ended before its completion " << killAfter << ":\n" << run.log;

    DatabaseReader db(data + "/game.db");
    ASSERT_TRUE(db.ok());
    const auto integrity = db.rows("PRAGMA integrity_check");
    ASSERT_EQ(integrity, (std::vector<std::vector<std::string>>{{"ok"}}));

    // Completions before the last one of the run saved long before the kill
    // (a whole pass of play); the last one may or may not have landed.
    const int atoms = atomsIn(db);
    const int safe = atomsBefore + kAtomsPerCompletion * (killAfter - 1);
    EXPECT_GE(atoms, safe) << "a saved atom count was lost";
    EXPECT_LE(atoms, safe + kAtomsPerCompletion);
    const auto level = db.rows("SELECT stars FROM level WHERE id = '2.1' AND mode = 'medium'");
    if (rowSaved || killAfter > 1) {
      ASSERT_EQ(level.size(), 1u) << "the level's saved result was lost";
      EXPECT_EQ(level[0][0], "3");
    }
    rowSaved = rowSaved || !level.empty();
    if (atoms == safe + kAtomsPerCompletion) ++lastSaveLanded;
    if (atoms >= 0) atomsBefore = atoms;
  }
  // How often the kill came after the last save's atoms were written, for
  // the record (the rest were cut before or inside it).
  RecordProperty("rounds_whose_last_save_landed", lastSaveLanded);
}

}  // namespace
