// Every shipped replay finishes its level: the real game runs headless in the
// replay's mode on a 480 x 320 window with the replay's input script, and the
// result it saved in game.db must be the level in that mode with 3 stars.
// Every shipped level has its four replays; the drawn ones are drawn as a
// player draws, and a medium replay spends at most one power-up. A replay run
// twice gives the same frames.
//
// Under the sanitizers a whole level takes minutes, so there only a fixed
// sample plays (one level a zone in each mode and one drawn replay).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ContentGaps.h"
#include "ReplayScript.h"
#include "ZoneTable.h"
#include "content/ScratchFolder.h"
#include "platform/HostProcess.h"

namespace {

namespace fs = std::filesystem;

struct Replay {
  levels::ReplayName name;
  std::string script;
  int frames = 0;
};

void PrintTo(const Replay& r, std::ostream* out) { *out << fs::path(r.script).filename().string(); }

const fs::path& replayFolder() {
  static const fs::path folder = fs::path(HALCYRA_CONTENT_DIR) / "replays";
  return folder;
}

int sortKey(const Replay& r) {
  return (r.name.zone * 1000 + r.name.level) * 10 + (r.name.drawn ? 9 : r.name.mode[0]);
}

// content/replays/Z.L[.easy|.hard|.drawn].txt; the first line says how many frames the run needs ("# frames
// N").
std::vector<Replay> shippedReplays() {
  std::vector<Replay> replays;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(replayFolder(), ec)) {
    if (entry.path().extension() != ".txt") continue;
    Replay r;
    r.name = levels::parseReplayName(entry.path().filename().string());
    r.script = entry.path().string();
    std::ifstream in(r.script);
    std::string hash, word;
    in >> hash >> word >> r.frames;
    replays.push_back(r);
  }
  std::sort(replays.begin(), replays.end(),
            [](const Replay& a, const Replay& b) { return sortKey(a) < sortKey(b); });
  return replays;
}

// The sanitizer builds play these: in each zone level 2 in easy mode, 5 in
// medium and 6 in hard, and the first switch level drawn.
std::vector<std::string> sanitizerSample() {
  std::vector<std::string> files;
  for (int zone = 1; zone <= 4; ++zone) {
    files.push_back(levels::replayFileName(zone, 2, "easy", false));
    files.push_back(levels::replayFileName(zone, 5, "medium", false));
    files.push_back(levels::replayFileName(zone, 6, "hard", false));
  }
  files.push_back(levels::replayFileName(4, 2, "medium", true));
  return files;
}

std::vector<Replay> replaysToPlay() {
  std::vector<Replay> all = shippedReplays();
#ifdef HALCYRA_REPLAY_SAMPLE
  const std::vector<std::string> sample = sanitizerSample();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [&](const Replay& r) {
                             return std::find(sample.begin(), sample.end(),
                                              fs::path(r.script).filename().string()) == sample.end();
                           }),
            all.end());
#endif
  return all;
}

// The zone table: zone number -> number of levels.
std::map<int, int> shippedZones() { return levels::readZoneTable(HALCYRA_CONTENT_DIR); }

// The game's data folder and captured output for one replay.
struct Scratch : contenttest::ScratchFolder {
  Scratch() : ScratchFolder("halcyra-replay") {}
};

std::vector<std::vector<std::string>> query(const std::string& database, const std::string& sql,
                                            const std::vector<std::string>& values) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    for (size_t i = 0; i < values.size(); ++i)
      sqlite3_bind_text(statement, static_cast<int>(i) + 1, values[i].c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

hosttest::HostExit play(const Replay& replay, const Scratch& scratch, const std::string& data,
                        const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"--headless",
                                   "--size",
                                   "480x320",
                                   "--data-dir",
                                   scratch.file(data),
                                   "--resources",
                                   HALCYRA_RESOURCES_DIR,
                                   "--start",
                                   replay.name.id(),
                                   "--mode",
                                   replay.name.mode,
                                   "--frames",
                                   std::to_string(replay.frames),
                                   "--script",
                                   replay.script};
  args.insert(args.end(), extra.begin(), extra.end());
  // The longest replays play for minutes of game time; under the sanitizers
  // on a busy machine that has taken close to the usual minute.
  constexpr int kReplayTimeoutSeconds = 240;
  return hosttest::runHostBinary(args, scratch.path(), HALCYRA_GAME_BINARY, false, kReplayTimeoutSeconds);
}

class ShippedReplay : public ::testing::TestWithParam<Replay> {};

TEST_P(ShippedReplay, FinishesItsLevelWithThreeStarsInItsMode) {
  const Replay& replay = GetParam();
  ASSERT_TRUE(replay.name.ok) << replay.script
                              << " is not named Z.L.txt, Z.L.easy.txt, Z.L.hard.txt or Z.L.drawn.txt";
  ASSERT_GT(replay.frames, 0) << replay.script << " does not start with \"# frames N\"";
  Scratch scratch;
  const hosttest::HostExit exit = play(replay, scratch, "data");
  ASSERT_EQ(exit.status, 0) << exit.err;
  const auto rows =
      query(scratch.file("data/game.db"), "SELECT stars, mode FROM level WHERE id = ?1", {replay.name.id()});
  ASSERT_EQ(rows.size(), 1u) << "not one result saved for " << replay.name.id() << "\n" << exit.err;
  EXPECT_EQ(rows[0][1], replay.name.mode) << exit.err;
  EXPECT_EQ(rows[0][0], "3") << exit.err;
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedReplay, ::testing::ValuesIn(replaysToPlay()),
                         [](const ::testing::TestParamInfo<Replay>& param) {
                           std::string name = fs::path(param.param.script).stem().string();
                           if (param.param.name.ok && param.param.name.mode == "medium" &&
                               !param.param.name.drawn)
                             name += ".medium";
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                           return "Level_" + name;
                         });

