// The real game started straight in a level: a drawn path through the three
// atoms of a fixture level to its exit, on a phone and on a tablet, checked
// through the log and game.db; and a level that cannot be loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../app/StoreTestSupport.h"
#include "engine/TestFiles.h"
#include "platform/HostProcess.h"

namespace {

using hosttest::HostExit;
using hosttest::contains;
using hosttest::count;
using hosttest::runHostBinary;

// The text form goes to the command line and the numbers into the script's points, so both must
// describe the same window. The scale is window points per design point.
struct Screen {
  const char* size;
  float width, height, scale;
};

// Design point (x, y) of the level as a script's window point (origin top left).
std::string at(const Screen& screen, float x, float y) {
  // The design is 480 wide and is centred across the window; any spare width is halved. Both
  // screens used here fill their width, so the offset is 0. The y axis is turned over after
  // scaling: design y 160 on the tablet is 768 - 341.3, cut to 426.
  const int longSide = static_cast<int>(screen.width);
  const int offset = (longSide - static_cast<int>(480 * screen.scale)) / 2;
  std::ostringstream out;
  out << static_cast<int>(x * screen.scale + offset) << " " << static_cast<int>(screen.height - y * screen.scale);
  return out.str();
}

// After the 0.5 s fade that brings the level in (touches wait for it): from
// the orb along the row of atoms, over the key, to the exit door.
std::string pathScript(const Screen& screen) {
  // One stroke at design height 160: down at frame 40, ten moves from x 100 to 460 at frames 42 to
  // 60, and up at frame 62 on the last point.
  std::ostringstream script;
  script << "40 down " << at(screen, 60, 160) << "\n";
  int frame = 42;
  for (float x = 100; x <= 460; x += 40, frame += 2) script << frame << " move " << at(screen, x, 160) << "\n";
  script << frame << " up " << at(screen, 460, 160) << "\n";
  return script.str();
}

// A game.db as the game creates it, holding `values` in its `var` table.
void seedStore(const std::string& file, const std::vector<std::pair<std::string, std::string>>& values) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  std::string sql =
      "CREATE TABLE var (name VARCHAR PRIMARY KEY  NOT NULL  UNIQUE, value VARCHAR);"
      "CREATE TABLE level (id VARCHAR, mode VARCHAR NOT NULL DEFAULT medium, time INTEGER, stars INTEGER, "
      "score INTEGER, PRIMARY KEY(id, mode));";
  for (const auto& [name, value] : values) sql += "REPLACE INTO var VALUES('" + name + "', '" + value + "');";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

std::string storedVar(const std::string& file, const std::string& name) {
  DatabaseReader db(file);
  const auto rows = db.rows("SELECT value FROM var WHERE name = '" + name + "'");
  return rows.empty() ? std::string("(none)") : rows[0][0];
}

class LevelHostRun : public ::testing::Test {
 protected:
  // The run ends by itself after 420 frames, well after the stroke is over at frame 62, so there
  // is time left for the results to appear. Tests append their script to the returned list.
  std::vector<std::string> args(const std::string& dataName, const Screen& screen, const std::string& start) {
    return {"--headless", "--size", screen.size, "--data-dir", scratch.file(dataName), "--start", start, "--mode",
            "medium", "--search-path", std::string(HALCYRA_TEST_DATA) + "/level", "--frames", "420"};
  }
  enginetest::ScratchDirectory scratch;
};

TEST_F(LevelHostRun, ADrawnPathCollectsTheThreeAtomsAndLeavesThroughTheExit) {
  const Screen screens[] = {{"480x320", 480, 320, 1.0f}, {"1024x768", 1024, 768, 1024.0f / 480}};
  int run = 0;
  for (const Screen& screen : screens) {
    // Each screen gets a data folder of its own. With a shared one the second run would find the
    // first one's store, and the counters expected to be 1 below would no longer hold.
    const std::string data = "data" + std::to_string(++run);
    std::vector<std::string> a = args(data, screen, "1.1");
    a.push_back("--script");
    a.push_back(scratch.write("path" + std::to_string(run) + ".txt", pathScript(screen)));
    const HostExit exit = runHostBinary(a, scratch.path(), HALCYRA_GAME_BINARY);
    ASSERT_EQ(exit.status, 0) << exit.err;
    const std::string& log = exit.err;
    EXPECT_TRUE(contains(log, "currentLevel Adventures/1/1.1")) << screen.size;
    EXPECT_TRUE(contains(log, "Atom collected: 1/3")) << screen.size << "\n" << log;
    EXPECT_TRUE(contains(log, "Atom collected: 2/3")) << screen.size;
    EXPECT_TRUE(contains(log, "Atom collected: 3/3")) << screen.size;
    // Exactly once: a finish reported twice would otherwise go unnoticed by a plain search.
    EXPECT_EQ(count(log, "Level 1.1 complete: 3 of 3 atoms"), 1u) << screen.size << "\n" << log;

    DatabaseReader db(scratch.file(data + "/game.db"));
    ASSERT_TRUE(db.ok());
    const auto level = db.rows("SELECT id, mode, stars, score FROM level");
    ASSERT_EQ(level.size(), 1u) << screen.size;
    EXPECT_EQ(level[0], (std::vector<std::string>{"1.1", "medium", "3", "0"})) << screen.size;
    // A missing row reads as "(none)", which keeps it apart from a stored value. That is why the
    // atoms are checked twice, for being there at all and for not being 0.
    auto var = [&db](const std::string& name) {
      const auto rows = db.rows("SELECT value FROM var WHERE name = '" + name + "'");
      return rows.empty() ? std::string("(none)") : rows[0][0];
    };
    EXPECT_EQ(var("levels_played"), "1") << screen.size;
    EXPECT_EQ(var("14.1.1_played"), "1") << screen.size;
    EXPECT_EQ(var("level_unseen_count"), "1") << screen.size;
    EXPECT_NE(var("atoms"), "(none)") << "the atom currency is saved with the result";
    EXPECT_NE(var("atoms"), "0");
  }
}

TEST_F(LevelHostRun, APartDoorLeadsToThePartOfItsId) {
  const Screen phone{"480x320", 480, 320, 1.0f};
  std::vector<std::string> a = args("data", phone, "1.2");
  a.push_back("--script");
  a.push_back(scratch.write("path.txt", pathScript(phone)));
  a.push_back("--screenshot");
  a.push_back("400:" + scratch.file("part2.png"));
  const HostExit exit = runHostBinary(a, scratch.path(), HALCYRA_GAME_BINARY);
  ASSERT_EQ(exit.status, 0) << exit.err;
  const std::string& log = exit.err;
  // The positions in the log stand for time: part 1 is opened, an atom is collected in it, and
  // only then is part 2 opened. Each is first checked to be present, since a missing text gives
  // npos, the largest value, and would spoil the comparisons.
  const size_t first = log.find("currentLevel Adventures/1/2.1");
  const size_t atom = log.find("Atom collected: 1/3");
  const size_t second = log.find("currentLevel Adventures/1/2.2");
  ASSERT_NE(first, std::string::npos) << log;
  ASSERT_NE(atom, std::string::npos) << log;
  ASSERT_NE(second, std::string::npos) << "the part door leads to part 2\n" << log;
  EXPECT_LT(first, atom);
  EXPECT_LT(atom, second);
  EXPECT_FALSE(contains(log, "complete:")) << "a part door does not end the level";
  DatabaseReader db(scratch.file("data/game.db"));
  EXPECT_TRUE(db.rows("SELECT * FROM level").empty());
  const auto played = db.rows("SELECT value FROM var WHERE name = 'levels_played'");
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0][0], "2") << "each part's scene build counts";
}

