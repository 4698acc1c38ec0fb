/*
 * Tests the global game record: what start-up derives from the screen size, what it loads from the
 * store, and how settings, atoms and level progress go back. The screen and start-up tests run
 * setDeviceSize on the global record over a scratch data directory, since that one call sets the
 * metrics and loads the stored values. The record tests use a record of their own and never start
 * it up. Where a value must have reached the file, a separate DatabaseReader looks for it there.
 */
#include "app/GameData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/LevelResultSupport.h"
#include "app/SQLiteDatabase.h"
#include "app/StoreTestSupport.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "support/FreshGameData.h"

namespace {

// One screen size with everything start-up should derive from it. The fonts are in the order
// small, medium, large, and logLine is text that must appear in the log.
struct ScreenCase {
  const char* name;
  float width, height;
  const char* resourceDir;
  int fonts[3];
  float scale;
  float contentScaleFactor;
  const char* logLine;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class GameDataScreenTest : public ::testing::TestWithParam<ScreenCase> {
 protected:
  // Declared before the directory, so it is set up first and torn down last, after the scratch
  // directory has gone.
  gametest::FreshGameData fresh;
  ScratchDataDirectory dir;
};

// For 1280 × 800 the sides give 800 / 320 = 2.5 and 1280 / 480 = 2.67, so Scale is 2.5, PtmRatio
// is 2.5 × 32 = 80 and the content scale factor is 2.1333333 / 2.5 = 0.853333. The long side picks
// the class: from 650 it is IPad, from 1500 IPadHD. The cases at 649 and 1499 hold those borders,
// so moving a threshold by one point fails a case.
TEST_P(GameDataScreenTest, ScreenClassScaleAndFonts) {
  const ScreenCase& c = GetParam();
  // Created before setDeviceSize, because the screen line is logged during that call.
  LogRecorder log;
  GameData.setDeviceSize(engine::Size(c.width, c.height));

  EXPECT_EQ(GameData.ResourceDir, c.resourceDir);
  EXPECT_EQ(GameData.FontNumbers[0], c.fonts[0]);
  EXPECT_EQ(GameData.FontNumbers[1], c.fonts[1]);
  EXPECT_EQ(GameData.FontNumbers[2], c.fonts[2]);
  EXPECT_EQ(GameData.GetFontPath(eFontSmall), "Fonts/" + std::to_string(c.fonts[0]) + ".fnt");
  EXPECT_EQ(GameData.GetFontPath(eFontMedium), "Fonts/" + std::to_string(c.fonts[1]) + ".fnt");
  EXPECT_EQ(GameData.GetFontPath(eFontLarge), "Fonts/" + std::to_string(c.fonts[2]) + ".fnt");
  EXPECT_NEAR(GameData.Scale, c.scale, 1e-4);
  EXPECT_NEAR(GameData.PtmRatio, c.scale * 32, 1e-3);
  EXPECT_NEAR(engine::Director::shared().getContentScaleFactor(), c.contentScaleFactor, 1e-4);
  EXPECT_TRUE(log.contains(c.logLine)) << "expected log line: " << c.logLine;
}

// Scale is the smaller of S/320 and L/480; the content scale factor is the
// class's design numerator (1, 2.1333333, 4.2666669) over Scale.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GameDataScreenTest,
    ::testing::Values(
        ScreenCase{"Phone480x320", 480, 320, "IPhone/", {1, 3, 4}, 1.0f, 1.0f, "Screen size is 480.000000 X 320.000000 "},
        ScreenCase{"Tablet1024x768", 1024, 768, "IPad/", {4, 5, 6}, 2.133333f, 1.0f,
                   "Screen size is 1024.000000 X 768.000000 Scale is 2.133333"},
        ScreenCase{"TabletPortrait768x1024", 768, 1024, "IPad/", {4, 5, 6}, 2.133333f, 1.0f,
                   "Screen size is 768.000000 X 1024.000000 Scale is 2.133333"},
        ScreenCase{"Tablet1280x800", 1280, 800, "IPad/", {4, 5, 6}, 2.5f, 0.853333f,
                   "Screen size is 1280.000000 X 800.000000 Scale is 2.500000"},
        ScreenCase{"LargeTablet2048x1536", 2048, 1536, "IPadHD/", {6, 7, 8}, 4.266667f, 1.0f,
                   "Screen size is 2048.000000 X 1536.000000 Scale is 4.266667"},
        ScreenCase{"TabletAtL650", 650, 400, "IPad/", {4, 5, 6}, 1.25f, 1.706666f,
                   "Screen size is 650.000000 X 400.000000 Scale is 1.250000"},
        ScreenCase{"PhoneBelowL650", 649, 400, "IPhone/", {1, 3, 4}, 1.25f, 0.8f, "Screen size is 649.000000 X 400.000000 "},
        ScreenCase{"LargeTabletAtL1500", 1500, 900, "IPadHD/", {6, 7, 8}, 2.8125f, 1.517037f,
                   "Screen size is 1500.000000 X 900.000000 Scale is 2.812500"},
        ScreenCase{"TabletBelowL1500", 1499, 900, "IPad/", {4, 5, 6}, 2.8125f, 0.758518f,
                   "Screen size is 1499.000000 X 900.000000 Scale is 2.812500"},
        // Sides are truncated before the class and Scale are chosen.
        ScreenCase{"FractionalSides", 1024.9f, 768.7f, "IPad/", {4, 5, 6}, 2.133333f, 1.0f,
                   "Screen size is 1024.900024 X 768.700012 Scale is 2.133333"}),
    [](const ::testing::TestParamInfo<ScreenCase>& testCase) { return std::string(testCase.param.name); });

// Start-up writes the global record; each test puts it back as it found it.
class GameDataStartUp : public ::testing::Test {
 protected:
  gametest::FreshGameData fresh;
};

TEST_F(GameDataStartUp, AFreshStoreGivesTheFirstStartSettings) {
  ScratchDataDirectory dir;
  // These fields get values other than the expected ones, so the checks below pass only if
  // start-up itself puts them back.
  GameData.RewardsEnabled = true;
  GameData.EnemyCount = 4;
  GameData.PreviousAtoms = 2;
  GameData.Unseen = false;
  GameData.MenuGridStartPage = 3;
  GameData.setDeviceSize(engine::Size(480, 320));

  EXPECT_TRUE(GameData.get_MusicOn());
  EXPECT_TRUE(GameData.get_SoundOn());
  EXPECT_FLOAT_EQ(GameData.MusicVolume, 1.0f);
  EXPECT_FLOAT_EQ(GameData.SoundFXVolume, 1.0f);
  EXPECT_EQ(GameData.GameMode, 13);
  EXPECT_FLOAT_EQ(GameData.GameSpeed, 1.0f);
  // The count comes from the store, which a first start fills with 300; a bare record holds 0.
  EXPECT_EQ(GameData.Atoms, 300);
  EXPECT_FALSE(GameData.RewardsEnabled);
  EXPECT_EQ(GameData.EnemyCount, 0);
  EXPECT_EQ(GameData.PreviousAtoms, 0);
  EXPECT_TRUE(GameData.Unseen);
  EXPECT_EQ(GameData.MenuGridStartPage, 0);
}

TEST_F(GameDataStartUp, StoredSettingsAreLoadedAndSettingsAreWrittenBack) {
  ScratchDataDirectory dir;
  {
    // The inner block closes this store before start-up opens the same file, so the record reads
    // what was written to disk and two stores never share it.
    SQLiteDatabase store;
    store.Init();
    store.SetVarAsBool("music_on", false);
    // Written as "0" and not "false", so the other spelling of a false value is covered as well.
    store.SetVar("sound_on", "0");
    store.SetVarAsFloat("music_volume", 0.25f);
    store.SetVarAsFloat("soundfx_volume", 0.5f);
    store.SetVarAsInt("game_mode", 15);
    store.SetVar("game_speed", "1.5");
    store.SetVarAsInt("atoms", 12);
  }
  GameData.setDeviceSize(engine::Size(1024, 768));
  EXPECT_FALSE(GameData.get_MusicOn());
  EXPECT_FALSE(GameData.get_SoundOn());
  EXPECT_FLOAT_EQ(GameData.MusicVolume, 0.25f);
  EXPECT_FLOAT_EQ(GameData.SoundFXVolume, 0.5f);
  EXPECT_EQ(GameData.GameMode, 15);
  EXPECT_FLOAT_EQ(GameData.GameSpeed, 1.5f);
  EXPECT_EQ(GameData.Atoms, 12);

  // The setters change the field and the stored value together, so no separate save is needed
  // after them.
  GameData.put_MusicOn(true);
  GameData.put_SoundOn(true);
  EXPECT_TRUE(GameData.get_MusicOn());
  // A second connection reads the file itself, so a value held only in the record's memory would
  // not pass.
  DatabaseReader reader(dir.databaseFile());
  const std::vector<std::vector<std::string>> stored{{"music_on", "true"}, {"sound_on", "true"}};
  EXPECT_EQ(reader.rows("SELECT name, value FROM var WHERE name IN ('music_on', 'sound_on') ORDER BY name"),
            stored);
}

// Stored numbers are read as finite values within their setting's range;
// anything else gives the default, with one warning (a game speed of nan or
// 3.4e38 once made the orb and the walls vanish, 0 froze the level).
TEST_F(GameDataStartUp, StoredNumbersOutsideTheirRangeGiveTheDefaults) {
  struct Case {
    const char* name;
    const char* stored;
    // A float for every setting, whole numbers included. 2147483647 is rounded when stored here,
    // and the count read back is rounded in the same way by its cast, so the two still compare
    // equal.
    float read;  // what the record holds
    bool warned;
  } cases[] = {
      {"game_speed", "nan", 1.0f, true},     {"game_speed", "inf", 1.0f, true},
      {"game_speed", "3.4e38", 1.0f, true},  {"game_speed", "0", 1.0f, true},
      {"game_speed", "-1", 1.0f, true},      {"game_speed", "1e30", 1.0f, true},
      {"game_speed", "fast", 1.0f, true},    {"game_speed", "0.5", 0.5f, false},
      {"game_speed", "2.0", 2.0f, false},    {"music_volume", "2", 1.0f, true},
      {"music_volume", "-0.5", 1.0f, true},  {"music_volume", "0.000000", 0.0f, false},
      {"soundfx_volume", "nan", 1.0f, true}, {"game_mode", "99", 13.0f, true},
      {"game_mode", "15", 15.0f, false},     {"atoms", "-5", 0.0f, true},
      {"atoms", "1e30", 1.0f, false},        {"atoms", "2147483647", 2147483647.0f, false},
      {"atoms", "99999999999", 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.stored);
    // Each case has a directory and a store of its own, so a bad value from one case cannot cause
    // a warning in the next.
    ScratchDataDirectory dir;
    {
      SQLiteDatabase store;
      store.Init();
      store.SetVar(c.name, c.stored);
    }
    LogRecorder log;
    GameData.setDeviceSize(engine::Size(480, 320));
    const std::string name = c.name;
    // Picks the field that belongs to the stored name. Atoms "1e30" gives 1 without a warning,
    // because a whole number is read up to the first character that is not a digit.
    const float read = name == "game_speed"       ? GameData.GameSpeed
                       : name == "music_volume"   ? GameData.MusicVolume
                       : name == "soundfx_volume" ? GameData.SoundFXVolume
                       : name == "game_mode"      ? static_cast<float>(GameData.GameMode)
                                                  : static_cast<float>(GameData.Atoms);
    EXPECT_EQ(read, c.read);
    // Counts the warnings for this setting alone: one for a refused value, none for an accepted
    // one such as a volume of 0, which is in range.
    EXPECT_EQ(log.countContaining("Stored " + name), c.warned ? 1u : 0u);
  }
}

// Another process held game.db exclusively while the game started: the atom
// count could not be read, so a level's save adds what was earned to the
// stored count (once saved over it with 6, losing 1000), and the menus read
// the count again once the lock is gone.
TEST_F(GameDataStartUp, AnAtomCountThatCouldNotBeReadIsNeverSavedOver) {
  ScratchDataDirectory dir;
  {
    SQLiteDatabase store;
    store.Init();
    store.SetVarAsInt("atoms", 1000);
  }
  // Taken before start-up, and exclusive, so that even reading the count fails.
  OtherProcessLock other(dir.databaseFile(), "EXCLUSIVE");
  ASSERT_TRUE(other.held());
  LogRecorder log;
  GameData.setDeviceSize(engine::Size(480, 320));
  EXPECT_FALSE(GameData.AtomsKnown);
  EXPECT_EQ(GameData.Atoms, 0);
  EXPECT_EQ(log.countContaining("The atom count could not be read"), 1u);
  // With the stored count unknown, Atoms starts from 0 and holds only what has been earned since.
  GameData.Atoms += 6;  // three atoms in hard mode
  // Takes the 6 out as a change to be added and leaves the record counting from 0 again, so the 2
  // earned next are not mixed into this save.
  const AtomsWrite write = GameData.takeAtomsWrite();
  GameData.Atoms += 2;  // a second level, not yet finished
  other.release();
  // Saved here rather than on the record's saver: the death test below forks,
  // and a child cannot wait for a saver thread it did not inherit.
  LevelResult result = levelResult(1, 1, "hard");
  result.seconds = 20;
  result.stars = 3;
  result.atoms = write;
  GameData.Database->SaveLevelResult(result);
  DatabaseReader reader(dir.databaseFile());
  EXPECT_EQ(reader.rows("SELECT value FROM var WHERE name = 'atoms'")[0][0], "1006");
  // With the lock gone the stored count is read and the unsaved atoms are added: 1000 + 6 is in
  // the file, and 1006 + 2 = 1008 is in the record.
  GameData.settleAtoms();
  EXPECT_TRUE(GameData.AtomsKnown);
  EXPECT_EQ(GameData.Atoms, 1008) << "the stored 1006 and the 2 not yet saved";
}

// After a reset the record and the store differ on purpose of this check: music stays off and
// Atoms stays 77 in memory, while the file has no music_on and is back at 300.
TEST_F(GameDataStartUp, ResetEmptiesTheStoreButKeepsTheFields) {
  ScratchDataDirectory dir;
  GameData.setDeviceSize(engine::Size(480, 320));
  GameData.put_MusicOn(false);
  GameData.Atoms = 77;
  GameData.resetDatabase();
  EXPECT_FALSE(GameData.get_MusicOn());
  EXPECT_EQ(GameData.Atoms, 77);
  EXPECT_FALSE(GameData.Database->VarExist("music_on"));
  EXPECT_EQ(GameData.Database->GetVarAsInt("atoms", 0), 300);
}

TEST_F(GameDataStartUp, ProcessExitWaitsForLevelSaves) {
  ScratchDataDirectory dir;
  // Enough saves that some should still be waiting in the queue when the child calls exit.
  constexpr int kSaves = 40;
  EXPECT_EXIT(
      {
        // The child has no thread but this one: a store whose save worker an
        // earlier test started would wait for that worker for ever. It is
        // kept, never destroyed, and reachable, so the leak check at exit
        // does not count it.
        static SQLiteDatabase* const inherited = GameData.Database;
        static_cast<void>(inherited);
        GameData.Database = new SQLiteDatabase();
        GameData.setDeviceSize(engine::Size(480, 320));
        for (int level = 1; level <= kSaves; ++level) {
          // Each save has its own level, so each makes its own row and the row count at the end
          // equals the number of saves.
          LevelResult result = levelResult(5, level, "hard");
          result.seconds = level;
          result.stars = 3;
          result.atoms = 300;
          GameData.Database->SaveLevelResultAsync(result);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // The child works on a copy of the memory but on the same file, so the parent learns what was
  // saved by reading the database after the child has ended.
  DatabaseReader reader(dir.databaseFile());
  ASSERT_TRUE(reader.ok());
  EXPECT_EQ(reader.rows("SELECT COUNT(*) FROM level WHERE mode = 'hard'")[0][0], std::to_string(kSaves));
}

// The tests start from freshGameState(); a launch that gave anything else
// would leave them testing a game that never runs.
TEST_F(GameDataStartUp, ALaunchOnAnEmptyStoreGivesTheTestsFreshState) {
  ScratchDataDirectory dir;
  // A record of its own is launched here, and the two states are compared as text, so a failure
  // shows the values on both sides.
  CGameData launched;
  launched.setDeviceSize(engine::Size(480, 320));
  EXPECT_EQ(gametest::GameState::of(launched).describe(), gametest::freshGameState().describe());
}

// Building a record creates its store object but opens no file; that waits for setDeviceSize. The
// zeros and empty texts here are the state before start-up, not the player's defaults: Atoms is 0
// here and 300 after a first start.
TEST(GameDataRecord, ConstructionTouchesNothingAndSetsTheDefaults) {
  auto record = std::make_unique<CGameData>();
  ASSERT_NE(record->Database, nullptr);
  EXPECT_FALSE(record->Database->isOpen());
  EXPECT_EQ(record->GameMode, 13);
  EXPECT_FLOAT_EQ(record->Scale, 1.0f);
  EXPECT_FLOAT_EQ(record->PtmRatio, 32.0f);
  EXPECT_TRUE(record->ResourceDir.empty());
  EXPECT_TRUE(record->LevelMusic.empty());
  EXPECT_FALSE(record->MusicOn);
  EXPECT_EQ(record->Atoms, 0);
  EXPECT_EQ(record->FontNumbers[2], 0);
  for (int i = 0; i < CGameData::kLevelMenuPageCount; ++i) EXPECT_EQ(record->getLevelMenuPage(i), 0);
}

// 13 is easy and 15 is hard; 14 and the numbers tried outside that range give "medium", so an odd
// mode still yields a usable key for the store. Level ids are zone, dot, level without padding, as
// in "2.7" and "3.12".
TEST(GameDataRecord, ModeNamesAndLevelIds) {
  CGameData record;
  const std::pair<int, const char*> modes[] = {
      {13, "easy"}, {14, "medium"}, {15, "hard"}, {0, "medium"}, {12, "medium"}, {16, "medium"}};
  for (const auto& [mode, name] : modes) {
    record.GameMode = mode;
    EXPECT_EQ(record.GetCurrentGameMode(), name) << "mode " << mode;
  }
  record.CurrentWorld = 2;
  record.CurrentLevel = 7;
  EXPECT_EQ(record.GetCurrentLevelID(), "2.7");
  record.CurrentWorld = 3;
  record.CurrentLevel = 12;
  EXPECT_EQ(record.GetCurrentLevelID(), "3.12");
}

TEST(GameDataRecord, ResourcePathsAndPageMemory) {
  CGameData record;
  record.ResourceDir = "IPad/";
  EXPECT_EQ(record.getResourcePath("galaxy.png"), "IPad/galaxy.png");

  record.setLevelMenuPage(0, 1);
  // 11 is the last index that is kept. Writing to 12 or -1 is ignored, and reading 12 gives 0, the
  // same as a page never set.
  record.setLevelMenuPage(11, 4);
  record.setLevelMenuPage(12, 9);  // past the table: ignored, nothing overwritten
  record.setLevelMenuPage(-1, 9);
  EXPECT_EQ(record.getLevelMenuPage(0), 1);
  EXPECT_EQ(record.getLevelMenuPage(11), 4);
  EXPECT_EQ(record.getLevelMenuPage(12), 0);
  // A write outside the table could land in another field of the record, so one with a known value
  // is checked too.
  EXPECT_FLOAT_EQ(record.PtmRatio, 32.0f);
}

TEST(GameDataRecord, StringFormatGrowsPastTheFirstBuffer) {
  // The finished text has 140 characters: 16 before the name, 120 for the name and 4 for ".xml".
  const std::string name(120, 'z');
  EXPECT_EQ(CGameData::string_format("Adventures/%d/%d.%d%s.xml", 1, 2, 3, name.c_str()),
            "Adventures/1/2.3" + name + ".xml");
}

// Points the shared file lookup at the test data alone, so IncrementLevel reads the fixture's
// zones. The paths found before are put back afterwards, because later tests in the same process
// use the same FileUtils.
class IncrementLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = engine::FileUtils::shared().searchPaths();
    engine::FileUtils::shared().clearSearchPaths();
    engine::FileUtils::shared().addSearchPath(HALCYRA_TEST_DATA "/app");
  }
  void TearDown() override {
    // Cleared before the old paths are added again, so the test folder does not stay in the list
    // and the paths keep their order.
    engine::FileUtils::shared().clearSearchPaths();
    for (const std::string& path : saved_) engine::FileUtils::shared().addSearchPath(path);
  }

  CGameData record;

 private:
  std::vector<std::string> saved_;
};

// Moving on raises the level and starts it at part 1: zone 1, level 1, part 2 becomes level 2,
// part 1. At the last level, or when the zone's level count is not known, the call returns false
// and leaves level and part as they were. The zone stays the same in every case.
TEST_F(IncrementLevelTest, MovesOnWithinAZoneOnly) {
  // The fixture's zone 1 has 3 levels; zone 2 has no level count; zone 9 is absent.
  struct Case {
    int world, level, part;
    bool advances;
    int levelAfter, partAfter;
  };
  const Case cases[] = {
      {1, 1, 2, true, 2, 1}, {1, 2, 3, true, 3, 1},  {1, 3, 2, false, 3, 2},
      {2, 1, 2, false, 1, 2}, {9, 1, 2, false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("zone " + std::to_string(c.world) + " level " + std::to_string(c.level));
    record.CurrentWorld = c.world;
    record.CurrentLevel = c.level;
    record.CurrentPart = c.part;
    EXPECT_EQ(record.IncrementLevel(), c.advances);
    EXPECT_EQ(record.CurrentLevel, c.levelAfter);
    EXPECT_EQ(record.CurrentPart, c.partAfter);
    EXPECT_EQ(record.CurrentWorld, c.world);
  }
}

}  // namespace
