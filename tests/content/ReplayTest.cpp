// Every shipped replay finishes its level: the real game runs headless in
// medium mode on a 480 x 320 window with the replay's input script, and the
// result it saved in game.db must be the level with 3 stars. A replay run
// twice gives the same frames.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/ScratchFolder.h"
#include "platform/HostProcess.h"

namespace {

namespace fs = std::filesystem;

struct Replay {
  std::string level;  // "Z.L"
  std::string script;
  int frames = 0;
};

void PrintTo(const Replay& r, std::ostream* out) { *out << r.level; }

// content/replays/Z.L.txt; the first line says how many frames the run needs ("# frames N").
std::vector<Replay> shippedReplays() {
  std::vector<Replay> replays;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(HALCYRA_CONTENT_DIR) / "replays", ec)) {
    if (entry.path().extension() != ".txt") continue;
    Replay r;
    r.level = entry.path().stem().string();
    r.script = entry.path().string();
    std::ifstream in(r.script);
    std::string hash, word;
    in >> hash >> word >> r.frames;
    replays.push_back(r);
  }
  auto key = [](const Replay& r) {
    int z = 0, l = 0;
    std::sscanf(r.level.c_str(), "%d.%d", &z, &l);
    return z * 100 + l;
  };
  std::sort(replays.begin(), replays.end(), [&](const Replay& a, const Replay& b) { return key(a) < key(b); });
  return replays;
}

// The game's data folder and captured output for one replay.
struct Scratch : contenttest::ScratchFolder {
  Scratch() : ScratchFolder("halcyra-replay") {}
};

std::vector<std::vector<std::string>> query(const std::string& database, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK)
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
      }
      rows.push_back(row);
    }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

hosttest::HostExit play(const Replay& replay, const Scratch& scratch, const std::string& data,
                        const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"--headless",  "--size",  "480x320", "--data-dir", scratch.file(data),
                                   "--resources", HALCYRA_RESOURCES_DIR, "--start", replay.level,
                                   "--mode",      "medium",  "--frames", std::to_string(replay.frames),
                                   "--script",    replay.script};
  args.insert(args.end(), extra.begin(), extra.end());
  // The longest replays play for minutes of game time; under the sanitizers
  // on a busy machine that has taken close to the usual minute.
  constexpr int kReplayTimeoutSeconds = 240;
  return hosttest::runHostBinary(args, scratch.path(), HALCYRA_GAME_BINARY, false, kReplayTimeoutSeconds);
}

class ShippedReplay : public ::testing::TestWithParam<Replay> {};

TEST_P(ShippedReplay, FinishesItsLevelWithThreeStarsInMediumMode) {
  const Replay& replay = GetParam();
  ASSERT_GT(replay.frames, 0) << replay.script << " does not start with \"# frames N\"";
  Scratch scratch;
  const hosttest::HostExit exit = play(replay, scratch, "data");
  ASSERT_EQ(exit.status, 0) << exit.err;
  const auto rows = query(scratch.file("data/game.db"),
                          "SELECT stars FROM level WHERE id = '" + replay.level + "' AND mode = 'medium'");
  ASSERT_EQ(rows.size(), 1u) << "no medium result saved for " << replay.level << "\n" << exit.err;
  EXPECT_EQ(rows[0][0], "3") << exit.err;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedReplay, ::testing::ValuesIn(shippedReplays()),
                         [](const ::testing::TestParamInfo<Replay>& param) {
                           std::string name = "Level_" + param.param.level;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

TEST(ShippedReplays, CoverTheShippedLevels) {
  // Every replay names a level the zone table ships.
  for (const Replay& r : shippedReplays()) {
    int zone = 0, level = 0;
    ASSERT_EQ(std::sscanf(r.level.c_str(), "%d.%d", &zone, &level), 2) << r.script;
    EXPECT_TRUE(fs::exists(fs::path(HALCYRA_CONTENT_DIR) / "Adventures" / std::to_string(zone) /
                           (std::to_string(level) + ".1.xml")))
        << r.script;
  }
}

TEST(ShippedReplays, ARunTwiceGivesTheSameFrames) {
  const auto replays = shippedReplays();
  ASSERT_FALSE(replays.empty());
  // A level with enemies, a power-up and a part change if there is one.
  Replay replay = replays.front();
  for (const Replay& r : replays)
    if (r.level == "1.13") replay = r;
  Scratch scratch;
  auto shotsOf = [&](const std::string& run) {
    std::vector<std::string> args;
    for (int frame : {replay.frames / 3, 2 * replay.frames / 3, replay.frames - 1}) {
      args.push_back("--screenshot");
      args.push_back(std::to_string(frame) + ":" + scratch.file(run + std::to_string(frame) + ".png"));
    }
    return args;
  };
  ASSERT_EQ(play(replay, scratch, "data-a", shotsOf("a")).status, 0);
  ASSERT_EQ(play(replay, scratch, "data-b", shotsOf("b")).status, 0);
  for (int frame : {replay.frames / 3, 2 * replay.frames / 3, replay.frames - 1}) {
    const std::string a = hosttest::slurp(scratch.file("a" + std::to_string(frame) + ".png"));
    const std::string b = hosttest::slurp(scratch.file("b" + std::to_string(frame) + ".png"));
    ASSERT_FALSE(a.empty()) << "frame " << frame << " was not saved";
    EXPECT_TRUE(a == b) << "frame " << frame << " of " << replay.level << " differs between two runs";
  }
}

// A broken dot picture on the search path is only a look: the drawn path
// still steers the orb, and the 1.1 replay still collects its three atoms
// (it once stopped at two, the path no longer moving the orb).
TEST(ShippedReplays, ABrokenPathDotPictureChangesNoRules) {
  Replay replay;
  for (const Replay& r : shippedReplays())
    if (r.level == "1.1") replay = r;
  ASSERT_GT(replay.frames, 0);
  Scratch scratch;
  fs::create_directories(scratch.file("mine/IPhone"));
  std::ofstream(scratch.file("mine/IPhone/star.png")) << "not a picture";
  const hosttest::HostExit exit = play(replay, scratch, "data", {"--search-path", scratch.file("mine")});
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_NE(exit.err.find("Level 1.1 complete: 3 of 3 atoms"), std::string::npos) << exit.err;
  const auto rows = query(scratch.file("data/game.db"), "SELECT stars FROM level WHERE id = '1.1'");
  ASSERT_EQ(rows.size(), 1u) << exit.err;
  EXPECT_EQ(rows[0][0], "3");
}

}  // namespace
