/*
 * Tests the SQLite store behind the game: its tables, typed values, level rows, background saves
 * and behaviour when the file is locked or unusable. Most tests write through the store and then
 * look at the file with a DatabaseReader, a second connection that sees only what was really
 * written. Saves made with SaveLevelResultAsync land later, so a test calls WaitForPendingSaves,
 * resets or destroys the store before it checks them. LogRecorder is created before the calls
 * whose messages are checked.
 */
#include "app/SQLiteDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/LevelResultSupport.h"
#include "app/OSHelper.h"
#include "app/StoreTestSupport.h"

namespace {

// SQLite keeps the text of a CREATE TABLE statement without its closing semicolon, so it is taken
// off before comparing with sqlite_master.
std::string withoutSemicolon(std::string sql) {
  if (!sql.empty() && sql.back() == ';') sql.pop_back();
  return sql;
}

// Each test starts with a newly created database in a scratch directory of its own. The store is
// declared after the directory and so is destroyed first, which closes the file before the
// directory goes away.
class SQLiteDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the test at once when there is no scratch directory, before a store is opened.
    ASSERT_FALSE(dir.path().empty());
    store = std::make_unique<SQLiteDatabase>();
    store->Init();
    ASSERT_TRUE(store->isOpen());
  }

  // The (time, stars, score) of a level row, as stored.
  std::vector<std::vector<std::string>> levelRow(const std::string& id, const std::string& mode) {
    DatabaseReader reader(dir.databaseFile());
    return reader.rows("SELECT time, stars, score FROM level WHERE id = '" + id +
                       "' AND mode = '" + mode + "'");
  }

  ScratchDataDirectory dir;
  std::unique_ptr<SQLiteDatabase> store;
};

// The schema is compared letter by letter, double spaces included, because sqlite_master keeps the
// statement as it was written. Any edit to the CREATE statements shows up here.
TEST_F(SQLiteDatabaseTest, FirstStartCreatesBothTablesWithTheStartingAtoms) {
  DatabaseReader reader(dir.databaseFile());
  ASSERT_TRUE(reader.ok());
  const auto schema = reader.rows("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name");
  ASSERT_EQ(schema.size(), 2u);
  EXPECT_EQ(schema[0][0], "level");
  EXPECT_EQ(schema[0][1],
            withoutSemicolon("CREATE TABLE level (id VARCHAR, mode VARCHAR NOT NULL DEFAULT medium, "
                             "time INTEGER, stars INTEGER, score INTEGER, PRIMARY KEY(id, mode));"));
  EXPECT_EQ(schema[1][0], "var");
  EXPECT_EQ(schema[1][1], withoutSemicolon("CREATE TABLE var (name VARCHAR PRIMARY KEY  NOT NULL  "
                                           "UNIQUE, value VARCHAR);"));
  const std::vector<std::vector<std::string>> vars{{"atoms", "300"}, {"database_version", "1.0.0.1"}};
  EXPECT_EQ(reader.rows("SELECT name, value FROM var ORDER BY name"), vars);

  // The default passed is 0, so 300 can only come from the file. The settings after it are not
  // stored on a first start, so those calls return the default they were given.
  EXPECT_EQ(store->GetVarAsInt("atoms", 0), 300);
  EXPECT_TRUE(store->GetVarAsBool("music_on", true));
  EXPECT_FLOAT_EQ(store->GetVarAsFloat("music_volume", 1.0f), 1.0f);
  EXPECT_EQ(store->GetVarAsInt("game_mode", 13), 13);
  EXPECT_FALSE(store->GetVarAsBool("kiip_enabled", false));
  EXPECT_EQ(store->GetLevelStarCount("1.1", "easy"), 0);
}

TEST_F(SQLiteDatabaseTest, ReopeningKeepsWhatWasStored) {
  store->SetVarAsInt("atoms", 41);
  store->SetLevelData("2.7", "hard", 33, 2, 0);
  // The new store is built first, then the assignment destroys the old one, and only then does
  // Init open the file. The values read below have therefore gone through a full close and reopen.
  store = std::make_unique<SQLiteDatabase>();
  store->Init();
  EXPECT_EQ(store->GetVarAsInt("atoms", 0), 41);
  EXPECT_EQ(store->GetLevelStarCount("2.7", "hard"), 2);
}

