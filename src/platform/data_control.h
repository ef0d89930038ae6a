// The data control: one SQLite database file, a record source run as a snapshot of rows, a
// current record that the cursor moves, and text boxes bound to the fields of that record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/controls.h"

struct sqlite3;
struct stat;

namespace ks {

struct ExclusiveLock;

// What went wrong in the last operation of the control. A failed call of SQLite or of the system
// is told by its cause wherever it happens (a missing, damaged or read-only file, a disk that
// fails or is full, a lock, a file replaced); the other kinds tell what the call asked for that
// cannot be done. When a system call failed, system_error() tells which error made the call fail.
enum class DataError {
  None,
  Missing,          // no file under the control's name (or a folder of its path is missing)
  Damaged,          // SQLite found the file not a database, or a damaged one, and no system call
                    // failed
  ReadOnly,         // the file, its folder or its disk may not be written, or the control opened
                    // the file for reading only
  DiskError,        // the disk failed a read or a write
  DiskFull,         // no room left on the disk for a write
  CannotOpen,       // the file cannot be reached or opened for another cause
  BadSource,        // the record source (or a table or field name) is not valid for the file
  NoCurrentRecord,  // the operation needs a current record and there is none
  InvalidArgument,  // an absolute position outside the records
  NotUpdatable,     // the field has no column of a table behind it, or its table no key
  BadValue,         // a text that the field's column cannot take (letters in a number)
  WriteFailed,      // the database refused the write for another cause (a constraint)
  FileExists,       // a new database would overwrite an existing file
  Busy,             // another connection holds the file locked past the busy wait (SQLite's BUSY
                    // or LOCKED): nothing is wrong with the file, the same call works later
  FileReplaced,     // the file under the control's name is no longer the one the record was read
                    // from (replaced or moved on disk, or overwritten in place with a file that
                    // has not that record): nothing was written
  RecordChanged,    // another program changed the record since it was read, in a field that must
                    // still hold what was read (see set_identity_fields): nothing was written
};

// Where a record was read and what it held: the DataControl::file_serial() of the file, and the
// text of its identity fields ("" for null; see set_identity_fields).
struct RecordRead {
  std::uint64_t file = 0;
  std::vector<std::pair<std::string, std::string>> fields;
};

// A value bound to a "?" of a statement.
using SqlValue = std::variant<std::int64_t, double, std::string>;

// The binding contract, in short:
// - Whenever the control reaches a record (Refresh, a move, a new absolute position), every bound
//   box shows that record's field as text: "" for null, whole numbers in decimal, other numbers
//   with a decimal comma ("12,5").
// - A value reaches the record only when it is written through the control: write(box, text)
//   shows the text in the box and keeps it pending for the box's field. Pending values are saved
//   by Update(), and implicitly when the control leaves the record (a move, a new absolute
//   position, Refresh). A plain box.set_text() is display only and never reaches the record, so
//   a board reset that blanks a time box cannot wipe a stored time.
// - Every save is one transaction: all pending fields of the record, or none. A failed save
//   leaves the record as it was, shows its stored values again in the boxes, and reports the
//   error through on_write_error (and error()).
// - Text is converted by the column's declared type: INTEGER and REAL columns take a number
//   with a decimal point or comma ("3,07" -> 3.07), anything else is refused; "" is stored as
//   null in every column.
//
// The recordset is a snapshot: the rows are read by Refresh and stay until the next Refresh, so
// a record that a write moves out of the record source's condition keeps its place until then.
//
// The file is the one under the control's name at the time of each read and write: before every
// read (Refresh, has_fields, update_record) the control compares the identity of the file under
// the name (device and inode) with the one it has open and opens the new file when it was
// replaced. A save of a record read from the old file fails with FileReplaced rather than write
// into another file's record of the same key, as does a save of a record that no longer holds
// what was read in the fields that name it (the file overwritten in place); a record that another
// program changed in the other identity fields is refused with RecordChanged. Only a file of
// another identity is a replaced one: when the system cannot tell the file's identity (the stat
// fails), the call fails with that cause.
//
// The control holds the file it last opened with a connection of its own that never reads, from
// that open until it opens another file: the system cannot give the file's number to another
// file while it is held, so a file put under the name later, even after the library was removed,
// is never taken for it.
//
// After a failure whose cause is the file, its folder or its disk (a read-only, missing, damaged
// or replaced file, a permission, a failing or full disk, any failed system call) the control
// closes its connection, so that the next call opens the file afresh, in the state it is in then,
// rather than go on from what SQLite kept of it; the recordset stays. Every Refresh and every
// write opens the file afresh (see close_connection).
//
// The control's connection uses the rollback journal: a file that another program put in WAL
// mode goes back to it as the control opens it, unless that program still has it open. So no
// WAL of one file is left beside another that replaced it, to be played into it later.
class DataControl {
 public:
  DataControl() = default;
  ~DataControl();
  DataControl(const DataControl&) = delete;
  DataControl& operator=(const DataControl&) = delete;

