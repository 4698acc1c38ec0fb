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
//
// Another process may hold game.db locked (a backup, the sqlite3 tool, a
// second game). No statement waits more than a moment for it, so the frame
// loop never stalls on the store: a read then answers its default, and a
// write is handed to the background saver, which tries again for a while
// between waits that hold no lock (reads see the value meanwhile).
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/AtomsWrite.h"
#include "app/PendingSaves.h"
#include "app/StringFormat.h"

struct sqlite3;
struct LevelResult;

// What a read found: a value, no row (the default), or nothing it could trust.
enum class VarRead { Found, Missing, Failed };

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
  // The stored text in `value` (empty unless Found), and whether the read worked.
  VarRead ReadVar(const std::string& name, std::string& value);
  // Adds `change` to a stored whole number (0 when missing), saturating at the
  // int range, in one transaction: the value is read where it is written.
  void AddToVarAsInt(const std::string& name, int change);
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
  void SaveLevelResult(const LevelResult& result);
  // The same on the background saver, in the order of the calls; retried
  // while another process holds the file locked (for 15 s)
  // and once after any other failure. The store waits for it before it closes.
  void SaveLevelResultAsync(const LevelResult& result);
  // Blocks until every background save started so far has finished, or, while
  // the saver waits out another process's lock, for a moment at most (the
  // menus call it on the frame loop; the saves land once the lock is gone).
  void WaitForPendingSaves();

  bool _TableIsMissing(const std::string& name);
  void _CheckTables();

 private:
  enum class Outcome { Done, Locked, Failed };

  void close();
  // True when the connection's last failure was another connection's lock.
  bool lockedOut() const;
  // Runs `attempt` on the saver until it is Done, Failed twice, or still
  // Locked after the patience; `what` names it in the log line of a loss.
  void retryOnSaver(const std::string& what, std::function<Outcome()> attempt);
  Outcome setVarOnce(const std::string& name, const std::string& value, unsigned long generation);
  Outcome addToVarOnce(const std::string& name, int change);
  // One statement without parameters or results.
  bool execute(const char* sql);
  // The statements' bodies, for callers that already hold the store's lock.
  bool setVarLocked(const std::string& name, const std::string& value);
  // False when the statement failed; `value` is then the default.
  bool getVarLocked(const std::string& name, const std::string& defaultValue, std::string& value,
                    bool* found = nullptr);
  bool setLevelDataLocked(const std::string& id, const std::string& mode, int time, int stars,
                          int score);
  Outcome saveLevelResultOnce(const LevelResult& result);
  void logFailure(const std::string& line);

  sqlite3* db_ = nullptr;
  std::set<std::string> loggedFailures_;  // guarded by the store's lock
  // Writes handed to the saver and not yet stored, by name; reads see them.
  // Each carries the number of its write, so only the newest one stored
  // clears it. Guarded by the store's lock.
  struct QueuedValue {
    std::string value;
    unsigned long generation = 0;
  };
  std::map<std::string, QueuedValue> queuedValues_;
  unsigned long queuedWrites_ = 0;
  PendingSaves saves_;
  std::atomic<int> saverLockedAttempts_{0};  // the saver's attempts that met another process's lock
};
