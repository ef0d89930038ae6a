// The data control over a temporary SQLite file: the cursor at both ends, the bound boxes, which
// writes reach the record and when, failed writes, files that are missing or damaged, locked by
// another connection or replaced on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "platform/data_control.h"
#include "test_support.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScript =
    "CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, x REAL, s TEXT);"
    "CREATE VIEW v AS SELECT id, n, x, s FROM t;"
    "INSERT INTO t (n, x, s) VALUES (1, 2.5, 'uno');"
    "INSERT INTO t (n, x, s) VALUES (2, 10, 'due');"
    "INSERT INTO t (n, x, s) VALUES (2, NULL, NULL);";

// A fresh database file in the temporary folder, removed at the end of the test.
class DataControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = test::temp_path("ks_dc_", ".db");
    d.set_database_name(file);
    d.on_write_error = [this](const std::string& m) { reported.push_back(m); };
    ASSERT_TRUE(d.create_database(kScript)) << d.error_text();
    d.bind(box_id, "id");
    d.bind(box_n, "n");
    d.bind(box_x, "x");
    d.bind(box_x2, "X");
    d.bind(box_s, "s");
  }
  void TearDown() override { fs::remove(file); }

  // The stored fields of record id, read by a control of its own.
  std::string stored(int id, const std::string& field) {
    return test::stored_field(file, "SELECT * FROM t WHERE id = ?", id, field);
  }

  std::string file;
  DataControl d;
  TextBox box_id, box_n, box_x, box_x2, box_s;
  std::vector<std::string> reported;
};

TEST_F(DataControlTest, CursorWalksTheRecordsAndStopsAtBothEnds) {
  d.set_record_source("SELECT v.* FROM [v] WHERE (((v.n)=?))ORDER BY v.x DESC", {std::int64_t{2}});
  ASSERT_TRUE(d.Refresh()) << d.error_text();
  EXPECT_EQ(d.record_count(), 2);
  EXPECT_EQ(d.absolute_position(), 0);
  EXPECT_FALSE(d.bof());
  EXPECT_EQ(box_id.text(), "2");  // x = 10 before x = null
  EXPECT_EQ(box_x.text(), "10");

  ASSERT_TRUE(d.MoveNext());
  EXPECT_EQ(box_id.text(), "3");
  EXPECT_EQ(box_x.text(), "");  // null shows as ""
  EXPECT_EQ(box_s.text(), "");
  ASSERT_TRUE(d.MoveNext());
  EXPECT_TRUE(d.eof());
  EXPECT_EQ(d.absolute_position(), -1);
  EXPECT_FALSE(d.MoveNext());
  EXPECT_EQ(d.error(), DataError::NoCurrentRecord);

  ASSERT_TRUE(d.MoveFirst());
  ASSERT_TRUE(d.MovePrevious());
  EXPECT_TRUE(d.bof());
  EXPECT_FALSE(d.MovePrevious());
  EXPECT_EQ(d.error(), DataError::NoCurrentRecord);

  ASSERT_TRUE(d.MoveLast());
  EXPECT_EQ(d.absolute_position(), 1);
  ASSERT_TRUE(d.set_absolute_position(0));
  EXPECT_EQ(box_id.text(), "2");
  // Outside the records: a different error from "no current record", and no move.
  EXPECT_FALSE(d.set_absolute_position(2));
  EXPECT_EQ(d.error(), DataError::InvalidArgument);
  EXPECT_FALSE(d.set_absolute_position(-1));
  EXPECT_EQ(d.absolute_position(), 0);
  EXPECT_EQ(box_id.text(), "2");
}

TEST_F(DataControlTest, EmptyRecordsetHasNoCurrentRecord) {
  d.set_record_source("SELECT * FROM t WHERE n = ?", {std::int64_t{9}});
  ASSERT_TRUE(d.Refresh());
  EXPECT_EQ(d.record_count(), 0);
  EXPECT_TRUE(d.bof());
  EXPECT_TRUE(d.eof());
  for (bool ok : {d.MoveLast(), d.MoveFirst(), d.set_absolute_position(0), d.Edit()}) {
    EXPECT_FALSE(ok);
    EXPECT_EQ(d.error(), DataError::NoCurrentRecord);
  }
}

