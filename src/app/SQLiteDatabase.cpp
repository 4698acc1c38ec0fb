#include "app/SQLiteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "app/LevelAtoms.h"
#include "app/LevelResult.h"
#include "app/OSHelper.h"
#include "app/SaturatingCount.h"
#include "engine/core/Log.h"

namespace {

const char* const kCreateVar =
    "CREATE TABLE var (name VARCHAR PRIMARY KEY  NOT NULL  UNIQUE, value VARCHAR);";
const char* const kCreateLevel =
    "CREATE TABLE level (id VARCHAR, mode VARCHAR NOT NULL DEFAULT medium, time INTEGER, "
    "stars INTEGER, score INTEGER, PRIMARY KEY(id, mode));";

// One lock for every connection in the process. Not recursive: an operation
// made of several statements takes it once per statement.
std::mutex& storeMutex() {
  static std::mutex mutex;
  return mutex;
}

// Another process reading the file (a backup, the sqlite3 tool, a second
// game) holds its lock briefly. The frame loop runs statements too, so none
// waits longer than this for it; the saver tries again, between waits that
// hold no lock, for the patience below.
constexpr int kBusyTimeoutMilliseconds = 100;
constexpr auto kLockedRetryPause = std::chrono::milliseconds(100);
constexpr auto kLockedPatience = std::chrono::seconds(15);
// How long a caller of WaitForPendingSaves waits on a saver that is waiting
// out another process's lock.
constexpr auto kLockedWaitForSaves = std::chrono::milliseconds(300);

const char* errorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "database is not open"; }

// A prepared statement that is finalised whichever way its scope is left.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  bool prepared() const { return stmt_ != nullptr; }

  void bindText(int index, const std::string& text) {
    check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
  }
  void bindInt(int index, int value) { check(sqlite3_bind_int(stmt_, index, value)); }

  // SQLITE_ROW, SQLITE_DONE or an error code; a failed bind is reported here
  // so the statement never runs with a missing value.
  int step() { return bindError_ != SQLITE_OK ? bindError_ : sqlite3_step(stmt_); }

  int columnInt(int column) { return sqlite3_column_int(stmt_, column); }
  bool columnText(int column, std::string& out) {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    if (!text) return false;
    out.assign(reinterpret_cast<const char*>(text),
               static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    return true;
  }

 private:
  void check(int result) {
    if (result != SQLITE_OK && bindError_ == SQLITE_OK) bindError_ = result;
  }

  sqlite3_stmt* stmt_ = nullptr;
  int bindError_ = SQLITE_OK;
};

// Leading digits as atoi reads them ("1.9" gives 1, "abc" gives 0), clamped to int.
int decodeInt(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

float decodeFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

bool decodeBool(const std::string& text) {
  return !(text.empty() || text == "0" || text == "false");
}

}  // namespace

namespace {

std::atomic<SQLiteDatabase::CommitObserver> commitObserver{nullptr};

// Every write commits through here, the level result's transaction and each
// single statement alike. SQLite calls the hook just before the commit ends;
// the observer only schedules its copy, which runs after the statement.
int commitHook(void*) {
  if (SQLiteDatabase::CommitObserver observer = commitObserver.load()) observer();
  return 0;  // let the commit go on
}

void watchCommits(sqlite3* db) {
  if (commitObserver.load()) sqlite3_commit_hook(db, &commitHook, nullptr);
}

}  // namespace

void SQLiteDatabase::setCommitObserver(CommitObserver observer) { commitObserver.store(observer); }

// Called with the store's lock held. A broken database fails every statement
// the same way; one line for each kind of failure is enough to see it.
void SQLiteDatabase::logFailure(const std::string& line) {
  if (!loggedFailures_.insert(line).second) return;
  engine::logAt(engine::LogLevel::Warning, "%s", line.c_str());
}