// The time is replaced by each save, even by a slower one, while stars and score only ever rise.
// Level 1.5 goes from 50 seconds, 1 star and 70 points to 90 seconds and 2 stars, and keeps its 70
// points against the later 20.
TEST_F(SQLiteDatabaseTest, LevelDataKeepsBestStarsAndScoreAndLatestTime) {
  store->SetLevelData("1.4", "medium", 120, 3, 0);
  store->SetLevelData("1.4", "medium", 40, 1, 0);
  EXPECT_EQ(levelRow("1.4", "medium"), (std::vector<std::vector<std::string>>{{"40", "3", "0"}}));

  store->SetLevelData("1.5", "medium", 50, 1, 70);
  store->SetLevelData("1.5", "medium", 90, 2, 20);
  EXPECT_EQ(levelRow("1.5", "medium"), (std::vector<std::vector<std::string>>{{"90", "2", "70"}}));
  EXPECT_EQ(store->GetLevelStarCount("1.5", "medium"), 2);
  EXPECT_TRUE(store->IsLevelCompleted("1.5", "medium"));
}

// A row belongs to an id and a mode together, so one level has a result for each mode. The last
// check asks for "3.1" while "3.12" is stored: ids must match whole, not by their beginning.
TEST_F(SQLiteDatabaseTest, ModesAreKeptApart) {
  store->SetLevelData("3.12", "easy", 10, 1, 0);
  store->SetLevelData("3.12", "hard", 20, 3, 0);
  DatabaseReader reader(dir.databaseFile());
  EXPECT_EQ(reader.rows("SELECT COUNT(*) FROM level")[0][0], "2");
  EXPECT_EQ(store->GetLevelStarCount("3.12", "easy"), 1);
  EXPECT_EQ(store->GetLevelStarCount("3.12", "hard"), 3);
  EXPECT_EQ(store->GetLevelStarCount("3.12", "medium"), 0);
  EXPECT_TRUE(store->IsLevelCompleted("3.12", "easy"));
  EXPECT_FALSE(store->IsLevelCompleted("3.12", "medium"));
  EXPECT_FALSE(store->IsLevelCompleted("3.1", "easy"));
}

// A time of -1 marks a level as not completed. Its stars are still returned, so a star count above
// 0 does not mean that the level was finished.
TEST_F(SQLiteDatabaseTest, ARowMarkedNotCompletedIsNotCompleted) {
  DatabaseReader reader(dir.databaseFile());
  ASSERT_TRUE(reader.run("INSERT INTO level VALUES ('1.2', 'easy', -1, 2, 0)"));
  EXPECT_FALSE(store->IsLevelCompleted("1.2", "easy"));
  EXPECT_EQ(store->GetLevelStarCount("1.2", "easy"), 2);
}

TEST_F(SQLiteDatabaseTest, ValuesAreBoundNeverPastedIntoTheQuery) {
  // Contains a quote, a closing bracket and a second statement. If names were pasted into the SQL
  // text, the level table would be dropped or the query would fail to parse.
  const std::string hostile = "x'); DROP TABLE level; --";
  store->SetVar(hostile, "it's \"quoted\"");
  EXPECT_TRUE(store->VarExist(hostile));
  EXPECT_EQ(store->GetVar(hostile, ""), "it's \"quoted\"");
  store->SetLevelData(hostile, "easy' OR '1'='1", 5, 2, 0);
  EXPECT_EQ(store->GetLevelStarCount(hostile, "easy' OR '1'='1"), 2);
  // The same id with plain "easy" finds nothing, so the longer mode text was stored and compared
  // as one value.
  EXPECT_EQ(store->GetLevelStarCount(hostile, "easy"), 0);
  EXPECT_FALSE(store->_TableIsMissing("level"));
  // The table check treats its argument as a plain value too: a condition that is always true does
  // not make an unknown table appear to exist.
  EXPECT_TRUE(store->_TableIsMissing("level' OR '1'='1"));
}