TEST(ShippedReplays, AreNamedForTheShippedLevels) {
  const auto zones = shippedZones();
  ASSERT_FALSE(zones.empty()) << "no zone table";
  for (const Replay& r : shippedReplays()) {
    ASSERT_TRUE(r.name.ok) << r.script
                           << " is not named Z.L.txt, Z.L.easy.txt, Z.L.hard.txt or Z.L.drawn.txt";
    const auto zone = zones.find(r.name.zone);
    EXPECT_TRUE(zone != zones.end() && r.name.level <= zone->second)
        << r.script << ": the zone table does not ship level " << r.name.id();
    EXPECT_TRUE(fs::exists(fs::path(HALCYRA_CONTENT_DIR) / "Adventures" / std::to_string(r.name.zone) /
                           (std::to_string(r.name.level) + ".1.xml")))
        << r.script;
  }
}

// content/gaps.txt lists the replays still to make: exactly those may
// be missing, so a replay made without its line removed fails here too.
TEST(ShippedReplays, EveryShippedLevelHasItsFourReplays) {
  const levels::ContentGaps gaps = levels::readContentGaps(HALCYRA_CONTENT_DIR);
  ASSERT_TRUE(gaps.ok) << gaps.problem;
  for (const auto& [zone, count] : shippedZones())
    for (int level = 1; level <= count; ++level)
      for (const auto& [mode, drawn] : std::vector<std::pair<std::string, bool>>{
               {"easy", false}, {"medium", false}, {"hard", false}, {"medium", true}}) {
        const std::string file = levels::replayFileName(zone, level, mode, drawn);
        if (gaps.missing(zone, level, drawn ? "drawn" : mode))
          EXPECT_FALSE(fs::exists(replayFolder() / file)) << file << " is shipped: take its line out of gaps.txt";
        else
          EXPECT_TRUE(fs::exists(replayFolder() / file)) << "no replay " << file;
      }
  for (const levels::ContentGap& gap : gaps.gaps) {
    if (gap.kind != "missing") continue;
    int zone = 0, level = 0;
    EXPECT_TRUE(std::sscanf(gap.what.c_str(), "%d.%d", &zone, &level) == 2 && shippedZones().count(zone) &&
                level >= 1 && level <= shippedZones().at(zone))
        << "gaps.txt:" << gap.line << " names a level the zone table does not ship: " << gap.what;
  }
}

TEST(ShippedReplays, DrawnOnesAreDrawnAsAPlayerDraws) {
  for (const Replay& r : shippedReplays()) {
    if (!r.name.drawn) continue;
    const levels::ReplayScript script = levels::readReplayScript(r.script);
    ASSERT_TRUE(script.ok) << script.problem;
    for (const std::string& problem : levels::notDrawnAsAPlayer(script))
      ADD_FAILURE() << r.script << ": " << problem;
  }
}

TEST(ShippedReplays, MediumOnesSpendAtMostOnePowerUp) {
  const levels::ContentGaps gaps = levels::readContentGaps(HALCYRA_CONTENT_DIR);
  ASSERT_TRUE(gaps.ok) << gaps.problem;
  for (const Replay& r : shippedReplays()) {
    if (r.name.mode != "medium") continue;
    const levels::ReplayScript script = levels::readReplayScript(r.script);
    ASSERT_TRUE(script.ok) << script.problem;
    if (!r.name.drawn && gaps.overBudget(r.name.zone, r.name.level))
      EXPECT_GT(script.powerUps(), 1) << r.script << " spends at most one: take its line out of gaps.txt";
    else
      EXPECT_LE(script.powerUps(), 1) << r.script;
  }
}

TEST(ShippedReplays, TheSanitizerSampleIsShipped) {
  for (const std::string& file : sanitizerSample()) EXPECT_TRUE(fs::exists(replayFolder() / file)) << file;
}

TEST(ShippedReplays, ARunTwiceGivesTheSameFrames) {
  const auto replays = shippedReplays();
  ASSERT_FALSE(replays.empty());
  // A level with enemies, a power-up and a part change if there is one.
  Replay replay = replays.front();
  for (const Replay& r : replays)
    if (r.name.id() == "1.13" && r.name.mode == "medium" && !r.name.drawn) replay = r;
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
    EXPECT_TRUE(a == b) << "frame " << frame << " of " << replay.name.id() << " differs between two runs";
  }
}

// A broken dot picture on the search path is only a look: the drawn path
// still steers the orb, and the 1.1 replay still collects its three atoms
// (it once stopped at two, the path no longer moving the orb).
TEST(ShippedReplays, ABrokenPathDotPictureChangesNoRules) {
  Replay replay;
  for (const Replay& r : shippedReplays())
    if (r.name.id() == "1.1" && r.name.mode == "medium" && !r.name.drawn) replay = r;
  ASSERT_GT(replay.frames, 0);
  Scratch scratch;
  fs::create_directories(scratch.file("mine/IPhone"));
  std::ofstream(scratch.file("mine/IPhone/star.png")) << "not a picture";
  const hosttest::HostExit exit = play(replay, scratch, "data", {"--search-path", scratch.file("mine")});
  ASSERT_EQ(exit.status, 0) << exit.err;
  EXPECT_NE(exit.err.find("Level 1.1 complete: 3 of 3 atoms"), std::string::npos) << exit.err;
  const auto rows = query(scratch.file("data/game.db"), "SELECT stars FROM level WHERE id = ? AND mode = ?", {"1.1", "medium"});
  ASSERT_EQ(rows.size(), 1u) << exit.err;
  EXPECT_EQ(rows[0][0], "3");
}

}  // namespace