// Called with the store's lock held, before any other statement runs.
bool SQLiteDatabase::lockedOut() const {
  if (!db_) return false;
  const int code = sqlite3_errcode(db_) & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

void SQLiteDatabase::retryOnSaver(const std::string& what, std::function<Outcome()> attempt) {
  saves_.start([this, what, attempt = std::move(attempt)] {
    const auto start = std::chrono::steady_clock::now();
    int failures = 0;
    for (;;) {
      const Outcome outcome = attempt();
      if (outcome == Outcome::Locked) ++saverLockedAttempts_;
      if (outcome == Outcome::Done) return;
      // A full disk that has just been cleared deserves one more try.
      if (outcome == Outcome::Failed && ++failures >= 2) break;
      if (outcome == Outcome::Locked) {
        if (std::chrono::steady_clock::now() - start > kLockedPatience) break;
        std::this_thread::sleep_for(kLockedRetryPause);
      }
    }
    engine::logAt(engine::LogLevel::Error, "%s", what.c_str());
  });
}

SQLiteDatabase::SQLiteDatabase() {
  // Construct the lock before any store is complete, so it outlives the store
  // owned by the global game record.
  storeMutex();
}

SQLiteDatabase::~SQLiteDatabase() {
  saves_.waitAll();
  close();
}

void SQLiteDatabase::close() {
  std::lock_guard<std::mutex> lock(storeMutex());
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SQLiteDatabase::execute(const char* sql) {
  std::lock_guard<std::mutex> lock(storeMutex());
  Statement statement(db_, sql);
  return statement.prepared() && statement.step() == SQLITE_DONE;
}

void SQLiteDatabase::Init() {
  if (db_) {
    // Opened again: let the saves on the old connection finish first.
    saves_.waitAll();
    close();
  }
  const std::string path = OSHelper::getDatabasePath() + "game.db";
  engine::log("Database path: %s", path.c_str());

  bool opened = false;
  {
    std::lock_guard<std::mutex> lock(storeMutex());
    sqlite3* db = nullptr;
    loggedFailures_.clear();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
      sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
      watchCommits(db);
      db_ = db;
      opened = true;
    } else {
      // A failed open still allocates a handle that must be given back.
      sqlite3_close_v2(db);
    }
  }
  if (!opened) {
    engine::logAt(engine::LogLevel::Error, "Unable to open database!");
    return;
  }
  _CheckTables();
}

bool SQLiteDatabase::VarExist(const std::string& name) {
  std::lock_guard<std::mutex> lock(storeMutex());
  Statement statement(db_, "SELECT value FROM var WHERE name = ?");
  if (!statement.prepared()) {
    logFailure(string_format("Error in VarExist: '%s'", errorText(db_)));
    return false;
  }
  statement.bindText(1, name);
  return statement.step() == SQLITE_ROW;
}

void SQLiteDatabase::SetVar(const std::string& name, const std::string& value) {
  unsigned long generation = 0;
  {
    std::lock_guard<std::mutex> lock(storeMutex());
    // Behind a save still queued, a write waits its turn, so the newer value
    // lands last. An older write of this name may be queued while the saver
    // is already idle (it is handed over after the lock is let go): the newer
    // value queues behind it too, or the older one would land over it.
    const bool behindAnother = saves_.running() != 0 || queuedValues_.count(name) != 0;
    if (!behindAnother && (setVarLocked(name, value) || !lockedOut())) return;
    generation = ++queuedWrites_;
    queuedValues_[name] = QueuedValue{value, generation};
  }
  retryOnSaver("Setting " + name + " could not be saved: the database stayed locked",
               [this, name, value, generation] { return setVarOnce(name, value, generation); });
}

SQLiteDatabase::Outcome SQLiteDatabase::setVarOnce(const std::string& name, const std::string& value,
                                                   unsigned long generation) {
  std::lock_guard<std::mutex> lock(storeMutex());
  if (setVarLocked(name, value)) {
    auto queued = queuedValues_.find(name);
    if (queued != queuedValues_.end() && queued->second.generation == generation) queuedValues_.erase(queued);
    return Outcome::Done;
  }
  return lockedOut() ? Outcome::Locked : Outcome::Failed;
}

void SQLiteDatabase::AddToVarAsInt(const std::string& name, int change) {
  if (saves_.running() == 0 && addToVarOnce(name, change) != Outcome::Locked) return;
  retryOnSaver("Counter " + name + " could not be saved: the database stayed locked",
               [this, name, change] { return addToVarOnce(name, change); });
}

// One transaction, so the value added to is the one read under the same lock.
SQLiteDatabase::Outcome SQLiteDatabase::addToVarOnce(const std::string& name, int change) {
  std::lock_guard<std::mutex> lock(storeMutex());
  if (!db_) return Outcome::Failed;
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const bool locked = lockedOut();
    logFailure(string_format("Cannot start updating a counter: '%s'", errorText(db_)));
    return locked ? Outcome::Locked : Outcome::Failed;
  }
  std::string stored;
  bool ok = getVarLocked(name, "0", stored) &&
            setVarLocked(name, string_format("%d", saturatingAdd(decodeInt(stored), change)));
  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return Outcome::Done;
  const bool locked = lockedOut();
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return locked ? Outcome::Locked : Outcome::Failed;
}