TEST_F(DataControlTest, BareNameRunsTheWholeTableAndNumbersShowWithDecimalComma) {
  d.set_record_source("v");
  ASSERT_TRUE(d.Refresh()) << d.error_text();
  EXPECT_EQ(d.record_count(), 3);
  EXPECT_EQ(box_x.text(), "2,5");
  EXPECT_EQ(box_x2.text(), "2,5");  // field names ignore case
  EXPECT_EQ(d.field("S"), "uno");
}

TEST_F(DataControlTest, OnlyWritesThroughTheControlReachTheRecord) {
  d.set_record_source("SELECT * FROM [v]");
  ASSERT_TRUE(d.Refresh());
  // Display only: never saved, whatever the cursor does next.
  box_s.set_text("schermo");
  ASSERT_TRUE(d.MoveNext());
  EXPECT_EQ(stored(1, "s"), "uno");

  // Implicit save when the control leaves the record.
  ASSERT_TRUE(d.write(box_n, "7"));
  ASSERT_TRUE(d.write(box_x, "3,07"));
  EXPECT_EQ(stored(2, "n"), "2");  // not yet
  ASSERT_TRUE(d.MoveNext());
  EXPECT_EQ(stored(2, "n"), "7");
  EXPECT_EQ(stored(2, "x"), "3,07");

  // Explicit edit and update; "" stores null.
  ASSERT_TRUE(d.Edit());
  ASSERT_TRUE(d.write(box_s, "tre"));
  ASSERT_TRUE(d.write(box_n, ""));
  ASSERT_TRUE(d.Update());
  EXPECT_EQ(stored(3, "s"), "tre");
  EXPECT_EQ(stored(3, "n"), "");
  // The snapshot keeps what was saved when the cursor comes back.
  ASSERT_TRUE(d.MovePrevious());
  EXPECT_EQ(box_x.text(), "3,07");
  // Values are parameters: quotes and semicolons are stored as they stand.
  ASSERT_TRUE(d.write(box_s, "x'); DROP TABLE t; --"));
  ASSERT_TRUE(d.Refresh());
  EXPECT_EQ(stored(2, "s"), "x'); DROP TABLE t; --");
  EXPECT_TRUE(reported.empty());
}

TEST_F(DataControlTest, NumbersSortByValue) {
  ASSERT_TRUE(d.update_record("t", "id", std::int64_t{3}, {{"x", "9,5"}}));
  d.set_record_source("SELECT * FROM t ORDER BY x DESC");
  ASSERT_TRUE(d.Refresh());
  std::string order;
  for (; !d.eof(); d.MoveNext()) order += box_x.text() + " ";
  EXPECT_EQ(order, "10 9,5 2,5 ");
}

TEST_F(DataControlTest, FailedSaveLeavesTheRecordAsItWasAndIsReported) {
  struct Case {
    const char* what;
    bool read_only;
    const char* trigger;  // a constraint that refuses the second field of the save
    const char* n;
    const char* s;
    DataError error;
  };
  const std::vector<Case> cases = {
      {"read-only file", true, nullptr, "5", "cinque", DataError::ReadOnly},
      {"letters in a number", false, nullptr, "abc", "cinque", DataError::BadValue},
      {"refused by the database", false,
       "CREATE TRIGGER no_s BEFORE UPDATE OF s ON t WHEN NEW.s = 'cinque' "
       "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END",
       "5", "cinque", DataError::WriteFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reported.clear();
    if (c.trigger) {
      DataControl w;
      fs::remove(file);
      w.set_database_name(file);
      ASSERT_TRUE(w.create_database(std::string(kScript) + c.trigger));
      d.set_database_name("");
      d.set_database_name(file);
    }
    d.set_read_only(c.read_only);
    d.set_record_source("t");
    ASSERT_TRUE(d.Refresh());
    const std::string before = test::file_bytes(file);

    ASSERT_TRUE(d.write(box_n, c.n));
    ASSERT_TRUE(d.write(box_s, c.s));
    EXPECT_FALSE(d.Update());
    EXPECT_EQ(d.error(), c.error);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], d.error_text());
    // The boxes show the record as stored, and the file holds it unchanged.
    EXPECT_EQ(box_n.text(), "1");
    EXPECT_EQ(box_s.text(), "uno");
    d.set_read_only(false);
    EXPECT_EQ(stored(1, "n"), "1");
    EXPECT_EQ(stored(1, "s"), "uno");
    EXPECT_EQ(test::file_bytes(file), before);
    // Nothing is left pending to be saved on the next move.
    ASSERT_TRUE(d.Refresh());
    ASSERT_TRUE(d.MoveNext());
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(stored(1, "n"), "1");
  }
}