  // The database file. Changing it saves the record being left and closes the open file; the
  // next Refresh opens the new one.
  const std::string& database_name() const { return database_name_; }
  void set_database_name(std::string file);
  // Opens the file for reading only: every write fails with WriteFailed.
  bool read_only() const { return read_only_; }
  void set_read_only(bool v);

  // How long a call waits for another connection's lock on the file before it fails with Busy
  // (2000 ms unless set).
  void set_busy_timeout(int ms);

  // Which file the control reads: it changes whenever the control opens a file other than the
  // last one it opened (another name, or the same name replaced on disk), and stays over a reopen
  // of the same file. 0 before the first open.
  std::uint64_t file_serial() const { return serial_; }
  // The recordset holds the record source's rows as the last Refresh read them from the file
  // that is under the control's name now: false after a failed Refresh and once that file was
  // replaced, moved or deleted on disk.
  bool snapshot_valid() const;

  // The record source: a table or view name, or a SELECT whose "?" take params in order. It takes
  // effect at the next Refresh.
  const std::string& record_source() const { return record_source_; }
  const std::vector<SqlValue>& record_source_params() const { return params_; }
  void set_record_source(std::string sql, std::vector<SqlValue> params = {});

  // Saves the record being left, then runs the record source: the first record becomes
  // current (none when the result is empty). False with the error when the file or the source
  // cannot be read; the recordset is then empty.
  bool Refresh();

  // Cursor moves; each saves the record it leaves first. MoveFirst and MoveLast fail with
  // NoCurrentRecord on an empty recordset; MoveNext fails at EOF and MovePrevious at BOF.
  bool MoveFirst();
  bool MoveLast();
  bool MoveNext();
  bool MovePrevious();
  // Past the last record (or no records at all); before the first (or no records at all).
  bool eof() const;
  bool bof() const;
  int record_count() const { return static_cast<int>(rows_.size()); }
  // The current record's position counted from 0; -1 when there is no current record.
  int absolute_position() const;
  // Moves to record p (from 0): NoCurrentRecord on an empty recordset, InvalidArgument when p
  // lies outside 0..record_count() - 1. A failed move leaves the current record as it was.
  bool set_absolute_position(int p);

  // Starts an edit of the current record (NoCurrentRecord when there is none).
  bool Edit();
  // Saves the pending values of the current record now.
  bool Update();

  // Binds a box to a field of the record source (by name, case ignored).
  void bind(TextBox& box, std::string field);
  // Shows text in a bound box and keeps it pending for the box's field of the current record.
  // False (and nothing pending) when the box is not bound or there is no current record.
  bool write(TextBox& box, std::string text);

  // The current record's field as text ("" when null, when there is no such field or no current
  // record).
  std::string field(const std::string& name) const;

  // The identity fields, which tell what a record holds: a record is written only while it still
  // holds in them what was read from it, compared as text the way Refresh reads a field (so a
  // value stored as a BLOB is the text it reads as). `naming` fields name the record, and no
  // program changes them: a record that holds another text in one of them, or is gone under its
  // key, is another file's record of the same key (a file overwritten in place), FileReplaced.
  // `held` fields are ones that another program may write: a record that still holds what was
  // read in the naming fields but another text in one of these was changed by that program,
  // RecordChanged. A save of the recordset compares the values its Refresh read; update_record
  // those the caller gives.
  void set_identity_fields(std::vector<std::string> naming, std::vector<std::string> held) {
    naming_fields_ = std::move(naming);
    held_fields_ = std::move(held);
  }

  // The file under the control's name still holds the current record as the last Refresh read it
  // in the identity fields: the file, opened afresh, is the one the recordset was read from, and
  // its record of the current record's key holds the same texts. False with FileReplaced,
  // RecordChanged, or the cause that kept the file from being read (a table gone: BadSource);
  // NoCurrentRecord when there is no current record. Nothing is written.
  bool holds_current_record();

  // Writes fields of the record of `table` whose key field equals key, in one transaction,
  // without moving the cursor; the snapshot and the bound boxes follow when they show that
  // record. NoCurrentRecord when no record has that key. `read` tells where the record was read
  // and what it held: when read.file is not 0 and another file is under the name now, or when
  // the record no longer holds read.fields, nothing is written (FileReplaced, or RecordChanged
  // for a field set_identity_fields does not name as naming the record). The caller asked
  // for this write and tells its failure itself: on_write_error does not hear it.
  bool update_record(const std::string& table, const std::string& key_field, const SqlValue& key,
                     const std::vector<std::pair<std::string, std::string>>& fields,
                     const RecordRead& read = {});