// Every value is kept as text: booleans as "true" or "false", and floats with six decimals, so
// 0.25 is stored as "0.250000".
TEST_F(SQLiteDatabaseTest, TypedValuesAreEncodedAsText) {
  store->SetVarAsInt("game_mode", 14);
  store->SetVarAsBool("sound_on", false);
  store->SetVarAsBool("music_on", true);
  store->SetVarAsFloat("music_volume", 0.25f);
  EXPECT_EQ(store->GetVar("game_mode", ""), "14");
  EXPECT_EQ(store->GetVar("sound_on", ""), "false");
  EXPECT_EQ(store->GetVar("music_on", ""), "true");
  EXPECT_EQ(store->GetVar("music_volume", ""), "0.250000");
  EXPECT_EQ(store->GetVar("missing", "fallback"), "fallback");
  EXPECT_FALSE(store->VarExist("missing"));
}

// As a boolean only "false", "0" and the empty text are false, so "0.5" is true although it reads
// as 0 when taken as a whole number. Numbers are read from the start of the text up to the first
// character that does not fit: "42 atoms" gives 42, "1.9" gives 1 as an int, and "yes" gives 0.
TEST_F(SQLiteDatabaseTest, StoredTextIsDecodedByTheReadingRules) {
  struct Case {
    const char* stored;
    bool asBool;
    int asInt;
    float asFloat;
  };
  const Case cases[] = {
      {"false", false, 0, 0.0f}, {"0", false, 0, 0.0f},   {"", false, 0, 0.0f},
      {"yes", true, 0, 0.0f},    {"true", true, 0, 0.0f}, {"1.9", true, 1, 1.9f},
      {"-7", true, -7, -7.0f},   {"42 atoms", true, 42, 42.0f}, {"0.5", true, 0, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stored '") + c.stored + "'");
    store->SetVar("value", c.stored);
    // Defaults opposite to the expected result, so a default cannot pass for a reading.
    EXPECT_EQ(store->GetVarAsBool("value", !c.asBool), c.asBool);
    EXPECT_EQ(store->GetVarAsInt("value", c.asInt + 1), c.asInt);
    EXPECT_FLOAT_EQ(store->GetVarAsFloat("value", c.asFloat + 1), c.asFloat);
  }
}

// A row holding NULL counts as existing but has no value, so VarExist returns true while each
// getter falls back to its default. VarExist alone therefore does not promise a stored value.
TEST_F(SQLiteDatabaseTest, MissingOrNullValuesGiveTheDefault) {
  DatabaseReader reader(dir.databaseFile());
  ASSERT_TRUE(reader.run("INSERT INTO var VALUES ('nothing', NULL)"));
  EXPECT_TRUE(store->VarExist("nothing"));
  EXPECT_EQ(store->GetVar("nothing", "default"), "default");
  EXPECT_EQ(store->GetVarAsInt("nothing", 13), 13);
  EXPECT_TRUE(store->GetVarAsBool("nothing", true));
  EXPECT_FALSE(store->GetVarAsBool("absent", false));
  EXPECT_FLOAT_EQ(store->GetVarAsFloat("absent", 1.0f), 1.0f);
}

TEST_F(SQLiteDatabaseTest, ResetLeavesOnlyTheFirstStartValues) {
  store->SetVarAsBool("music_on", false);
  store->SetVarAsInt("atoms", 5);
  store->SetLevelData("1.1", "easy", 10, 3, 0);
  // Reset does more than empty the tables: the starting atoms and the database version are written
  // again, so the store can be used without another Init.
  store->Reset();

  DatabaseReader reader(dir.databaseFile());
  const std::vector<std::vector<std::string>> vars{{"atoms", "300"}, {"database_version", "1.0.0.1"}};
  EXPECT_EQ(reader.rows("SELECT name, value FROM var ORDER BY name"), vars);
  EXPECT_EQ(reader.rows("SELECT COUNT(*) FROM level")[0][0], "0");
  EXPECT_TRUE(store->GetVarAsBool("music_on", true));
  EXPECT_FALSE(store->IsLevelCompleted("1.1", "easy"));
}

// The first two saves are for the same level: the row ends with the later time of 30 and the
// better 2 stars. Each save replaces the atom total, so the last one leaves 424. Level 1.4 arrives
// marked unseen twice but is counted once, so the counter stays at 1, and level 1.5 gets no mark
// at all.
TEST_F(SQLiteDatabaseTest, LevelResultSaveWritesRowAtomsAndTheUnseenMarkOnce) {
  struct Save {
    int level, seconds, stars, atoms;
    bool unseen;
  } saves[] = {{4, 61, 2, 420, true}, {4, 30, 1, 421, true}, {5, 30, 3, 424, false}};
  for (const Save& save : saves) {
    LevelResult result = levelResult(1, save.level, "easy");
    result.seconds = save.seconds;
    result.stars = save.stars;
    result.atoms = save.atoms;
    result.unseen = save.unseen;
    store->SaveLevelResult(result);
  }
  EXPECT_EQ(levelRow("1.4", "easy"), (std::vector<std::vector<std::string>>{{"30", "2", "0"}}));
  EXPECT_EQ(store->GetVarAsInt("atoms", 0), 424);
  EXPECT_TRUE(store->GetVarAsBool("level_1.4_unseen", false));
  EXPECT_FALSE(store->VarExist("level_1.5_unseen"));
  EXPECT_EQ(store->GetVarAsInt("level_unseen_count", 0), 1);
}

// Forty saves are queued and the store is destroyed straight away. The destructor has to finish
// the queue before it closes the connection, or the row count would fall short of 40.
TEST_F(SQLiteDatabaseTest, ClosingWaitsForEveryBackgroundSave) {
  constexpr int kLevels = 40;
  for (int level = 1; level <= kLevels; ++level) {
    LevelResult result = levelResult(4, level, "medium");
    result.seconds = level;
    // Runs through 0 to 3, so a row can be told from its neighbours: level 7 gets 7 % 4 = 3 stars,
    // which the last check looks up.
    result.stars = level % 4;
    result.atoms = 300 + level;
    store->SaveLevelResultAsync(result);
  }
  store.reset();  // must not close the connection under the running saves

  DatabaseReader reader(dir.databaseFile());
  EXPECT_EQ(reader.rows("SELECT COUNT(*) FROM level WHERE id LIKE '4.%'")[0][0],
            std::to_string(kLevels));
  EXPECT_EQ(reader.rows("SELECT stars FROM level WHERE id = '4.7'")[0][0], "3");
}

TEST_F(SQLiteDatabaseTest, ABackgroundSaveWaitsForAnotherProcessReadingTheFile) {
  // Another connection holds a read lock for a while, as a backup would.
  DatabaseReader reader(dir.databaseFile());
  // The SELECT inside an open transaction keeps a read lock until COMMIT, and while it is held
  // another connection cannot commit a write.
  ASSERT_TRUE(reader.run("BEGIN; SELECT COUNT(*) FROM var;"));
  LogRecorder log;
  LevelResult result = levelResult(2, 3, "hard");
  result.seconds = 12;
  result.stars = 2;
  result.atoms = 333;
  result.unseen = true;
  store->SaveLevelResultAsync(result);
  // Time for the background save to run into the lock. It has to keep the result and try again,
  // not give it up.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(reader.run("COMMIT;"));
  // Needed before the checks, as the save may still be under way just after the lock is released.
  store->WaitForPendingSaves();
  EXPECT_EQ(levelRow("2.3", "hard"), (std::vector<std::vector<std::string>>{{"12", "2", "0"}}));
  EXPECT_EQ(store->GetVarAsInt("atoms", 0), 333);
  EXPECT_EQ(store->GetVarAsInt("level_unseen_count", 0), 1);
}

// Another process holding game.db: the store does not wait on it (the frame
// loop runs these statements); a write is kept for the saver, which stores it
// once the lock is gone, and reads see it meanwhile; a counter is raised from
// the value read under the same lock, and a level result waits its turn.
TEST_F(SQLiteDatabaseTest, WritesUnderAnotherProcesssLockLandOnceItIsGone) {
  // The base for the counter: each of the two rounds adds 1 while the file is locked, so 43 at the
  // end shows that neither raise was lost and neither was applied twice.
  store->SetVarAsInt("levels_played", 41);
  struct Case {
    const char* lock;
    const char* volume;
  } cases[] = {{"IMMEDIATE", "0.500000"}, {"EXCLUSIVE", "0.750000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lock);
    OtherProcessLock other(dir.databaseFile(), c.lock);
    ASSERT_TRUE(other.held());
    LogRecorder log;
    store->SetVar("music_volume", c.volume);
    store->AddToVarAsInt("levels_played", 1);
    LevelResult result = levelResult(1, 1, "easy");
    result.seconds = 30;
    result.stars = 2;
    result.atoms = 500;
    // Queued behind the two writes above, so the saver has kept variables and a level result
    // waiting at the same moment.
    store->SaveLevelResultAsync(result);
    EXPECT_EQ(store->GetVar("music_volume", "none"), c.volume) << "the write kept for the saver";
    // The menus wait for the saves on the frame loop: not for as long as the lock stays.
    store->WaitForPendingSaves();
    EXPECT_TRUE(levelRow("1.1", "easy").empty()) << "the save waits for the lock";
    // Only after this can the kept writes reach the file, so the second wait below is the one that
    // must see them land.
    other.release();
    store->WaitForPendingSaves();
    // Opened after the release and read directly, because the store's own getters would also show
    // a value that is still only kept in memory.
    DatabaseReader reader(dir.databaseFile());
    EXPECT_EQ(reader.rows("SELECT value FROM var WHERE name = 'music_volume'"),
              (std::vector<std::vector<std::string>>{{c.volume}}));
    EXPECT_EQ(levelRow("1.1", "easy"), (std::vector<std::vector<std::string>>{{"30", "2", "0"}}));
    // Waiting for a lock is not a failure, so no message about this result may be logged.
    EXPECT_FALSE(log.containsPrefix("Level result of 1.1"));
  }
  EXPECT_EQ(store->GetVarAsInt("levels_played", 0), 43);
  EXPECT_EQ(store->GetVarAsInt("atoms", 0), 500);
}

// A count that could not be read is never written back: the save adds what
// was earned to the count it reads inside its own transaction.
TEST_F(SQLiteDatabaseTest, AnAtomChangeIsAddedToTheStoredCountAndSaturates) {
  struct Case {
    const char* stored;
    int change;
    const char* saved;
  } cases[] = {{"1000", 6, "1006"},
               {"2147483647", 3, "2147483647"},
               {"-2147483648", -100, "-2147483648"},
               {"abc", 2, "2"}};
  for (const Case& c : cases) {
    store->SetVar("atoms", c.stored);
    LevelResult result = levelResult(1, 2, "medium");
    result.seconds = 10;
    result.stars = 1;
    // Marks the number as an amount to add; assigning a plain int, as other tests here do,
    // replaces the stored total.
    result.atoms = AtomsWrite::change(c.change);
    store->SaveLevelResult(result);
    DatabaseReader reader(dir.databaseFile());
    EXPECT_EQ(reader.rows("SELECT value FROM var WHERE name = 'atoms'")[0][0], c.saved) << c.stored;
  }
  // AddToVarAsInt follows the same rule: a counter at the largest int stays there.
  store->SetVar("levels_played", "2147483647");
  store->AddToVarAsInt("levels_played", 1);
  EXPECT_EQ(store->GetVar("levels_played", ""), "2147483647");
}

TEST_F(SQLiteDatabaseTest, ALevelResultSaveIsAllOrNothing) {
  // The atoms cannot be written: the level row of the same save must not stay.
  DatabaseReader reader(dir.databaseFile());
  // The trigger refuses any new row named atoms. It is added after Init, which has already stored
  // the starting 300, so only the save below runs into it.
  ASSERT_TRUE(reader.run("CREATE TRIGGER refuse_atoms BEFORE INSERT ON var WHEN NEW.name = 'atoms' "
                         "BEGIN SELECT RAISE(ABORT, 'atoms are read-only'); END;"));
  LogRecorder log;
  LevelResult result = levelResult(3, 1, "easy");
  result.seconds = 40;
  result.stars = 3;
  result.atoms = 999;
  result.unseen = true;
  store->SaveLevelResultAsync(result);
  store->WaitForPendingSaves();
  // Level row, unseen mark and atoms are written in one transaction, so when the atoms are refused
  // the rest is undone and the count is still 300.
  EXPECT_TRUE(levelRow("3.1", "easy").empty());
  EXPECT_FALSE(store->VarExist("level_3.1_unseen"));
  EXPECT_EQ(store->GetVarAsInt("atoms", 0), 300);
  // One retry, then the result is given up with this message, so WaitForPendingSaves returns and
  // does not wait on a save that can never succeed.
  EXPECT_TRUE(log.containsPrefix("Level result of 3.1 (easy) could not be saved after a retry"));
}

// Reset has to let the queue run out before it empties the tables. A save that ran after the reset
// would bring back its level row, its unseen mark and the 700 atoms.
TEST_F(SQLiteDatabaseTest, ResetWaitsForTheSavesAlreadyQueued) {
  for (int level = 1; level <= 30; ++level) {
    LevelResult result = levelResult(5, level, "medium");
    result.seconds = level;
    result.stars = 3;
    result.atoms = 700;
    result.unseen = true;
    store->SaveLevelResultAsync(result);
  }
  store->Reset();
  // Gives a save left over from before the reset the chance to land, so the checks below would
  // catch it.
  store->WaitForPendingSaves();
  DatabaseReader reader(dir.databaseFile());
  EXPECT_EQ(reader.rows("SELECT COUNT(*) FROM level")[0][0], "0");
  EXPECT_FALSE(store->VarExist("level_unseen_count"));
  EXPECT_FALSE(store->VarExist("level_5.30_unseen"));
  EXPECT_EQ(store->GetVarAsInt("atoms", 0), 300);
}

// The file is full of bytes that are not a database, so each read fails in the same way. Seven
// failing reads must leave a single line, which keeps a setting that is read often from filling
// the log.
TEST(SQLiteDatabaseFailure, EachKindOfFailureIsLoggedOncePerConnection) {
  ScratchDataDirectory dir;
  { std::ofstream(dir.databaseFile(), std::ios::binary) << std::string(4096, 'x'); }
  LogRecorder log;
  SQLiteDatabase store;
  store.Init();
  for (int i = 0; i < 7; ++i) store.GetVarAsBool("music_on", true);
  const std::vector<std::string> all = log.lines();
  EXPECT_EQ(std::count(all.begin(), all.end(), "Error in GetVar: 'file is not a database'"), 1);
}

// ---- failures ---------------------------------------------------------------

// Every operation of a store that cannot work: defaults, no crash, nothing thrown.
void expectEveryOperationFailsQuietly(SQLiteDatabase& store) {
  EXPECT_FALSE(store.VarExist("atoms"));
  EXPECT_NO_THROW(store.SetVar("atoms", "12"));
  EXPECT_NO_THROW(store.SetVarAsInt("game_mode", 15));
  EXPECT_EQ(store.GetVar("database_version", "1.0.0.0"), "1.0.0.0");
  EXPECT_EQ(store.GetVarAsInt("atoms", 0), 0);
  EXPECT_TRUE(store.GetVarAsBool("music_on", true));
  EXPECT_FLOAT_EQ(store.GetVarAsFloat("game_speed", 1.0f), 1.0f);
  EXPECT_NO_THROW(store.SetLevelData("1.1", "easy", 10, 3, 0));
  EXPECT_EQ(store.GetLevelStarCount("1.1", "easy"), 0);
  EXPECT_FALSE(store.IsLevelCompleted("1.1", "easy"));
  // A check that cannot run reports the table as missing.
  EXPECT_TRUE(store._TableIsMissing("var"));
  EXPECT_NO_THROW(store.Reset());
  LevelResult result = levelResult(1, 2, "easy");
  result.seconds = 5;
  result.stars = 1;
  result.atoms = 3;
  result.unseen = true;
  EXPECT_NO_THROW(store.SaveLevelResultAsync(result));
  // Must return although the save has failed, or the test would hang here.
  store.WaitForPendingSaves();
}

// Opening such a file raises no error yet; the failure shows up in each later statement, which is
// why the messages below come from single operations. The player's file must not be replaced by a
// new database.
TEST(SQLiteDatabaseFailure, AFileThatIsNotADatabaseIsLoggedAndLeftAlone) {
  ScratchDataDirectory dir;
  std::string garbage;
  for (int i = 0; i < 64; ++i) garbage += "these are the player's notes, not a database\n";
  { std::ofstream(dir.databaseFile(), std::ios::binary) << garbage; }

  LogRecorder log;
  SQLiteDatabase store;
  store.Init();
  expectEveryOperationFailsQuietly(store);

  // Each message names the kind of operation that failed. Two of them differ only in a full stop
  // or a colon after "data", so the exact text matters.
  EXPECT_TRUE(log.contains("Error in VarExist: 'file is not a database'"));
  EXPECT_TRUE(log.contains("Error in GetVar: 'file is not a database'"));
  EXPECT_TRUE(log.contains("Error while selecting data. 'file is not a database'"));
  EXPECT_TRUE(log.contains("Error while replacing data. 'file is not a database'"));
  EXPECT_TRUE(log.contains("Error while selecting data: 'file is not a database'"));
  // The whole file is read back and compared with what was written, which shows that neither Init,
  // the failed writes nor Reset touched it.
  std::ostringstream after;
  after << std::ifstream(dir.databaseFile(), std::ios::binary).rdbuf();
  EXPECT_EQ(after.str(), garbage);
}

TEST(SQLiteDatabaseFailure, ADataDirectoryThatCannotBeWrittenLeavesTheStoreClosed) {
  // Running as root ignores permission bits, so block the directory with a
  // regular file where a parent folder should be.
  ScratchDirectory scratch;
  { std::ofstream(scratch.file("blocker")) << "a file, not a folder"; }
  // A path that leads through a regular file, so creating the directory fails for every user.
  const std::string unusable = scratch.file("blocker") + "/data";

  LogRecorder log;
  // Comes before Init, which takes the database path from this setting. The path is reported with
  // a slash at its end even though the directory cannot be made.
  setDataDirectory(unusable);
  EXPECT_EQ(OSHelper::getDatabasePath(), unusable + "/");
  SQLiteDatabase store;
  store.Init();
  EXPECT_FALSE(store.isOpen());
  // The store was never opened, so the same calls are now made without a connection, and they must
  // still give defaults and not crash.
  expectEveryOperationFailsQuietly(store);

  EXPECT_TRUE(log.containsPrefix("Cannot create the data directory " + unusable));
  EXPECT_TRUE(log.contains("Database path: " + unusable + "/game.db"));
  EXPECT_TRUE(log.contains("Unable to open database!"));
  // The reason given is that the database is not open, unlike the case above, where the file
  // opened but could not be read as a database.
  EXPECT_TRUE(log.contains("Error in GetVar: 'database is not open'"));
  EXPECT_TRUE(log.contains("Error while replacing data. 'database is not open'"));
}

// The long result has 156 characters, 150 from the name and 6 from "/12.34". The short and the
// empty text cover the cases that fit at once.
TEST(StringFormat, GrowsPastTheFirstBuffer) {
  const std::string longName(150, 'a');
  const std::string text = string_format("%s/%d.%d", longName.c_str(), 12, 34);
  EXPECT_EQ(text, longName + "/12.34");
  EXPECT_EQ(string_format("%d.%d", 2, 7), "2.7");
  EXPECT_EQ(string_format("%s", ""), "");
}

// vsnprintf returns a negative number both times it is tried here, so growing the buffer cannot
// help. string_format has to tell this failure from a buffer that is too small, give up with an
// empty text and log the format string.
TEST(StringFormat, AnUnrenderableFormatGivesEmptyTextInsteadOfLoopingForever) {
  LogRecorder log;
  // An unpaired surrogate has no multibyte form, so vsnprintf always fails.
  const wchar_t unpaired[] = {static_cast<wchar_t>(0xD800), 0};
  EXPECT_EQ(string_format("%ls", unpaired), "");
  EXPECT_TRUE(log.contains("Cannot format text '%ls'"));
}

}  // namespace
