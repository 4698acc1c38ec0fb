// The real game, headless, started straight in fixture levels: a drawn path
// collects three atoms and the exit's key and leaves through the exit door;
// a two-part level goes through its part door into part 2 and out of the
// exit there. Checked through the log and game.db.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../app/StoreTestSupport.h"
#include "engine/TestFiles.h"
#include "platform/HostProcess.h"

namespace {

using hosttest::HostExit;
using hosttest::runHostBinary;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A drag along design y 160 (a 480x320 window, so design = window points)
// from the orb at x 60 to `toX`, starting at `frame`.
std::string dragAlongTheMiddle(int frame, int toX) {
  std::ostringstream script;
  script << frame << " down 60 160\n";
  int x = 100;
  for (frame += 2; x <= toX; x += 40, frame += 2) script << frame << " move " << x << " 160\n";
  script << frame << " up " << toX << " 160\n";
  return script.str();
}

class ObjectsHostRun : public ::testing::Test {
 protected:
  HostExit run(const std::string& start, const std::string& script, int frames) {
    const std::vector<std::string> args{"--headless", "--size", "480x320", "--data-dir", scratch.file("data"),
                                        "--start", start, "--mode", "medium", "--search-path",
                                        std::string(HALCYRA_TEST_DATA) + "/objects", "--frames",
                                        std::to_string(frames), "--script", scratch.write("path.txt", script)};
    return runHostBinary(args, scratch.path(), HALCYRA_GAME_BINARY);
  }
  std::string var(DatabaseReader& db, const std::string& name) {
    const auto rows = db.rows("SELECT value FROM var WHERE name = '" + name + "'");
    return rows.empty() ? std::string("(none)") : rows[0][0];
  }
  enginetest::ScratchDirectory scratch;
};

TEST_F(ObjectsHostRun, ThreeAtomsAndTheKeyOpenTheExitAndTheLevelIsSavedOnce) {
  const HostExit exit = run("2.1", dragAlongTheMiddle(40, 440), 420);
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_TRUE(contains(exit.err, "Atom collected: 3/3")) << exit.err;
  EXPECT_EQ(count(exit.err, "Level 2.1 complete: 3 of 3 atoms"), 1u) << exit.err;

  DatabaseReader db(scratch.file("data/game.db"));
  ASSERT_TRUE(db.ok());
  const auto level = db.rows("SELECT id, mode, stars, score FROM level");
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0], (std::vector<std::string>{"2.1", "medium", "3", "0"}));
  // A new player's 300 atoms and 2 for each atom collected on medium.
  EXPECT_EQ(var(db, "atoms"), "306");
  EXPECT_EQ(var(db, "levels_played"), "1");
  EXPECT_EQ(var(db, "14.2.1_played"), "1");
  // No enemy saw the orb.
  EXPECT_EQ(var(db, "level_2.1_unseen"), "true");
  EXPECT_EQ(var(db, "level_unseen_count"), "1");
}

TEST_F(ObjectsHostRun, APartDoorLeadsToPartTwoWhoseExitEndsTheLevel) {
  // Part 1: an atom, door 2's key, door 2. Part 2: two atoms, the exit's key, the exit.
  const std::string script = dragAlongTheMiddle(40, 300) + dragAlongTheMiddle(300, 360);
  const HostExit exit = run("2.2", script, 700);
  ASSERT_EQ(exit.status, 0) << exit.err;
  const std::string& log = exit.err;
  const size_t first = log.find("currentLevel Adventures/2/2.1");
  const size_t second = log.find("currentLevel Adventures/2/2.2");
  ASSERT_NE(first, std::string::npos) << log;
  ASSERT_NE(second, std::string::npos) << log;
  EXPECT_LT(first, second);
  EXPECT_EQ(count(log, "Level 2.2 complete: 3 of 3 atoms"), 1u) << log;

  DatabaseReader db(scratch.file("data/game.db"));
  ASSERT_TRUE(db.ok());
  const auto level = db.rows("SELECT id, mode, stars FROM level");
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0], (std::vector<std::string>{"2.2", "medium", "3"}));
  EXPECT_EQ(var(db, "atoms"), "306");
  // Each part builds a level scene of its own.
  EXPECT_EQ(var(db, "levels_played"), "2");
  EXPECT_EQ(var(db, "level_unseen_count"), "1");
}

}  // namespace