  // True when `source` (a table or view) exists in the file with every one of `fields`.
  bool has_fields(const std::string& source, const std::vector<std::string>& fields);

  // Creates the database file with the statements of `script`, in one transaction. The database is
  // made whole in a new file of its own beside the name and put under the name only then: the
  // name never holds half a database, and a failed creation removes only that new file and its
  // journal. Refuses (FileExists) when a file that holds anything is under the name, also when
  // another program put its database there first, even while this one was replacing a file of no
  // bytes. A file of no bytes is replaced by the new database, which takes its owner, group, ACL
  // and permissions; where the system does not let the new file take them, the database is made in
  // that file itself (a journal beside it keeps it whole). A link to a file of no bytes keeps being
  // a link to the new database. The database carries a mark of the control's in its header.
  bool create_database(const std::string& script);

  // Removes what creations stopped short left beside the file the name stands for: only files
  // under the creation's temporary names that are provably its own dead leftovers (of no bytes,
  // or marked databases without records, that no program holds). The next creation does so too.
  void remove_leftovers();

  DataError error() const { return error_; }
  // What went wrong, in a few words: what failed and its cause, a system call's in error_reason's
  // words, else SQLite's message.
  const std::string& error_text() const { return error_text_; }
  // The error number of the system call whose failure made the last call fail, the control's own
  // or the one behind the failure SQLite returned (a stat of the file, an open, a read, a write, a
  // flush); 0 when no system call failed.
  int system_error() const { return system_error_; }

  // Hears every failed save of a record of the recordset, whoever asked for it (an explicit
  // Update, a move, a Refresh).
  std::function<void(const std::string& message)> on_write_error;

 private:
  using Field = std::optional<std::string>;  // a field's text; nullopt for null
  struct Column {
    std::string name;    // as the record source names it
    std::string table;   // the table behind it ("" for an expression)
    std::string origin;  // its column in that table
    bool numeric = false;  // INTEGER or REAL column
  };
  struct Binding {
    TextBox* box;
    std::string field;
  };

  // A file's identity on disk.
  struct FileId {
    std::uint64_t device = 0, inode = 0;
    bool operator==(const FileId&) const = default;
  };
  static FileId id_of(const struct stat& st);
  // What the system tells of the file under a name: the error number of the stat that failed
  // (ENOENT: no file there), or 0 with the file's identity and kind.
  struct FileState {
    int error = 0;
    FileId id;
    bool regular = false, folder = false;
    std::uint64_t size = 0;
    unsigned mode = 0;  // permission bits
    unsigned owner = 0, group = 0;
  };
  // One call of the control that reads or writes the file: what the disk failed is forgotten as
  // it starts, and a failure of the disk closes the connection as it ends.
  class Call {
   public:
    explicit Call(DataControl& control);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

   private:
    DataControl& control_;
  };