TEST_F(DataControlTest, WriteByKeyReachesOnlyThatRecord) {
  d.set_record_source("v");
  ASSERT_TRUE(d.Refresh());
  ASSERT_TRUE(d.MoveLast());  // record 3 current
  ASSERT_TRUE(d.update_record("t", "id", std::int64_t{1}, {{"n", "4"}, {"s", "nuovo"}}));
  EXPECT_EQ(stored(1, "n"), "4");
  EXPECT_EQ(stored(1, "s"), "nuovo");
  EXPECT_EQ(stored(3, "s"), "");
  EXPECT_EQ(box_id.text(), "3");  // the cursor stays
  ASSERT_TRUE(d.MoveFirst());
  EXPECT_EQ(box_s.text(), "nuovo");  // the snapshot follows
  ASSERT_TRUE(d.update_record("t", "id", std::int64_t{1}, {{"s", "ancora"}}));
  EXPECT_EQ(box_s.text(), "ancora");  // and the boxes of the current record

  EXPECT_FALSE(d.update_record("t", "id", std::int64_t{99}, {{"n", "1"}}));
  EXPECT_EQ(d.error(), DataError::NoCurrentRecord);
  EXPECT_FALSE(d.update_record("t", "id", std::int64_t{1}, {{"nonce", "1"}}));
  EXPECT_EQ(d.error(), DataError::BadSource);
  EXPECT_FALSE(d.update_record("t\"; DROP TABLE t; --", "id", std::int64_t{1}, {{"n", "1"}}));
  EXPECT_EQ(d.error(), DataError::BadSource);
  EXPECT_FALSE(d.update_record("t", "id", std::int64_t{1}, {{"n", "uno"}}));
  EXPECT_EQ(d.error(), DataError::BadValue);
  EXPECT_EQ(stored(1, "n"), "4");
}

TEST_F(DataControlTest, MissingOrDamagedFileIsReportedAndLeftAlone) {
  const std::string missing = file + ".missing";
  d.set_database_name(missing);
  d.set_record_source("t");
  EXPECT_FALSE(d.Refresh());
  EXPECT_EQ(d.error(), DataError::Missing);
  EXPECT_FALSE(fs::exists(missing));

  const std::string junk = "questo non è un database\n";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << junk;
  }
  d.set_database_name(file);
  EXPECT_FALSE(d.Refresh());
  EXPECT_EQ(d.error(), DataError::Damaged);
  EXPECT_FALSE(d.has_fields("t", {"id"}));
  EXPECT_FALSE(d.create_database(kScript));
  EXPECT_EQ(d.error(), DataError::FileExists);
  EXPECT_EQ(test::file_bytes(file), junk);
}

