// The game's data directory in bad shape: read-only, full, a game.db that is
// not a database, one with another schema. In each the real game logs the
// store's failure, plays the fixture level to its end, and leaves a database
// it could read but not write, or could not understand, exactly as it was.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "../app/StoreTestSupport.h"
#include "engine/TestFiles.h"
#include "platform/HostProcess.h"
#include "reliability/FixtureRun.h"
#include "reliability/FullDisk.h"

namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using hosttest::HostExit;
using hosttest::contains;

class SaveFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.path().empty());
    // Runs as another user must be able to reach the fixture, the script and the data.
    fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    script = scratch.write("finish.txt", reliability::finishTheLevel(0));
  }

  HostExit play(const std::string& dataDir, bool unprivileged = false,
               const std::vector<std::string>& environment = {}) {
    return reliability::runGame(reliability::fixtureArgs(dataDir, script, reliability::framesFor(0)),
                                scratch.path(), unprivileged, environment);
  }

  // A game.db with a finished level, written by the game itself.
  void playOnce(const std::string& dataDir) {
    const HostExit first = play(dataDir);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_TRUE(contains(first.err, reliability::kCompleted)) << first.err;
  }

  static void expectPlayedToTheEnd(const HostExit& exit) {
    EXPECT_EQ(exit.status, 0) << exit.err;
    EXPECT_TRUE(contains(exit.err, reliability::kCompleted)) << exit.err;
    EXPECT_TRUE(contains(exit.err, "Host: stopped at frame")) << exit.err;
  }

  static void expectProgressKept(const std::string& file) {
    DatabaseReader db(file);
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db.rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    EXPECT_EQ(db.rows("SELECT id, mode, stars FROM level"),
              (std::vector<std::vector<std::string>>{{"2.1", "medium", "3"}}));
    EXPECT_EQ(db.rows("SELECT value FROM var WHERE name = 'atoms'"), (std::vector<std::vector<std::string>>{{"306"}}));
  }

  enginetest::ScratchDirectory scratch;
  std::string script;
};

TEST_F(SaveFaults, AReadOnlyDataDirectoryIsReadAndLeftAsItWas) {
  if (!reliability::canRunUnprivileged()) GTEST_SKIP() << "root without setpriv cannot be kept from writing";
  const std::string data = scratch.file("data");
  playOnce(data);
  const std::string db = data + "/game.db";
  const std::string before = hosttest::slurp(db);
  // Root's files are read-only to the unprivileged user the game then runs as;
  // anyone else runs it as themselves on files they made read-only.
  const bool asNobody = reliability::runsAsRoot();
  if (!asNobody) {
    fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  }
  const HostExit exit = play(data, asNobody);
  if (!asNobody) fs::permissions(data, fs::perms::owner_all);
  expectPlayedToTheEnd(exit);
  EXPECT_TRUE(contains(exit.err, "readonly database")) << exit.err;
  EXPECT_EQ(hosttest::slurp(db), before);
  expectProgressKept(db);
}

TEST_F(SaveFaults, AnEmptyReadOnlyDataDirectoryPlaysWithDefaults) {
  if (!reliability::canRunUnprivileged()) GTEST_SKIP() << "root without setpriv cannot be kept from writing";
  const std::string data = scratch.file("empty");
  fs::create_directories(data);
  const bool asNobody = reliability::runsAsRoot();
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const HostExit exit = play(data, asNobody);
  fs::permissions(data, fs::perms::owner_all);
  expectPlayedToTheEnd(exit);
  EXPECT_TRUE(contains(exit.err, "Unable to open database!")) << exit.err;
  EXPECT_FALSE(fs::exists(data + "/game.db"));
}

// A tmpfs of a few pages, filled up after the first game: only root may mount one.
class MountedTmpfs {
 public:
  MountedTmpfs(const std::string& dir, const char* size) : dir_(dir) {
    fs::create_directories(dir);
    mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
  }
  ~MountedTmpfs() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string dir_;
  bool mounted_ = false;
};

void fillUp(const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  const std::string block(4096, '\0');
  for (int i = 0; i < 100000 && out; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

TEST_F(SaveFaults, AFullDataDirectoryKeepsTheSavedProgressIntact) {
  const std::string data = scratch.file("full");
  MountedTmpfs disk(data, "128k");
  if (!disk.mounted()) GTEST_SKIP() << "no small file system can be mounted here (needs root)";
  playOnce(data);
  fillUp(data + "/filler");
  const HostExit exit = play(data);
  expectPlayedToTheEnd(exit);
  // The level's own save must fail and say so, not only a setting on the way.
  EXPECT_TRUE(contains(exit.err, "Level result not saved: 'database or disk is full'")) << exit.err;
  expectProgressKept(data + "/game.db");
}

// The same full disk anywhere, as any user: the fault layer refuses every
// write that would give a file in the data directory a new block.
TEST_F(SaveFaults, AFullDataDirectoryWithoutAMountKeepsTheSavedProgressIntact) {
  const std::string data = scratch.file("full-layer");
  playOnce(data);
  const HostExit exit = play(data, false, reliability::onAFullDisk(data));
  expectPlayedToTheEnd(exit);
  EXPECT_TRUE(contains(exit.err, "Level result not saved: 'database or disk is full'")) << exit.err;
  expectProgressKept(data + "/game.db");
}

// Files that are not the game's database: the game must read defaults and
// never write over them.
TEST_F(SaveFaults, AGameDbItCannotUnderstandIsNeverOverwritten) {
  struct Case {
    const char* name;
    const char* makeSql;     // null: `bytes` is the file
    std::string_view bytes;  // may hold NUL bytes
    const char* logged;
  } cases[] = {
      {"text", nullptr, "Saved games, handwritten: level 1.1 three stars\n"sv, "file is not a database"},
      {"binary", nullptr, "\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0garbage after the header"sv,
       "file is not a database"},
      {"a database cut short in its header", nullptr, "SQLite format 3\0\x10\0\x01\x01\0@  \0\0\0\x07"sv,
       "Error in"},
      {"another schema",
       "CREATE TABLE var (key TEXT, val TEXT); INSERT INTO var VALUES('atoms', 'many');"
       "CREATE TABLE level (name TEXT, best REAL); INSERT INTO level VALUES('2.1', 9.5);",
       ""sv, "no such column"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = scratch.file("data-" + std::to_string(&c - cases));
    fs::create_directories(data);
    const std::string file = data + "/game.db";
    if (c.makeSql) {
      sqlite3* raw = nullptr;
      ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(raw, c.makeSql, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(raw);
    } else {
      std::ofstream(file, std::ios::binary) << c.bytes;
    }
    const std::string before = hosttest::slurp(file);
    const HostExit exit = play(data);
    expectPlayedToTheEnd(exit);
    EXPECT_TRUE(contains(exit.err, c.logged)) << exit.err;
    EXPECT_EQ(hosttest::slurp(file), before) << "game.db was written over";
  }
}

}  // namespace