  static FileState file_state(const std::string& name);
  bool open();
  // Holds the file that db_ has open as the control's file (opened_), when it is not that already:
  // another connection that never reads keeps the file's number from going to another file.
  // False when the name changed in between (FileReplaced) or the file cannot be held.
  bool hold_file(const FileId& id);
  // The identity of the file a connection has open (false with the cause when the system cannot
  // tell it).
  bool opened_file(sqlite3* db, FileId& id);
  // Closes the connection, so that the next call opens the file afresh; the recordset stays.
  // Every read of the file and every write starts so (Snapshot::Keep): SQLite trusts what an open
  // connection read of a file while a counter of the file's writes stays the same, and another
  // library copied over this one may have been written as often; a connection that SQLite opened
  // for reading only, because the file refused writing then, goes too. After a failure of the
  // file the recordset is no longer taken for what the file holds until the next Refresh
  // (Snapshot::Distrust: snapshot_valid() is false).
  enum class Snapshot { Keep, Distrust };
  void close_connection(Snapshot snapshot);
  // The steps of create_database. The database, whole, in the new file `file`.
  bool build_database(const std::string& file, const std::string& script);
  // The new file `temp` of the folder `dir` under the name `base` where no file is.
  bool put_new_file(int dir, const std::string& temp, const std::string& base);
  // Takes the file of no bytes `name` in an exclusive transaction, its journal in memory or on
  // the disk.
  bool lock_empty_file(const std::string& name, ExclusiveLock& lock, bool journal_in_memory);
  // The new file `temp` of the folder `dir` under the name `base`, in place of the file of no
  // bytes `empty` there, which goes.
  bool exchange_with_empty(int dir, const std::string& temp, const std::string& base,
                           const FileId& empty);
  // The database made in the file of no bytes `empty` itself, under the name `name`.
  bool create_in_empty_file(const std::string& name, const FileId& empty, const std::string& script);
  // The connection just opened goes back to the rollback journal (see the class comment).
  bool use_rollback_journal();
  // Closes the connection and forgets the recordset.
  void close();
  bool fail(DataError e, std::string text, int system_error = 0);
  // A failed SQLite call, rc its extended result code: a cause of the file or its disk (a lock
  // held by another connection, a read-only or damaged file, a failing or full disk, a file
  // moved away) is told as such, whatever `e` says.
  bool fail_sqlite(int rc, DataError e, const std::string& what);
  bool fail_moved(const std::string& what);
  bool fail_read(int rc, const std::string& what);
  // A failed system call, err its error number; `other` is the kind of a cause that has none of
  // its own.
  bool fail_system(int err, std::string text, DataError other = DataError::CannotOpen);
  std::string replaced_text() const;
  std::string open_failure() const;  // "impossibile aprire <file>"
  std::string creation_failure() const;  // "impossibile creare <file>"
  // A creation that a system call failed (err its error number), or that found a file under the
  // name (FileExists).
  bool fail_creation(int err);
  bool fail_exists();
  bool save_pending();
  void show_current();
  void show_field(int column);
  bool move_to(long long p);
  int column_of(const std::string& name) const;
  // The column of the current result that holds the column `origin` of `table`; -1 when none.
  int column_from(const std::string& table, const std::string& origin) const;
  bool transaction(const std::function<bool()>& body);
  // A box's text as the value stored in a column (numbers parsed, "" as null); false with
  // BadValue when a number column cannot take it.
  bool to_value(const std::string& field, bool numeric, const std::string& text,
                std::optional<SqlValue>& out);
  static std::optional<std::string> shown_text(const std::optional<SqlValue>& v);
  // What a record held as it was read in the identity fields of one table: each field's column of
  // that table with the text read ("" for null).
  struct IdentityRead {
    std::vector<std::pair<std::string, std::string>> naming, held;
  };
  // The current record of the snapshot as a record of `table`: the table's key column, the key as
  // read, and the identity fields read. False with BadSource when the file has no such table,
  // NotUpdatable when the table has no key of one column or the record source does not show it,
  // or the failure of the table's read as fail_sqlite tells it (`e`, `what`).
  bool current_row_of(const std::string& table, DataError e, const std::string& what,
                      std::string& key_col, SqlValue& key, IdentityRead& read);
  // The record of `table` whose key_col is key holds what `read` tells, each column's text taken
  // as Refresh takes it (column_text). False with FileReplaced when the record is gone or holds
  // another text in a naming column, RecordChanged when it holds another text in a held one, or
  // the failure of the read as fail_sqlite tells it (`e`, `what`). Nothing to compare: true.
  bool record_holds(const std::string& table, const std::string& key_col, const SqlValue& key,
                    const IdentityRead& read, DataError e, const std::string& what);
  // UPDATE of the one record whose key_col is key, while it holds what `read` tells (record_holds);
  // NoCurrentRecord when there is no such record.
  bool run_update(const std::string& table, const std::vector<std::string>& columns,
                  const std::vector<std::optional<SqlValue>>& values, const std::string& key_col,
                  const SqlValue& key, const IdentityRead& read);

  sqlite3* db_ = nullptr;
  sqlite3* held_ = nullptr;    // opened on the file of opened_ and never read: holds that file
  std::string database_name_;
  bool read_only_ = false;
  int busy_timeout_ms_ = 2000;
  FileId opened_;              // the last file opened, held by held_ after db_ is closed
  std::uint64_t serial_ = 0;   // counts the different files opened
  std::uint64_t rows_file_ = 0;  // the serial_ of the file the recordset was read from
  bool refreshed_ = false;     // the last Refresh read the recordset
  std::string record_source_;
  std::vector<SqlValue> params_;

  std::vector<Column> columns_;
  std::vector<std::vector<Field>> rows_;
  long long pos_ = -1;  // -1 before the first record, rows_.size() past the last
  std::vector<std::pair<int, std::string>> pending_;  // column, text
  std::vector<Binding> bindings_;
  std::vector<std::string> naming_fields_, held_fields_;  // see set_identity_fields

  DataError error_ = DataError::None;
  std::string error_text_;
  int system_error_ = 0;
};

}  // namespace ks