bool SQLiteDatabase::setVarLocked(const std::string& name, const std::string& value) {
  Statement statement(db_, "REPLACE INTO var(name, value) VALUES(?, ?)");
  if (!statement.prepared()) return false;
  statement.bindText(1, name);
  statement.bindText(2, value);
  if (statement.step() == SQLITE_DONE) return true;
  logFailure(string_format("Error in SetVar: '%s'", errorText(db_)));
  return false;
}

void SQLiteDatabase::SetVarAsInt(const std::string& name, int value) {
  SetVar(name, string_format("%d", value));
}

void SQLiteDatabase::SetVarAsBool(const std::string& name, bool value) {
  SetVar(name, value ? "true" : "false");
}

void SQLiteDatabase::SetVarAsFloat(const std::string& name, float value) {
  SetVar(name, string_format("%f", value));
}

std::string SQLiteDatabase::GetVar(const std::string& name, const std::string& defaultValue) {
  std::string value;
  return ReadVar(name, value) == VarRead::Found ? value : defaultValue;
}

VarRead SQLiteDatabase::ReadVar(const std::string& name, std::string& value) {
  std::lock_guard<std::mutex> lock(storeMutex());
  value.clear();
  auto queued = queuedValues_.find(name);
  if (queued != queuedValues_.end()) {
    value = queued->second.value;
    return VarRead::Found;
  }
  bool found = false;
  if (!getVarLocked(name, std::string(), value, &found)) return VarRead::Failed;
  return found ? VarRead::Found : VarRead::Missing;
}

bool SQLiteDatabase::getVarLocked(const std::string& name, const std::string& defaultValue,
                                  std::string& value, bool* found) {
  value = defaultValue;
  if (found) *found = false;
  Statement statement(db_, "SELECT value FROM var WHERE name = ?");
  if (!statement.prepared()) {
    logFailure(string_format("Error in GetVar: '%s'", errorText(db_)));
    return false;
  }
  statement.bindText(1, name);
  const int result = statement.step();
  if (result == SQLITE_ROW) {
    // A null value counts as no value.
    if (!statement.columnText(0, value))
      value = defaultValue;
    else if (found)
      *found = true;
  }
  return result == SQLITE_ROW || result == SQLITE_DONE;
}

int SQLiteDatabase::GetVarAsInt(const std::string& name, int defaultValue) {
  return decodeInt(GetVar(name, string_format("%d", defaultValue)));
}

bool SQLiteDatabase::GetVarAsBool(const std::string& name, bool defaultValue) {
  return decodeBool(GetVar(name, defaultValue ? "true" : "false"));
}

float SQLiteDatabase::GetVarAsFloat(const std::string& name, float defaultValue) {
  return decodeFloat(GetVar(name, string_format("%f", defaultValue)));
}

void SQLiteDatabase::SetLevelData(const std::string& id, const std::string& mode, int time,
                                  int stars, int score) {
  // Held across the read and the write, so two saves of one level cannot
  // interleave and lose the better result.
  std::lock_guard<std::mutex> lock(storeMutex());
  setLevelDataLocked(id, mode, time, stars, score);
}

bool SQLiteDatabase::setLevelDataLocked(const std::string& id, const std::string& mode, int time,
                                        int stars, int score) {
  {
    Statement select(db_, "SELECT score, stars FROM level WHERE id = ? AND mode = ?");
    if (!select.prepared()) {
      logFailure(string_format("Error while selecting data. '%s'", errorText(db_)));
    } else {
      select.bindText(1, id);
      select.bindText(2, mode);
      if (select.step() == SQLITE_ROW) {
        score = std::max(score, select.columnInt(0));
        stars = std::max(stars, select.columnInt(1));
      }
    }
  }
  Statement replace(db_, "REPLACE INTO level(id, mode, time, stars, score) VALUES(?, ?, ?, ?, ?)");
  bool done = false;
  if (replace.prepared()) {
    replace.bindText(1, id);
    replace.bindText(2, mode);
    replace.bindInt(3, time);
    replace.bindInt(4, stars);
    replace.bindInt(5, score);
    done = replace.step() == SQLITE_DONE;
  }
  if (!done) logFailure(string_format("Error while replacing data. '%s'", errorText(db_)));
  return done;
}

