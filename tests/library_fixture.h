// The fixture of the tests that work on a library of their own: a started window whose library
// is a new file in the temporary folder, removed at the end of the test; and another program's
// lock on a database file.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <utility>

#include "test_support.h"

namespace ks::test {

// The busy wait of the data controls that meet a HeldLock: short, the lock stays until released.
inline constexpr int kShortBusyWait = 20;

// Another program's connection to a database file, holding it locked by the transaction that
// `begin` starts (BEGIN EXCLUSIVE: no other connection reads or writes it) until release().
class HeldLock {
 public:
  explicit HeldLock(const std::string& file, const char* begin = "BEGIN EXCLUSIVE") {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) != SQLITE_OK)
      ADD_FAILURE() << "no lock on " << file << ": " << sqlite3_errmsg(db_);
  }
  ~HeldLock() { sqlite3_close_v2(db_); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  void release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

class LibraryFileTest : public ::testing::Test {
 protected:
  // The file's name starts with `prefix` and ends in ".db".
  explicit LibraryFileTest(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    file = temp_path(prefix_, ".db");
    m.database = file;
    m.Data1.set_database_name(file);
    m.Data1.set_busy_timeout(kShortBusyWait);
  }
  void TearDown() override { std::filesystem::remove(file); }

  // A stored field of record id, read by a control of its own.
  std::string stored(int id, const std::string& field) {
    return stored_field(file, "SELECT * FROM schema WHERE progressivo = ?", id, field);
  }

  Started s;
  Main& m = *s.m;
  std::string file;

 private:
  std::string prefix_;
};

}  // namespace ks::test
