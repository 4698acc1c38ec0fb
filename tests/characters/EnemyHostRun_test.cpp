// The real game started in fixture levels: an enemy patrols toward the orb,
// sees it, chases it and kills it, and the level starts again; a level
// finished in an enemy's sight is not finished unseen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/StoreTestSupport.h"
#include "engine/TestFiles.h"
#include "platform/HostProcess.h"

namespace {

using hosttest::HostExit;
using hosttest::count;
using hosttest::runHostBinary;

// Runs the game as a separate process, then judges it by the order of lines in its error output
// and by the database it leaves behind.
TEST(EnemyHostRun, AnEnemySeesChasesAndKillsThePlayerAndTheLevelRestarts) {
  enginetest::ScratchDirectory scratch;
  const std::vector<std::string> args{"--headless",    "--size",  "480x320", "--data-dir",
                                      scratch.file("data"), "--start", "5.7",     "--mode",
                                      "medium",        "--search-path", std::string(HALCYRA_TEST_DATA) + "/enemies",
                                      "--frames",      "300"};
  const HostExit exit = runHostBinary(args, scratch.path(), HALCYRA_GAME_BINARY);
  ASSERT_EQ(exit.status, 0) << exit.err;
  const std::string& log = exit.err;
  const std::string load = "currentLevel Adventures/5/7.1";
  const std::string sighting = "Enemy (kind 2) at ";
  // Exactly two loads: the start and one restart. With more frames the player could die again and
  // add a third.
  ASSERT_EQ(count(log, load), 2u) << log;
  // The second search begins one character later, or it would find the first load again.
  const size_t firstLoad = log.find(load), secondLoad = log.find(load, firstLoad + 1);
  const size_t seen = log.find(sighting);
  ASSERT_NE(seen, std::string::npos) << log;
  EXPECT_GT(seen, firstLoad);
  EXPECT_LT(seen, secondLoad) << "seen in the first run of the level, before the restart";
  // Searching from the sighting's position ties this text to that enemy's line or a later one.
  EXPECT_NE(log.find("sees the player", seen), std::string::npos);
  // Box2D is locked during its step, so the kill and the restart must wait until the step is over
  // before removing bodies.
  EXPECT_EQ(log.find("LevelScene: a body was destroyed inside the world step"), std::string::npos);

  // Opened only after the game has exited, from the directory passed as --data-dir.
  DatabaseReader db(scratch.file("data/game.db"));
  ASSERT_TRUE(db.ok());
  const auto played = db.rows("SELECT value FROM var WHERE name = 'levels_played'");
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0][0], "2") << "the restart builds the level again";
  EXPECT_TRUE(db.rows("SELECT * FROM level").empty()) << "a lost level saves no result";
}

// A drag from the orb straight to the exit on the right, after the level's fade-in.
constexpr const char* kWalkToTheExit =
    "40 down 60 160\n42 move 100 160\n44 move 140 160\n46 move 180 160\n48 move 220 160\n"
    "50 move 260 160\n52 move 300 160\n54 move 340 160\n56 move 380 160\n58 move 420 160\n"
    "60 move 460 160\n62 up 460 160\n";

// The same walk is made in two levels that differ only in the enemy, so a difference in the count
// comes from being seen.
TEST(EnemyHostRun, ALevelCompletedInSightOfAnEnemyDoesNotCountAsUnseen) {
  struct Case {
    const char* level;
    const char* unseenCount;  // the store's level_unseen_count afterwards
  };
  // 5.5 is 5.6 without its enemy.
  const Case cases[] = {{"5.6", "(none)"}, {"5.5", "1"}};
  for (const Case& c : cases) {
    enginetest::ScratchDirectory scratch;
    // The script's last event is at frame 62; the remaining frames leave time to reach the exit
    // and save the result.
    const std::vector<std::string> args{
        "--headless", "--size",   "480x320", "--data-dir", scratch.file("data"),
        "--start",    c.level,    "--mode",  "medium",     "--search-path",
        std::string(HALCYRA_TEST_DATA) + "/enemies", "--frames", "420", "--script",
        scratch.write("walk.txt", kWalkToTheExit)};
    const HostExit exit = runHostBinary(args, scratch.path(), HALCYRA_GAME_BINARY);
    ASSERT_EQ(exit.status, 0) << exit.err;
    EXPECT_EQ(count(exit.err, std::string("Level ") + c.level + " complete"), 1u) << exit.err;
    // The leading '(' marks the level with the enemy: one sighting expected in 5.6, none in 5.5.
    EXPECT_EQ(count(exit.err, "sees the player"), c.unseenCount[0] == '(' ? 1u : 0u) << exit.err;

    DatabaseReader db(scratch.file("data/game.db"));
    ASSERT_TRUE(db.ok());
    // Both runs must save a result, which shows that a missing unseen count is not caused by an
    // unfinished level.
    EXPECT_EQ(db.rows("SELECT * FROM level").size(), 1u) << c.level;
    const auto rows = db.rows("SELECT value FROM var WHERE name = 'level_unseen_count'");
    EXPECT_EQ(rows.empty() ? std::string("(none)") : rows[0][0], c.unseenCount) << c.level;
  }
}

}  // namespace
