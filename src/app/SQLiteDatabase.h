#pragma once
// The player's progress and settings in game.db: a name/value table `var` of
// settings and counters (all text) and a table `level` with the best result
// per level and difficulty mode.
//
// The rendering thread and the background saver use the store at the same
// time. Every SQL statement runs under one process-wide, non-recursive mutex;
// operations made of several statements take it per statement, except
// SetLevelData, which holds it across its read and its write, and a level
// result save, which holds it across its whole transaction. Failures are
// logged (each distinct failure once per connection) and answered with
// defaults; nothing is thrown.
#include <set>
#include <string>

#include "app/PendingSaves.h"
#include "app/StringFormat.h"

struct sqlite3;

class SQLiteDatabase {
 public:
  SQLiteDatabase();
  SQLiteDatabase(const SQLiteDatabase&) = delete;
  SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;
  // Waits for the background saves still running, then closes the database.
  virtual ~SQLiteDatabase();

  // Opens (creating when missing) "game.db" in the platform's data directory
  // and creates the tables it lacks. On failure the store stays closed and
  // every later operation fails quietly with its default.
  void Init();
  bool isOpen() const { return db_ != nullptr; }

  // Called after each transaction that commits a write, on the thread that
  // wrote (a browser page copies the file to lasting storage then). Set it
  // before Init; none by default.
  using CommitObserver = void (*)();
  static void setCommitObserver(CommitObserver observer);

  bool VarExist(const std::string& name);
  void SetVar(const std::string& name, const std::string& value);
  void SetVarAsInt(const std::string& name, int value);
  void SetVarAsBool(const std::string& name, bool value);
  void SetVarAsFloat(const std::string& name, float value);
  // The stored text, or `defaultValue` when there is no row or its value is null.
  std::string GetVar(const std::string& name, const std::string& defaultValue);
  int GetVarAsInt(const std::string& name, int defaultValue);
  bool GetVarAsBool(const std::string& name, bool defaultValue);
  float GetVarAsFloat(const std::string& name, float defaultValue);

  // Records a completion: stars and score keep their best, time the latest.
  void SetLevelData(const std::string& id, const std::string& mode, int time, int stars, int score);
  int GetLevelStarCount(const std::string& id, const std::string& mode);
  bool IsLevelCompleted(const std::string& id, const std::string& mode);

  // Erases progress and settings, after the background saves queued so far;
  // afterwards `var` holds only the values of a first start.
  void Reset();

  // The level-completion save, from copied values, as one transaction: the
  // level row, the atom currency and, for a level finished unseen, its unseen
  // mark and counter.
  void SaveLevelResult(const std::string& id, const std::string& mode, int time, int stars,
                       int score, int atoms, bool unseen);
  // The same on the background saver, in the order of the calls, retried once
  // on failure; the store waits for it before it closes.
  void SaveLevelResultAsync(const std::string& id, const std::string& mode, int time, int stars,
                            int score, int atoms, bool unseen);
  // Blocks until every background save started so far has finished.
  void WaitForPendingSaves();

  bool _TableIsMissing(const std::string& name);
  void _CheckTables();

 private:
  void close();
  // One statement without parameters or results.
  bool execute(const char* sql);
  // The statements' bodies, for callers that already hold the store's lock.
  bool setVarLocked(const std::string& name, const std::string& value);
  // False when the statement failed; `value` is then the default.
  bool getVarLocked(const std::string& name, const std::string& defaultValue, std::string& value);
  bool setLevelDataLocked(const std::string& id, const std::string& mode, int time, int stars,
                          int score);
  bool saveLevelResultOnce(const std::string& id, const std::string& mode, int time, int stars,
                           int score, int atoms, bool unseen);
  void logFailure(const std::string& line);

  sqlite3* db_ = nullptr;
  std::set<std::string> loggedFailures_;  // guarded by the store's lock
  PendingSaves saves_;
};
