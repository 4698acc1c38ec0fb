// The real game, headless, started straight in fixture levels: a drawn path
// collects three atoms and the exit's key and leaves through the exit door;
// a two-part level goes through its part door into part 2 and out of the
// exit there. Checked through the log and game.db.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../app/StoreTestSupport.h"
#include "engine/TestFiles.h"
#include "platform/HostProcess.h"

namespace {

using hosttest::HostExit;
using hosttest::contains;
using hosttest::count;
using hosttest::runHostBinary;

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
  // The level's first part holds an atom, door 2's key and door 2; its second
  // part two atoms, the exit's key and the exit.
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

// The brightest red, green and blue within `radius` of window point (x, y)
// of a PNG (origin top left); all -1 when it cannot be read.
struct Brightest {
  int r = -1, g = -1, b = -1;
};
Brightest brightestAround(const std::string& path, int x, int y, int radius) {
  Brightest found;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return found;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return found;
  found = {0, 0, 0};
  for (int py = std::max(0, y - radius); py <= std::min(argb->h - 1, y + radius); ++py) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + py * argb->pitch);
    for (int px = std::max(0, x - radius); px <= std::min(argb->w - 1, x + radius); ++px) {
      found.r = std::max(found.r, static_cast<int>((row[px] >> 16) & 255));
      found.g = std::max(found.g, static_cast<int>((row[px] >> 8) & 255));
      found.b = std::max(found.b, static_cast<int>(row[px] & 255));
    }
  }
  SDL_FreeSurface(argb);
  return found;
}

TEST_F(ObjectsHostRun, FieldsAndInnerDoorsShowWhetherTheyAreUp) {
  // The orb touches the switch of inner door -1 at once; the force field
  // (no delay) is on at frame 60 and off from 3.025 s to 7.025 s.
  const std::string on = scratch.file("on.png"), off = scratch.file("off.png");
  const std::string script =
      scratch.write("switch.txt", "40 down 60 220\n42 move 100 220\n44 move 140 220\n46 up 160 220\n");
  const std::vector<std::string> args{"--headless", "--size", "480x320", "--data-dir", scratch.file("data"),
                                      "--start", "2.3", "--mode", "easy", "--search-path",
                                      std::string(HALCYRA_TEST_DATA) + "/objects", "--frames", "262",
                                      "--script", script,
                                      "--screenshot", "60:" + on, "--screenshot", "260:" + off};
  const HostExit exit = runHostBinary(args, scratch.path(), HALCYRA_GAME_BINARY);
  ASSERT_EQ(exit.status, 0) << exit.err;

  // The field at design (240, 250): its pink dots, then nothing between its end dots.
  const Brightest fieldOn = brightestAround(on, 240, 70, 3);
  const Brightest fieldOff = brightestAround(off, 240, 70, 3);
  EXPECT_GT(fieldOn.r, 150);
  EXPECT_GT(fieldOn.b, 150);
  EXPECT_LT(std::max({fieldOff.r, fieldOff.g, fieldOff.b}), 60);
  // Inner door -1 at design (240, 100): its yellow bar, then only its end dots.
  const Brightest doorClosed = brightestAround(on, 240, 220, 2);
  const Brightest doorOpen = brightestAround(off, 240, 220, 2);
  EXPECT_GT(doorClosed.r, 150);
  EXPECT_GT(doorClosed.g, 150);
  EXPECT_LT(doorClosed.b, 120);
  EXPECT_LT(std::max({doorOpen.r, doorOpen.g, doorOpen.b}), 60);
  // Door -3 beside it has no switch and stays up.
  const Brightest otherDoor = brightestAround(off, 300, 220, 2);
  EXPECT_GT(otherDoor.r, 150);
}

}  // namespace
