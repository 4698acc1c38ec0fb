// levelplan --game proves a plan by playing it in the real game. The game
// must play the level files the plan was made on: a resources folder that
// still holds an older copy (the content target not yet rebuilt after an
// edit) would otherwise prove the old level and ship a replay that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/ScratchFolder.h"
#include "platform/HostProcess.h"

namespace {

namespace fs = std::filesystem;

// A whole plan played in the game, under a sanitizer too.
constexpr int kPlanTimeoutSeconds = 180;

// levelplan proving `id` planned on `adventures`; what it printed on either stream.
hosttest::HostExit levelplan(const contenttest::ScratchFolder& scratch, const std::string& adventures,
                             const std::string& id) {
  hosttest::HostExit exit =
      hosttest::runHostBinary({"--resources", HALCYRA_RESOURCES_DIR, "--game", HALCYRA_GAME_BINARY, "--tries",
                               "3", "--out", scratch.file("replays"), adventures, id},
                              scratch.path(), HALCYRA_LEVELPLAN_BINARY, false, kPlanTimeoutSeconds);
  exit.out += exit.err;
  return exit;
}

// The resources know no zone 9: only the planned folder has it.
TEST(LevelplanGameRun, PlaysTheLevelFilesItPlannedOnNotTheResourcesCopy) {
  contenttest::ScratchFolder scratch("levelplan");
  const fs::path planned = fs::path(scratch.path()) / "mine" / "Adventures";
  fs::create_directories(planned / "9");
  fs::copy_file(fs::path(HALCYRA_CONTENT_DIR) / "Adventures" / "1" / "1.1.xml", planned / "9" / "1.1.xml");
  ASSERT_FALSE(fs::exists(fs::path(HALCYRA_RESOURCES_DIR) / "Adventures" / "9"));

  const hosttest::HostExit run = levelplan(scratch, planned.string(), "9.1");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("9.1 medium: finished with 3 atoms in the game"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(scratch.file("replays/9.1.txt"))) << run.out;
}

TEST(LevelplanGameRun, AFolderTheGameCannotReadLevelsFromIsRefused) {
  contenttest::ScratchFolder scratch("levelplan");
  const fs::path planned = fs::path(scratch.path()) / "levels";
  fs::create_directories(planned / "1");
  fs::copy_file(fs::path(HALCYRA_CONTENT_DIR) / "Adventures" / "1" / "1.1.xml", planned / "1" / "1.1.xml");

  const hosttest::HostExit run = levelplan(scratch, planned.string(), "1.1");
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_NE(run.out.find("must be a folder named Adventures"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(scratch.file("replays/1.1.txt")));
}

}  // namespace