TEST_F(LevelHostRun, ALevelThatCannotBeLoadedSaysSoAndTheBackKeyLeaves) {
  const Screen phone{"480x320", 480, 320, 1.0f};
  std::vector<std::string> a = args("data", phone, "7.7");
  a.push_back("--script");
  // A tap in the middle of the window at frames 40 and 41 comes before the back key at frame 60.
  // The error must still be logged just once, the process must end with status 0, and no level
  // result may be stored.
  a.push_back(scratch.write("back.txt", "40 down 240 160\n41 up 240 160\n60 back\n"));
  const HostExit exit = runHostBinary(a, scratch.path(), HALCYRA_GAME_BINARY);
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_TRUE(contains(exit.err, "Error: Failed to load level")) << exit.err;
  EXPECT_EQ(count(exit.err, "Error: Failed to load level"), 1u);
  DatabaseReader db(scratch.file("data/game.db"));
  EXPECT_TRUE(db.rows("SELECT * FROM level").empty());
}

// Thousands of walls at one point once overflowed the physics world's pair
// buffer (a crash after seconds of stalled frames); now the part is refused
// at once with its count, and the back key leads out as for any failed load.
TEST_F(LevelHostRun, AnOverfullPartIsRefusedWithItsCount) {
  std::string level = "<level>\n<player x=\"60\" y=\"140\"/>\n";
  for (int i = 0; i < 5000; ++i) level += "<wall x=\"240\" y=\"160\" angle=\"0\" image=\"wall_half.png\"/>\n";
  scratch.write("mine/Adventures/1/1.1.xml", level + "</level>\n");
  std::vector<std::string> a = {"--headless",    "--data-dir",         scratch.file("data"), "--start", "1.1",
                                "--search-path", scratch.file("mine"), "--frames",           "90"};
  a.push_back("--script");
  a.push_back(scratch.write("back.txt", "60 back\n"));
  const HostExit exit = runHostBinary(a, scratch.path(), HALCYRA_GAME_BINARY);
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_TRUE(
      contains(exit.err, "refused: 5002 elements (1 level, 1 player, 5000 wall); a part holds at most 400"))
      << exit.err;
  EXPECT_EQ(count(exit.err, "Error: Failed to load level"), 1u) << exit.err;
}

