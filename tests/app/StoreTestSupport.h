#pragma once
// Helpers for the store and game-record tests: a scratch data directory and a
// log recorder.
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/TestFiles.h"
#include "engine/core/Log.h"
#include "platform/DataDirectory.h"

using ScratchDirectory = enginetest::ScratchDirectory;

// Points the store at a scratch directory. The setting is not put back
// afterwards (asking for the old one would create the user's real data
// directory); every test that opens a store names its own.
class ScratchDataDirectory : public ScratchDirectory {
 public:
  ScratchDataDirectory() { setDataDirectory(path()); }
  std::string databaseFile() const { return file("game.db"); }
};

// Records every log line while alive.
class LogRecorder : public enginetest::LogCapture {
 public:
  bool contains(const std::string& line) const {
    const std::vector<std::string> all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  bool containsPrefix(const std::string& prefix) const {
    const std::vector<std::string> all = lines();
    return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
};

// Reads game.db behind the store's back, to see exactly what it wrote.
class DatabaseReader {
 public:
  explicit DatabaseReader(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
    }
  }
  ~DatabaseReader() { sqlite3_close(db_); }
  DatabaseReader(const DatabaseReader&) = delete;
  DatabaseReader& operator=(const DatabaseReader&) = delete;

  bool ok() const { return db_ != nullptr; }

  // Rows of the query, each as its columns' text ("NULL" for null).
  std::vector<std::vector<std::string>> rows(const std::string& sql) const {
    std::vector<std::vector<std::string>> result;
    sqlite3_stmt* statement = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      sqlite3_finalize(statement);
      return result;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
      }
      result.push_back(row);
    }
    sqlite3_finalize(statement);
    return result;
  }

  bool run(const std::string& sql) const {
    return db_ && sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Another process holding game.db in a transaction ("IMMEDIATE": others may
// read but not write; "EXCLUSIVE": neither) until release(): the sqlite3 tool,
// fed through a pipe.
class OtherProcessLock {
 public:
  OtherProcessLock(const std::string& file, const std::string& kind) {
    int in[2], out[2];
    if (::pipe(in) != 0) return;
    if (::pipe(out) != 0) {
      ::close(in[0]), ::close(in[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = "sqlite3", batch = "-batch", path = file;
    char* argv[] = {program.data(), batch.data(), path.data(), nullptr};
    const bool spawned = posix_spawnp(&pid_, "sqlite3", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    if (!spawned) {
      pid_ = -1;
      ::close(out[0]);
      return;
    }
    send("BEGIN " + kind + ";\nSELECT 'locked';\n");
    std::string answer;
    char c = 0;
    while (answer.size() < 64 && ::read(out[0], &c, 1) == 1 && c != '\n') answer += c;
    ::close(out[0]);
    held_ = answer == "locked";
  }
  ~OtherProcessLock() { release(); }
  OtherProcessLock(const OtherProcessLock&) = delete;
  OtherProcessLock& operator=(const OtherProcessLock&) = delete;

  bool held() const { return held_; }
  void release() {
    if (input_ >= 0) {
      send("COMMIT;\n.quit\n");
      ::close(input_);
      input_ = -1;
    }
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    held_ = false;
  }

 private:
  void send(const std::string& text) {
    if (input_ >= 0 && ::write(input_, text.data(), text.size()) < 0) held_ = false;
  }
  pid_t pid_ = -1;
  int input_ = -1;
  bool held_ = false;
};
