#pragma once
// Helpers for the store and game-record tests: a scratch data directory and a
// log recorder.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TestFiles.h"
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