// Another connection's lock is neither damage nor a missing table: every call that meets it past
// the busy wait fails as Busy, leaves the file as it was, and works once the lock is gone.
TEST_F(DataControlTest, ALockOfAnotherConnectionIsBusyOnEveryPathUntilReleased) {
  d.set_busy_timeout(test::kShortBusyWait);
  d.set_record_source("t");
  const auto save = [this] { return d.write(box_s, "nuovo") && d.Update(); };
  struct Case {
    const char* what;
    const char* lock;  // the other connection's transaction
    bool fresh;        // the control opens the file under the lock, its tables not yet read
    std::function<bool()> call;
    const char* why;   // the start of error_text()
  };
  const std::vector<Case> cases = {
      {"open and prepare of a read", "BEGIN EXCLUSIVE", true, [this] { return d.Refresh(); },
       "origine dei dati non valida: "},
      {"a read after another one (the file opened afresh)", "BEGIN EXCLUSIVE", false,
       [this] { return d.Refresh(); }, "origine dei dati non valida: "},
      {"field check", "BEGIN EXCLUSIVE", true, [this] { return d.has_fields("v", {"id"}); },
       "origine dei dati non valida: "},
      {"table lookup of a write by key", "BEGIN EXCLUSIVE", false,
       [this] { return d.update_record("t", "id", std::int64_t{1}, {{"s", "nuovo"}}); },
       "lettura non riuscita: "},
      {"table lookup of a save", "BEGIN EXCLUSIVE", false, save, "scrittura non riuscita: "},
      {"BEGIN IMMEDIATE of a save", "BEGIN IMMEDIATE", false, save, "scrittura non riuscita: "},
      {"COMMIT of a save", "BEGIN; SELECT count(*) FROM t", false, save, "scrittura non riuscita: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(d.update_record("t", "id", std::int64_t{1}, {{"s", "uno"}}));
    d.set_database_name("");
    d.set_database_name(file);
    if (!c.fresh) {
      ASSERT_TRUE(d.Refresh());
    }
    const std::string before = test::file_bytes(file);
    test::HeldLock lock(file, c.lock);
    reported.clear();
    EXPECT_FALSE(c.call());
    EXPECT_EQ(d.error(), DataError::Busy);
    EXPECT_EQ(d.error_text().rfind(c.why, 0), 0u) << d.error_text();
    lock.release();
    EXPECT_EQ(test::file_bytes(file), before);
    if (!c.fresh) {
      ASSERT_TRUE(d.Refresh());
    }
    EXPECT_TRUE(c.call()) << d.error_text();
  }
  EXPECT_EQ(stored(1, "s"), "nuovo");
}

// A file replaced on disk (another file renamed over it) is read anew: the control opens the
// file under its name. A save of a record read from the old file, and a write by key meant for
// it, write nothing into the new one. A file removed is told missing, not replaced.
TEST_F(DataControlTest, AFileReplacedOnDiskIsReadAnewAndTheOldRecordsAreNotWrittenIntoIt) {
  d.set_record_source("t");
  ASSERT_TRUE(d.Refresh());
  const std::uint64_t old_file = d.file_serial();
  ASSERT_TRUE(d.write(box_s, "dal vecchio"));

  const std::string other = file + ".new";
  {
    DataControl w;
    w.set_database_name(other);
    ASSERT_TRUE(w.create_database(
        "CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, x REAL, s TEXT);"
        "INSERT INTO t (n, x, s) VALUES (8, 1, 'nuovo uno');"
        "INSERT INTO t (n, x, s) VALUES (9, 2, 'nuovo due');"));
  }
  fs::rename(other, file);
  const std::string replaced = test::file_bytes(file);
  EXPECT_FALSE(d.snapshot_valid());

  EXPECT_FALSE(d.Update());
  EXPECT_EQ(d.error(), DataError::FileReplaced);
  EXPECT_EQ(reported, std::vector<std::string>{"scrittura non riuscita: il file " + file + " è stato sostituito"});
  EXPECT_FALSE(d.update_record("t", "id", std::int64_t{1}, {{"s", "dal vecchio"}}, {old_file, {}}));
  EXPECT_EQ(d.error(), DataError::FileReplaced);
  EXPECT_EQ(test::file_bytes(file), replaced);

  ASSERT_TRUE(d.Refresh());
  EXPECT_TRUE(d.snapshot_valid());
  EXPECT_NE(d.file_serial(), old_file);
  EXPECT_EQ(d.record_count(), 2);
  EXPECT_EQ(box_s.text(), "nuovo uno");

  // The new file removed in turn while it is open: a save finds no file, and says so.
  ASSERT_TRUE(d.write(box_s, "perso"));
  fs::remove(file);
  reported.clear();
  EXPECT_FALSE(d.Update());
  EXPECT_EQ(d.error(), DataError::Missing);
  EXPECT_EQ(reported, std::vector<std::string>{"impossibile aprire " + file + ": file inesistente"});
}

TEST_F(DataControlTest, FieldCheckTellsAMissingSourceOrField) {
  EXPECT_TRUE(d.has_fields("v", {"id", "N", "x", "s"}));
  EXPECT_FALSE(d.has_fields("v", {"id", "kenvari"}));
  EXPECT_EQ(d.error(), DataError::BadSource);
  EXPECT_FALSE(d.has_fields("nessuna", {"id"}));
  EXPECT_EQ(d.error(), DataError::BadSource);
}

}  // namespace
}  // namespace ks