int SQLiteDatabase::GetLevelStarCount(const std::string& id, const std::string& mode) {
  std::lock_guard<std::mutex> lock(storeMutex());
  Statement statement(db_, "SELECT stars FROM level WHERE id = ? AND mode = ?");
  if (!statement.prepared()) {
    logFailure(string_format("Error while selecting data: '%s'", errorText(db_)));
    return 0;
  }
  statement.bindText(1, id);
  statement.bindText(2, mode);
  // A level has three atoms; a row edited to claim more counts as three.
  return statement.step() == SQLITE_ROW ? std::clamp(statement.columnInt(0), 0, kAtomsPerLevel) : 0;
}

bool SQLiteDatabase::IsLevelCompleted(const std::string& id, const std::string& mode) {
  std::lock_guard<std::mutex> lock(storeMutex());
  Statement statement(db_, "SELECT id FROM level WHERE id = ? AND mode = ? AND time <> -1 LIMIT 1");
  if (!statement.prepared()) return false;
  statement.bindText(1, id);
  statement.bindText(2, mode);
  return statement.step() == SQLITE_ROW;
}

void SQLiteDatabase::Reset() {
  // A save still queued would bring back a row or a counter of the progress
  // the player just erased.
  saves_.waitAll();
  execute("DELETE FROM level;");
  execute("DROP TABLE var;");
  _CheckTables();
}

bool SQLiteDatabase::_TableIsMissing(const std::string& name) {
  std::lock_guard<std::mutex> lock(storeMutex());
  Statement statement(db_, "SELECT name FROM sqlite_master WHERE name = ?");
  if (!statement.prepared()) return true;
  statement.bindText(1, name);
  return statement.step() != SQLITE_ROW;
}

void SQLiteDatabase::_CheckTables() {
  if (_TableIsMissing("var") && execute(kCreateVar)) {
    SetVar("database_version", "1.0.0.1");
    SetVarAsInt("atoms", 300);
  }
  if (_TableIsMissing("level")) execute(kCreateLevel);
}

void SQLiteDatabase::SaveLevelResult(const LevelResult& result) { saveLevelResultOnce(result); }

// One transaction under one hold of the lock: the row, the atoms and the
// unseen counter's read-modify-write land together or not at all, and no
// other save can read the counter between its read and its write.
SQLiteDatabase::Outcome SQLiteDatabase::saveLevelResultOnce(const LevelResult& result) {
  const std::string id = result.id();
  const AtomsWrite atoms = result.atoms;
  std::lock_guard<std::mutex> lock(storeMutex());
  if (!db_) {
    logFailure(string_format("Error while replacing data. '%s'", errorText(db_)));
    return Outcome::Failed;
  }
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const bool locked = lockedOut();
    logFailure(string_format("Cannot start saving a level result: '%s'", errorText(db_)));
    return locked ? Outcome::Locked : Outcome::Failed;
  }
  bool ok = setLevelDataLocked(id, result.mode, result.seconds, result.stars, result.score);
  if (ok && atoms.isChange) {
    // The count was never read: add what was earned to what is stored, read here.
    std::string stored;
    ok = getVarLocked("atoms", "0", stored) &&
         setVarLocked("atoms", string_format("%d", saturatingAdd(decodeInt(stored), atoms.value)));
  } else {
    ok = ok && setVarLocked("atoms", string_format("%d", atoms.value));
  }
  if (ok && result.unseen) {
    const std::string key = string_format("level_%s_unseen", id.c_str());
    std::string seen, count;
    ok = getVarLocked(key, "false", seen);
    if (ok && !decodeBool(seen)) {
      ok = setVarLocked(key, "true") && getVarLocked("level_unseen_count", "0", count) &&
           setVarLocked("level_unseen_count", string_format("%d", saturatingAdd(decodeInt(count), 1)));
    }
  }
  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return Outcome::Done;
  const bool locked = lockedOut();
  logFailure(string_format("Level result not saved: '%s'", errorText(db_)));
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return locked ? Outcome::Locked : Outcome::Failed;
}

void SQLiteDatabase::SaveLevelResultAsync(const LevelResult& result) {
  retryOnSaver(string_format("Level result of %s (%s) could not be saved after a retry", result.id().c_str(),
                             result.mode.c_str()),
               [this, result] { return saveLevelResultOnce(result); });
}

void SQLiteDatabase::WaitForPendingSaves() {
  const auto start = std::chrono::steady_clock::now();
  const int lockedBefore = saverLockedAttempts_;
  while (saves_.running() > 0) {
    // Given up only when the lock is met again while this call waits.
    if (saverLockedAttempts_ > lockedBefore && std::chrono::steady_clock::now() - start > kLockedWaitForSaves)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