// Stored numbers no slider or counter could have written, played through
// the real game: the level still plays at a sound speed and finishes with its
// three atoms, and counters at the top of their range stay there (a speed of
// nan once made the orb vanish and "finished" the level with 0 atoms; 0 froze
// it; 2147483647 atoms wrapped to -2147483643).
TEST_F(LevelHostRun, StoredNumbersOutOfTheirRangePlayAsTheDefaults) {
  const Screen phone{"480x320", 480, 320, 1.0f};
  struct Case {
    const char* name;
    const char* value;
    const char* atomsAfter;
  } cases[] = {{"game_speed", "nan", "306"},
               {"game_speed", "3.4e38", "306"},
               {"game_speed", "0", "306"},
               {"game_speed", "-1", "306"},
               {"atoms", "2147483647", "2147483647"}};
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    const std::string data = "seeded" + std::to_string(++run);
    std::filesystem::create_directories(scratch.file(data));
    seedStore(scratch.file(data + "/game.db"), {{"atoms", "300"},
                                                {c.name, c.value},
                                                {"levels_played", "2147483647"},
                                                {"14.1.1_played", "2147483647"}});
    std::vector<std::string> a = args(data, phone, "1.1");
    a.push_back("--script");
    a.push_back(scratch.write("path-seeded.txt", pathScript(phone)));
    const HostExit exit = runHostBinary(a, scratch.path(), HALCYRA_GAME_BINARY);
    ASSERT_EQ(exit.status, 0) << exit.err;
    EXPECT_EQ(count(exit.err, "Level 1.1 complete: 3 of 3 atoms"), 1u) << exit.err;
    const std::string file = scratch.file(data + "/game.db");
    EXPECT_EQ(storedVar(file, "atoms"), c.atomsAfter);
    EXPECT_EQ(storedVar(file, "levels_played"), "2147483647");
    EXPECT_EQ(storedVar(file, "14.1.1_played"), "2147483647");
  }
}

// Another process holds game.db exclusively while the game starts and plays
// a level: start-up does not wait seconds a statement, the unread atom count
// is not saved over (it once became 6 over a stored 1000), and the level's
// result lands once the lock is gone.
TEST_F(LevelHostRun, ALockedStoreAtStartUpLosesNoProgress) {
  const Screen phone{"480x320", 480, 320, 1.0f};
  std::filesystem::create_directories(scratch.file("locked"));
  const std::string file = scratch.file("locked/game.db");
  seedStore(file, {{"atoms", "1000"}, {"levels_played", "7"}});
  OtherProcessLock other(file, "EXCLUSIVE");
  ASSERT_TRUE(other.held());
  std::vector<std::string> a = args("locked", phone, "1.1");
  a.push_back("--script");
  a.push_back(scratch.write("path-locked.txt", pathScript(phone)));
  // Held through start-up and the whole level, and let go once the level has
  // ended (the game's log says so): its save then waits for the lock. The
  // game waits for its saver at exit.
  std::thread release([&other, log = scratch.file("host.stderr")] {
    for (int waited = 0; waited < 1200; ++waited) {
      if (hosttest::slurp(log).find("complete:") != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    other.release();
  });
  const HostExit exit = runHostBinary(a, scratch.path(), HALCYRA_GAME_BINARY);
  release.join();
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_EQ(count(exit.err, "Level 1.1 complete: 3 of 3 atoms"), 1u) << exit.err;
  EXPECT_TRUE(contains(exit.err, "The atom count could not be read")) << exit.err;
  EXPECT_EQ(storedVar(file, "atoms"), "1006") << exit.err;
  EXPECT_EQ(storedVar(file, "levels_played"), "8");
  DatabaseReader db(file);
  EXPECT_EQ(db.rows("SELECT id, mode, stars FROM level"),
            (std::vector<std::vector<std::string>>{{"1.1", "medium", "3"}}));
}

}  // namespace
