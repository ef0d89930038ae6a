// The data control over SQLite: the snapshot of the record source, the cursor, the bound boxes,
// and saves of one transaction each.
#include "platform/data_control.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/disk_calls.h"
#include "platform/sqlite_disk.h"
#include "platform/text.h"

namespace ks {

namespace {

bool same_name(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// `name` is one of `names`, case ignored.
bool among(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(),
                     [&name](const std::string& n) { return same_name(n, name); });
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Whether a column of this declared type holds numbers, by SQLite's rules of type affinity:
// "INT" first, then the text types, then no type, then the rest (REAL and NUMERIC).
bool numeric_type(const char* decl) {
  const std::string t = upper(decl ? decl : "");
  if (t.find("INT") != std::string::npos) return true;
  if (t.find("CHAR") != std::string::npos || t.find("CLOB") != std::string::npos ||
      t.find("TEXT") != std::string::npos)
    return false;
  if (t.empty() || t.find("BLOB") != std::string::npos) return false;
  return true;
}

// An identifier in double quotes, so that any name is taken as a name.
std::string sql_name(const std::string& name) {
  std::string q = "\"";
  for (char c : name) {
    q += c;
    if (c == '"') q += '"';
  }
  return q + "\"";
}

// A number as the boxes show it: whole numbers in decimal, others with the fewest digits that
// give the number back and a decimal comma.
std::string number_text(double n) { return num_text(n, ','); }

// A box's text as a number: blanks around it, a sign, digits and one decimal point or comma.
// Nothing else is taken, so "3,07 s" or "abc" are refused rather than read as something else.
std::optional<double> parse_number(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  std::string s = text.substr(b, e - b);
  if (s.empty()) return std::nullopt;
  std::replace(s.begin(), s.end(), ',', '.');
  if (s.front() == '+') s.erase(0, 1);
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return std::nullopt;
  double v = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

bool is_blank_text(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// The field's text as read from a result column.
std::optional<std::string> column_text(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return number_text(sqlite3_column_double(st, i));
    default: {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
    }
  }
}

// Owns a prepared statement.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    rc_ = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st_, nullptr);
  }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && st_ != nullptr; }
  int rc() const { return rc_; }
  sqlite3_stmt* get() const { return st_; }
  int bind(int i, const SqlValue& v) {
    if (const auto* n = std::get_if<std::int64_t>(&v)) return sqlite3_bind_int64(st_, i, *n);
    if (const auto* d = std::get_if<double>(&v)) return sqlite3_bind_double(st_, i, *d);
    const auto& s = std::get<std::string>(v);
    return sqlite3_bind_text(st_, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  int bind(int i, const std::optional<SqlValue>& v) {
    return v ? bind(i, *v) : sqlite3_bind_null(st_, i);
  }

 private:
  sqlite3_stmt* st_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

// A table's columns: name and whether it holds numbers; the single primary-key column.
struct TableInfo {
  std::vector<std::pair<std::string, bool>> columns;
  std::string key;  // "" unless the key is exactly one column
};

// Reads the columns of `table`: SQLITE_OK, SQLITE_NOTFOUND when the file has no such table, or
// the result code of the call that failed (a lock held by another connection among them).
int table_info(sqlite3* db, const std::string& table, TableInfo& out) {
  Statement st(db, "SELECT name, type, pk FROM pragma_table_info(?)");
  if (!st.ok()) return st.rc();
  st.bind(1, SqlValue(table));
  int keys = 0;
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
    out.columns.emplace_back(name ? name : "", numeric_type(type));
    if (sqlite3_column_int(st.get(), 2) > 0) {
      ++keys;
      out.key = name ? name : "";
    }
  }
  if (rc != SQLITE_DONE) return rc;
  if (keys != 1) out.key.clear();
  return out.columns.empty() ? SQLITE_NOTFOUND : SQLITE_OK;
}

// The kind of a failed system call's cause, from its error number; `other` for a cause of no
// kind of its own.
DataError system_cause(int err, DataError other) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return DataError::Missing;
    case EIO: return DataError::DiskError;
    case ENOSPC:
    case EDQUOT: return DataError::DiskFull;
    case EROFS: return DataError::ReadOnly;
    default: return other;
  }
}

// A disk that has not this way of renaming (EINVAL, or a system without it).
bool cannot_rename_so(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

// Renames `from` of the folder `dir` to `to` (`flags` of renameat2: RENAME_NOREPLACE, or
// RENAME_EXCHANGE to exchange the two files; none: a plain rename): 0, or the error number.
int rename_in(int dir, const std::string& from, const std::string& to, unsigned flags = 0) {
  return disk_call(DiskCall::Rename, [&] {
           return flags == 0 ? ::renameat(dir, from.c_str(), dir, to.c_str())
                             : ::renameat2(dir, from.c_str(), dir, to.c_str(), flags);
         }) == 0
             ? 0
             : errno;
}

// Puts the new file `temp` of the folder `dir` under the name `base` where no file is: 0, EEXIST
// when a file is there, or the error number. A disk without the rename that replaces nothing
// takes a second name, which the system refuses where a file is, and the first one goes; when
// the first name cannot go, the creation fails with that cause (the library stays under the
// name, and the first name goes with the leftovers of the next creation). A disk without either
// (a share that has no links) is renamed when nothing is under the name just before.
int put_new(int dir, const std::string& temp, const std::string& base) {
  if (const int err = rename_in(dir, temp, base, RENAME_NOREPLACE); !cannot_rename_so(err)) return err;
  if (disk_call(DiskCall::Rename, [&] { return ::linkat(dir, temp.c_str(), dir, base.c_str(), 0); }) == 0)
    return disk_call(DiskCall::Unlink, [&] { return ::unlinkat(dir, temp.c_str(), 0); }) == 0
               ? 0
               : errno;
  if (!cannot_rename_so(errno) && errno != EPERM) return errno;
  struct stat st {};
  if (disk_call(DiskCall::Stat, [&] { return ::fstatat(dir, base.c_str(), &st, 0); }) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return rename_in(dir, temp, base);
}

// The folder of a file (".", for a bare name) and the file's name in it.
std::pair<std::filesystem::path, std::string> folder_and_name(const std::filesystem::path& path) {
  return {path.has_parent_path() ? path.parent_path() : ".", path.filename().string()};
}

// A descriptor of a folder for the calls made in it (no permission to read it needed).
int open_folder(const std::filesystem::path& folder) {
  return disk_call(DiskCall::Open, [&] { return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
}

}  // namespace

// A connection that holds a database file in an exclusive transaction (held), rolled back and
// closed however the scope is left.
struct ExclusiveLock {
  sqlite3* db = nullptr;
  bool held = false;
  ExclusiveLock() = default;
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;
  ~ExclusiveLock() {
    if (held) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
  }
  // Opens `file` and begins the transaction, waiting busy_ms at most for another program's lock,
  // its journal in memory or on the disk: SQLite's result code.
  int take(const std::string& file, int busy_ms, bool journal_in_memory) {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, sqlite_disk());
    if (rc != SQLITE_OK) return db ? sqlite3_extended_errcode(db) : rc;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busy_ms);
    const std::string begin =
        std::string(journal_in_memory ? "PRAGMA journal_mode=MEMORY;" : "") + "BEGIN EXCLUSIVE";
    rc = sqlite3_exec(db, begin.c_str(), nullptr, nullptr, nullptr);
    held = rc == SQLITE_OK;
    return held ? SQLITE_OK : sqlite3_extended_errcode(db);
  }
};

namespace {

// The mark that a database the control makes carries in its header (SQLite's application id,
// "KSLB", at byte 68): a file under one of the control's temporary names that carries it and holds
// no record is a leftover of the control's own creation.
constexpr std::uint32_t kOwnMark = 0x4B534C42;

// The statements of a new database, the mark first.
std::string marked(const std::string& script) {
  return "PRAGMA application_id = " + std::to_string(kOwnMark) + ";" + script;
}

// Whether the file `fd` may be a leftover of the control's own creation, by what the system tells
// of it and its first bytes (no foreign file is opened by SQLite, whose open may change it): a
// regular file of no bytes, or a database whose header carries the mark.
bool may_be_own_leftover(int fd) {
  struct stat st {};
  if (disk_call(DiskCall::Stat, [&] { return ::fstat(fd, &st); }) != 0 || !S_ISREG(st.st_mode))
    return false;
  if (st.st_size == 0) return true;
  std::array<unsigned char, 100> header{};
  if (disk_call(DiskCall::Read, [&] { return ::pread(fd, header.data(), header.size(), 0); }) !=
      static_cast<ssize_t>(header.size()))
    return false;
  const std::uint32_t mark = std::uint32_t{header[68]} << 24 | std::uint32_t{header[69]} << 16 |
                             std::uint32_t{header[70]} << 8 | header[71];
  return std::memcmp(header.data(), "SQLite format 3", 16) == 0 && mark == kOwnMark;
}

// Whether the database that `db` holds in an exclusive transaction is the file `fd`, and holds
// nothing: no bytes, or no record in any table.
bool holds_nothing(sqlite3* db, int fd) {
  struct stat opened {}, locked {};
  if (database_file_state(db, locked) != 0 ||
      disk_call(DiskCall::Stat, [&] { return ::fstat(fd, &opened); }) != 0 ||
      opened.st_dev != locked.st_dev || opened.st_ino != locked.st_ino)
    return false;
  if (opened.st_size == 0) return true;
  std::vector<std::string> tables;
  Statement names(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
  if (!names.ok()) return false;
  int rc;
  while ((rc = sqlite3_step(names.get())) == SQLITE_ROW)
    tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(names.get(), 0)));
  if (rc != SQLITE_DONE) return false;
  for (const std::string& t : tables) {
    Statement any(db, "SELECT 1 FROM " + sql_name(t) + " LIMIT 1");
    if (!any.ok() || sqlite3_step(any.get()) != SQLITE_DONE) return false;
  }
  return true;
}

// Removes the file `name` of the folder `dir` and its journal.
void remove_with_journal(int dir, const std::string& name) {
  for (const std::string& file : {name + "-journal", name})
    (void)disk_call(DiskCall::Unlink, [&] { return ::unlinkat(dir, file.c_str(), 0); });
}

// Removes, beside `base` in the folder `dir` (named `folder`), the files under the control's
// temporary names that are provably dead leftovers of its own creation: nobody holds them
// (visit_unheld_temps), they may be ours by their bytes, and once taken in an exclusive
// transaction, without waiting (so that no program uses them, and the journal of a creation
// killed while it wrote is played back), they hold nothing (holds_nothing). Anything else stays:
// another program's library that a creation's exchange left under such a name, a database in
// use, a user's file.
void remove_own_leftovers(int dir, const std::filesystem::path& folder, const std::string& base) {
  visit_unheld_temps(dir, base, [&](int fd, const std::string& name) {
    if (!may_be_own_leftover(fd)) return;
    ExclusiveLock lock;
    if (lock.take((folder / name).string(), 0, true) == SQLITE_OK && holds_nothing(lock.db, fd) &&
        names_open_file(dir, name, fd))
      remove_with_journal(dir, name);
  });
}

// A journal of no bytes beside the file `base` of the folder `dir`, which the caller holds in an
// exclusive transaction: a transaction killed as it began left it, and SQLite takes it for no
// journal at all. It would stay beside the library put under that name.
void remove_empty_journal(int dir, const std::string& base) {
  const std::string journal = base + "-journal";
  struct stat st {};
  if (disk_call(DiskCall::Stat, [&] { return ::fstatat(dir, journal.c_str(), &st, AT_SYMLINK_NOFOLLOW); }) == 0 &&
      S_ISREG(st.st_mode) && st.st_size == 0)
    (void)disk_call(DiskCall::Unlink, [&] { return ::unlinkat(dir, journal.c_str(), 0); });
}

// The new file of a creation, made beside the name `base` of the folder `dir` and held locked
// while it is made (create_locked_temp): removed with its journal as the creation ends, unless it
// was put in place, and only while its name still stands for it (an exchange that could not be
// undone leaves another program's library there).
class NewFile {
 public:
  NewFile(int dir, const std::string& base) : dir_(dir), fd_(create_locked_temp(dir, base, name_)) {}
  ~NewFile() {
    if (!placed_ && fd_.get() >= 0 && names_open_file(dir_, name_, fd_.get()))
      remove_with_journal(dir_, name_);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  int fd() const { return fd_.get(); }
  const std::string& name() const { return name_; }
  void put_in_place() { placed_ = true; }

 private:
  int dir_;
  std::string name_;
  Descriptor fd_;
  bool placed_ = false;
};

// The name of an ACL that gives users and groups besides the owner access to a file.
constexpr const char* kAccessAcl = "system.posix_acl_access";

// Gives the new file `fd` who may use the file `empty` (st_uid, st_gid and permission bits in
// `owner`, `group`, `mode`): its owner and group, its ACL (or none, should the folder have given
// the new file one) and its permissions. False when the system does not let it (a user who may
// not give a file to another owner, nor to a group he is no member of).
bool give_access_of(int fd, const std::string& empty, unsigned owner, unsigned group, unsigned mode) {
  struct stat mine {};
  if (disk_call(DiskCall::Stat, [&] { return ::fstat(fd, &mine); }) != 0) return false;
  if ((mine.st_uid != owner || mine.st_gid != group) &&
      disk_call(DiskCall::Own, [&] { return ::fchown(fd, owner, group); }) != 0)
    return false;
  std::vector<char> acl(256);
  ssize_t n;
  while ((n = disk_call(DiskCall::Own, [&] {
            return ::getxattr(empty.c_str(), kAccessAcl, acl.data(), acl.size());
          })) < 0 &&
         errno == ERANGE)
    acl.resize(acl.size() * 2);
  if (n < 0 && errno != ENODATA && errno != ENOTSUP) return false;
  if (n >= 0) {
    if (disk_call(DiskCall::Own, [&] {
          return ::fsetxattr(fd, kAccessAcl, acl.data(), static_cast<size_t>(n), 0);
        }) != 0)
      return false;
  } else if (disk_call(DiskCall::Own, [&] { return ::fremovexattr(fd, kAccessAcl); }) != 0 &&
             errno != ENODATA && errno != ENOTSUP) {
    return false;
  }
  return disk_call(DiskCall::Own, [&] { return ::fchmod(fd, mode); }) == 0;
}

}  // namespace

DataControl::~DataControl() {
  close();
  if (held_) sqlite3_close_v2(held_);
}

void DataControl::set_database_name(std::string file) {
  if (file == database_name_) return;
  save_pending();
  close();
  database_name_ = std::move(file);
}

void DataControl::set_read_only(bool v) {
  if (v == read_only_) return;
  save_pending();
  close();
  read_only_ = v;
}

void DataControl::set_busy_timeout(int ms) {
  busy_timeout_ms_ = ms;
  if (db_) sqlite3_busy_timeout(db_, ms);
}

DataControl::FileId DataControl::id_of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

DataControl::FileState DataControl::file_state(const std::string& name) {
  FileState f;
  struct stat st {};
  f.error = stat_name(name, st);
  if (f.error == 0) {
    f.id = id_of(st);
    f.regular = S_ISREG(st.st_mode);
    f.folder = S_ISDIR(st.st_mode);
    f.size = static_cast<std::uint64_t>(st.st_size);
    f.mode = st.st_mode & 07777;
    f.owner = st.st_uid;
    f.group = st.st_gid;
  }
  return f;
}

std::string DataControl::open_failure() const { return "impossibile aprire " + database_name_; }

std::string DataControl::creation_failure() const { return "impossibile creare " + database_name_; }

bool DataControl::fail_creation(int err) {
  return fail_system(err, creation_failure() + ": " + error_reason(err));
}

bool DataControl::fail_exists() {
  return fail(DataError::FileExists, "il file esiste già: " + database_name_);
}

std::string DataControl::replaced_text() const {
  return "il file " + database_name_ + " è stato sostituito";
}

bool DataControl::snapshot_valid() const {
  if (!refreshed_ || !db_) return false;
  const FileState f = file_state(database_name_);
  return f.error == 0 && f.id == opened_;
}

void DataControl::set_record_source(std::string sql, std::vector<SqlValue> params) {
  record_source_ = std::move(sql);
  params_ = std::move(params);
}

bool DataControl::fail(DataError e, std::string text, int system_error) {
  error_ = e;
  error_text_ = std::move(text);
  system_error_ = system_error;
  return false;
}

// The cause of a failed SQLite call: a lock of another connection, a file moved away or opened
// for reading only, else the system call behind the failure SQLite returned (disk_failure) when
// SQLite's code lies with the file or its disk (a failed read may come back as a damaged file),
// else what SQLite's code says of the file. A failure of no such cause (a constraint, a statement
// the file cannot run) is `e`, with SQLite's message.
bool DataControl::fail_sqlite(int rc, DataError e, const std::string& what) {
  const int err = disk_failure(rc);
  // The connection's message belongs to rc only while rc is its last code (a statement already
  // finalized may have left another one).
  const std::string sqlite_text =
      what + ": " + (db_ && sqlite3_extended_errcode(db_) == rc ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  DataError cause = DataError::None;
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return fail(DataError::Busy, sqlite_text);
    case SQLITE_READONLY:
      if (rc == SQLITE_READONLY_DBMOVED) return fail_moved(what);
      cause = DataError::ReadOnly;
      break;
    case SQLITE_IOERR: cause = DataError::DiskError; break;
    case SQLITE_FULL: cause = DataError::DiskFull; break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: cause = DataError::Damaged; break;
    case SQLITE_CANTOPEN: cause = DataError::CannotOpen; break;
    case SQLITE_NOMEM:
    case SQLITE_PERM: cause = e; break;
    default: return fail(e, sqlite_text);
  }
  if (err != 0) return fail_system(err, what + ": " + error_reason(err), cause);
  return fail(cause, sqlite_text);
}

// SQLite tells a write into a file it no longer finds under its name by a code of its own: the
// name now holds another file, or none.
bool DataControl::fail_moved(const std::string& what) {
  const FileState f = file_state(database_name_);
  if (f.error != 0) return fail_system(f.error, what + ": " + open_error_reason(f.error));
  return fail(DataError::FileReplaced, what + ": " + replaced_text());
}

// A read that failed for no cause of the file or its disk: the record source's failure.
bool DataControl::fail_read(int rc, const std::string& what) {
  return fail_sqlite(rc, DataError::BadSource, what);
}

bool DataControl::fail_system(int err, std::string text, DataError other) {
  return fail(system_cause(err, other), std::move(text), err);
}

// Opens the file under the control's name, and opens it again when the file there is no longer
// the one open (replaced or moved on disk): SQLite would go on reading the old one. Values
// pending for a record of the old file go with it: no record of the new file is theirs.
// An open connection holds its file, so a file under the name with the number of the open one is
// that file. A connection opened anew is compared by the file it opened (not by what the name
// showed before) with the file the control holds. A file whose identity the system cannot tell
// (its stat fails) is not taken for another one: the call fails with that cause.
bool DataControl::open() {
  const FileState f = file_state(database_name_);
  const std::string what = open_failure();
  if (f.error != 0) return fail_system(f.error, what + ": " + open_error_reason(f.error));
  if (db_ && f.id != opened_) close();
  if (db_) return true;
  if (f.folder) return fail_system(EISDIR, what + ": " + error_reason(EISDIR));
  if (!f.regular) return fail(DataError::CannotOpen, what + ": non è un file");
  const int flags = read_only_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  const int rc = sqlite3_open_v2(database_name_.c_str(), &db_, flags, sqlite_disk());
  if (rc != SQLITE_OK) {
    fail_sqlite(db_ ? sqlite3_extended_errcode(db_) : rc, DataError::CannotOpen, what);
    close_connection(Snapshot::Distrust);
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, busy_timeout_ms_);
  FileId id;
  if (!use_rollback_journal() || !opened_file(db_, id) || !hold_file(id)) {
    close_connection(Snapshot::Distrust);
    return false;
  }
  return true;
}

// The change reads the file: a read that fails is the open's failure. Another program's lock is
// not waited for: a program that has the file open in WAL mode keeps it so, and a lock of a
// writer is waited for by the read that follows. A connection that may not write changes nothing.
bool DataControl::use_rollback_journal() {
  if (read_only_ || sqlite3_db_readonly(db_, "main") == 1) return true;
  sqlite3_busy_timeout(db_, 0);
  const int rc = sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(db_, busy_timeout_ms_);
  if (rc == SQLITE_OK) return true;
  const int code = sqlite3_extended_errcode(db_);
  if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED) return true;
  return fail_read(code, open_failure());
}

bool DataControl::opened_file(sqlite3* db, FileId& id) {
  struct stat st {};
  if (const int err = database_file_state(db, st); err != 0)
    return fail_system(err, open_failure() + ": " + error_reason(err));
  id = id_of(st);
  return true;
}

bool DataControl::hold_file(const FileId& id) {
  if (held_ && id == opened_) return true;
  sqlite3* held = nullptr;
  const int rc = sqlite3_open_v2(database_name_.c_str(), &held, SQLITE_OPEN_READONLY, sqlite_disk());
  FileId held_id;
  bool holds = false;
  if (rc != SQLITE_OK) {
    fail_sqlite(held ? sqlite3_extended_errcode(held) : rc, DataError::CannotOpen, open_failure());
  } else if (opened_file(held, held_id)) {
    // The name may have taken another file between the two opens.
    holds = held_id == id || fail(DataError::FileReplaced, open_failure() + ": " + replaced_text());
  }
  if (!holds) {
    sqlite3_close_v2(held);
    return false;
  }
  if (held_) sqlite3_close_v2(held_);
  held_ = held;
  opened_ = id;
  ++serial_;
  return true;
}

void DataControl::close_connection(Snapshot snapshot) {
  if (snapshot == Snapshot::Distrust) refreshed_ = false;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void DataControl::close() {
  columns_.clear();
  rows_.clear();
  pending_.clear();
  pos_ = -1;
  close_connection(Snapshot::Distrust);
}

DataControl::Call::Call(DataControl& control) : control_(control) {
  forget_disk_failure();
  control.error_ = DataError::None;
  control.error_text_.clear();
  control.system_error_ = 0;
}

// SQLite may keep in its cache what a failed write left there, and go on from it without reading
// the file, and a connection opened for reading only stays so: after a failure whose cause is the
// file, its folder or its disk the next call opens the file again.
DataControl::Call::~Call() {
  switch (control_.error_) {
    case DataError::Missing:
    case DataError::Damaged:
    case DataError::ReadOnly:
    case DataError::DiskError:
    case DataError::DiskFull:
    case DataError::CannotOpen:
    case DataError::FileReplaced: control_.close_connection(Snapshot::Distrust); break;
    default:
      if (control_.system_error_ != 0) control_.close_connection(Snapshot::Distrust);
  }
}

bool DataControl::Refresh() {
  save_pending();
  const Call call(*this);
  columns_.clear();
  rows_.clear();
  pos_ = -1;
  close_connection(Snapshot::Distrust);  // the read opens the file afresh
  if (!open()) return false;

  // A bare name is a table or a view: all of its records.
  const bool bare = !record_source_.empty() &&
                    std::none_of(record_source_.begin(), record_source_.end(),
                                 [](unsigned char c) { return std::isspace(c); });
  const std::string sql = bare ? "SELECT * FROM " + sql_name(record_source_) : record_source_;
  Statement st(db_, sql);
  if (!st.ok()) return fail_read(st.rc(), "origine dei dati non valida");
  for (size_t i = 0; i < params_.size(); ++i) st.bind(static_cast<int>(i + 1), params_[i]);

  const int n = sqlite3_column_count(st.get());
  for (int i = 0; i < n; ++i) {
    Column c;
    c.name = sqlite3_column_name(st.get(), i);
    const char* table = sqlite3_column_table_name(st.get(), i);
    const char* origin = sqlite3_column_origin_name(st.get(), i);
    c.table = table ? table : "";
    c.origin = origin ? origin : "";
    c.numeric = numeric_type(sqlite3_column_decltype(st.get(), i));
    columns_.push_back(std::move(c));
  }
  int rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    std::vector<Field> row;
    row.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) row.push_back(column_text(st.get(), i));
    rows_.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    rows_.clear();
    return fail_read(rc, "lettura non riuscita");
  }
  refreshed_ = true;
  rows_file_ = serial_;
  if (!rows_.empty()) move_to(0);
  return true;
}

bool DataControl::eof() const { return rows_.empty() || pos_ >= static_cast<long long>(rows_.size()); }
bool DataControl::bof() const { return rows_.empty() || pos_ < 0; }

int DataControl::absolute_position() const {
  return bof() || eof() ? -1 : static_cast<int>(pos_);
}

// Goes to position p (-1 and rows_.size() stand before the first and past the last record),
// saving the record it leaves; a real record is shown in the bound boxes.
bool DataControl::move_to(long long p) {
  save_pending();
  pos_ = p;
  if (absolute_position() >= 0) show_current();
  return true;
}

bool DataControl::MoveFirst() {
  error_ = DataError::None;
  if (rows_.empty()) return fail(DataError::NoCurrentRecord, "nessun record corrente");
  return move_to(0);
}

bool DataControl::MoveLast() {
  error_ = DataError::None;
  if (rows_.empty()) return fail(DataError::NoCurrentRecord, "nessun record corrente");
  return move_to(static_cast<long long>(rows_.size()) - 1);
}

bool DataControl::MoveNext() {
  error_ = DataError::None;
  if (eof()) return fail(DataError::NoCurrentRecord, "nessun record corrente");
  return move_to(pos_ + 1);
}

bool DataControl::MovePrevious() {
  error_ = DataError::None;
  if (bof()) return fail(DataError::NoCurrentRecord, "nessun record corrente");
  return move_to(pos_ - 1);
}

bool DataControl::set_absolute_position(int p) {
  error_ = DataError::None;
  if (rows_.empty()) return fail(DataError::NoCurrentRecord, "nessun record corrente");
  if (p < 0 || p >= record_count())
    return fail(DataError::InvalidArgument, "posizione fuori dai record: " + std::to_string(p));
  return move_to(p);
}

bool DataControl::Edit() {
  error_ = DataError::None;
  if (absolute_position() < 0) return fail(DataError::NoCurrentRecord, "nessun record corrente");
  return true;
}

bool DataControl::Update() {
  error_ = DataError::None;
  return save_pending();
}

void DataControl::bind(TextBox& box, std::string name) {
  bindings_.push_back({&box, std::move(name)});
}

int DataControl::column_of(const std::string& name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (same_name(columns_[i].name, name)) return static_cast<int>(i);
  return -1;
}

bool DataControl::write(TextBox& box, std::string text) {
  error_ = DataError::None;
  const auto b = std::find_if(bindings_.begin(), bindings_.end(),
                              [&box](const Binding& x) { return x.box == &box; });
  box.set_text(text);
  if (b == bindings_.end()) return fail(DataError::BadSource, "casella non collegata");
  if (absolute_position() < 0) return fail(DataError::NoCurrentRecord, "nessun record corrente");
  const int c = column_of(b->field);
  if (c < 0) return fail(DataError::BadSource, "campo assente: " + b->field);
  for (auto& p : pending_) {
    if (p.first == c) {
      p.second = std::move(text);
      return true;
    }
  }
  pending_.emplace_back(c, std::move(text));
  return true;
}

std::string DataControl::field(const std::string& name) const {
  const int c = column_of(name);
  if (c < 0 || absolute_position() < 0) return "";
  const Field& f = rows_[static_cast<size_t>(pos_)][static_cast<size_t>(c)];
  return f ? *f : "";
}

void DataControl::show_field(int column) {
  const Field& f = rows_[static_cast<size_t>(pos_)][static_cast<size_t>(column)];
  for (const Binding& b : bindings_)
    if (same_name(b.field, columns_[static_cast<size_t>(column)].name)) b.box->set_text(f ? *f : "");
}

void DataControl::show_current() {
  for (const Binding& b : bindings_) {
    const int c = column_of(b.field);
    const Field* f = c < 0 ? nullptr : &rows_[static_cast<size_t>(pos_)][static_cast<size_t>(c)];
    b.box->set_text(f && *f ? **f : "");
  }
}

int DataControl::column_from(const std::string& table, const std::string& origin) const {
  if (origin.empty()) return -1;
  for (size_t i = 0; i < columns_.size(); ++i)
    if (same_name(columns_[i].table, table) && same_name(columns_[i].origin, origin))
      return static_cast<int>(i);
  return -1;
}

// Runs body between BEGIN IMMEDIATE and COMMIT; rolls everything back when body or the commit
// fails, so a save changes all of its fields or none.
bool DataControl::transaction(const std::function<bool()>& body) {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail_sqlite(rc, DataError::WriteFailed, "scrittura non riuscita");
  if (body()) {
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    fail_sqlite(rc, DataError::WriteFailed, "scrittura non riuscita");
  }
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool DataControl::current_row_of(const std::string& table, DataError e, const std::string& what,
                                 std::string& key_col, SqlValue& key, IdentityRead& read) {
  TableInfo info;
  const int rc = table_info(db_, table, info);
  if (rc == SQLITE_NOTFOUND) return fail(DataError::BadSource, "tabella assente: " + table);
  if (rc != SQLITE_OK) return fail_sqlite(rc, e, what);
  const std::vector<Field>& row = rows_[static_cast<size_t>(pos_)];
  const int k = column_from(table, info.key);
  if (k < 0 || !row[static_cast<size_t>(k)])
    return fail(DataError::NotUpdatable, "tabella senza chiave: " + table);
  const std::string& key_text = *row[static_cast<size_t>(k)];
  const auto key_num = parse_number(key_text);
  key_col = columns_[static_cast<size_t>(k)].origin;
  key = key_num && columns_[static_cast<size_t>(k)].numeric
            ? SqlValue(static_cast<std::int64_t>(*key_num))
            : SqlValue(key_text);
  read = {};
  for (const auto& [fields, texts] :
       {std::pair{&naming_fields_, &read.naming}, std::pair{&held_fields_, &read.held}}) {
    for (const std::string& f : *fields) {
      const int i = column_from(table, f);
      if (i < 0) continue;
      const Field& text = row[static_cast<size_t>(i)];
      texts->emplace_back(columns_[static_cast<size_t>(i)].origin, text ? *text : "");
    }
  }
  return true;
}

// The texts are compared here rather than in the UPDATE's condition: SQL compares a BLOB with no
// text, while Refresh shows a BLOB as the text of its bytes.
bool DataControl::record_holds(const std::string& table, const std::string& key_col,
                               const SqlValue& key, const IdentityRead& read, DataError e,
                               const std::string& what) {
  if (read.naming.empty() && read.held.empty()) return true;
  std::string sql;
  for (const auto* fields : {&read.naming, &read.held})
    for (const auto& f : *fields) sql += (sql.empty() ? "SELECT " : ", ") + sql_name(f.first);
  sql += " FROM " + sql_name(table) + " WHERE " + sql_name(key_col) + " = ?";
  Statement st(db_, sql);
  if (!st.ok()) return fail_sqlite(st.rc(), e, what);
  st.bind(1, key);
  const int rc = sqlite3_step(st.get());
  if (rc == SQLITE_DONE)
    return fail(DataError::FileReplaced,
                what + ": il record letto non è più nel file: " + replaced_text());
  if (rc != SQLITE_ROW) return fail_sqlite(rc, e, what);
  int i = 0;
  for (const auto& f : read.naming) {
    if (column_text(st.get(), i++).value_or("") != f.second)
      return fail(DataError::FileReplaced,
                  what + ": il record non contiene più lo schema letto: " + replaced_text());
  }
  for (const auto& f : read.held) {
    if (column_text(st.get(), i++).value_or("") != f.second)
      return fail(DataError::RecordChanged,
                  what + ": il record è stato modificato da un altro programma");
  }
  return true;
}

bool DataControl::run_update(const std::string& table, const std::vector<std::string>& columns,
                             const std::vector<std::optional<SqlValue>>& values,
                             const std::string& key_col, const SqlValue& key,
                             const IdentityRead& read) {
  const std::string what = "scrittura non riuscita";
  if (!record_holds(table, key_col, key, read, DataError::WriteFailed, what)) return false;
  std::string sql = "UPDATE " + sql_name(table) + " SET ";
  for (size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + sql_name(columns[i]) + " = ?";
  sql += " WHERE " + sql_name(key_col) + " = ?";
  Statement st(db_, sql);
  if (!st.ok()) return fail_sqlite(st.rc(), DataError::WriteFailed, what);
  int i = 1;
  for (const auto& v : values) st.bind(i++, v);
  st.bind(i, key);
  const int rc = sqlite3_step(st.get());
  if (rc != SQLITE_DONE) return fail_sqlite(rc, DataError::WriteFailed, what);
  if (sqlite3_changes(db_) == 1) return true;
  return fail(DataError::NoCurrentRecord, "record non trovato");
}

// Saves the pending values of the current record, every table behind them in one transaction.
// A failure is reported through on_write_error, and the boxes show the record as it is stored.
bool DataControl::save_pending() {
  if (pending_.empty()) return true;
  const Call call(*this);
  std::vector<std::pair<int, std::string>> pending;
  pending.swap(pending_);
  const auto report = [this]() {
    if (absolute_position() >= 0) show_current();
    if (on_write_error) on_write_error(error_text_);
    return false;
  };
  if (absolute_position() < 0) {
    fail(DataError::NoCurrentRecord, "nessun record corrente");
    return report();
  }
  // The record is written only into the file it was read from.
  close_connection(Snapshot::Keep);
  if (!open()) return report();
  if (serial_ != rows_file_) {
    fail(DataError::FileReplaced, "scrittura non riuscita: " + replaced_text());
    return report();
  }

  // One UPDATE per table behind the written fields (a record source over one table has one).
  struct TableUpdate {
    std::string table;
    std::string key_col;
    SqlValue key;
    IdentityRead read;  // what the record held as it was read
    std::vector<std::string> columns;
    std::vector<std::optional<SqlValue>> values;
  };
  std::vector<TableUpdate> updates;
  std::vector<Field> row = rows_[static_cast<size_t>(pos_)];
  for (const auto& [col, text] : pending) {
    const Column& c = columns_[static_cast<size_t>(col)];
    if (c.table.empty() || c.origin.empty()) {
      fail(DataError::NotUpdatable, "campo non modificabile: " + c.name);
      return report();
    }
    auto u = std::find_if(updates.begin(), updates.end(),
                          [&c](const TableUpdate& x) { return x.table == c.table; });
    if (u == updates.end()) {
      TableUpdate t;
      t.table = c.table;
      if (!current_row_of(c.table, DataError::WriteFailed, "scrittura non riuscita", t.key_col,
                          t.key, t.read))
        return report();
      updates.push_back(std::move(t));
      u = updates.end() - 1;
    }
    std::optional<SqlValue> v;
    if (!to_value(c.name, c.numeric, text, v)) return report();
    u->columns.push_back(c.origin);
    row[static_cast<size_t>(col)] = shown_text(v);
    u->values.push_back(std::move(v));
  }
  const bool saved = transaction([&] {
    for (const TableUpdate& u : updates)
      if (!run_update(u.table, u.columns, u.values, u.key_col, u.key, u.read)) return false;
    return true;
  });
  if (!saved) return report();
  rows_[static_cast<size_t>(pos_)] = std::move(row);
  return true;
}

bool DataControl::to_value(const std::string& field, bool numeric, const std::string& text,
                           std::optional<SqlValue>& out) {
  out.reset();
  if (text.empty() || (numeric && is_blank_text(text))) return true;
  if (!numeric) {
    out = SqlValue(text);
    return true;
  }
  const auto n = parse_number(text);
  if (!n) return fail(DataError::BadValue, "valore non numerico per il campo " + field + ": \"" + text + "\"");
  if (*n == std::floor(*n) && std::fabs(*n) < 9e15)
    out = SqlValue(static_cast<std::int64_t>(*n));
  else
    out = SqlValue(*n);
  return true;
}

std::optional<std::string> DataControl::shown_text(const std::optional<SqlValue>& v) {
  if (!v) return std::nullopt;
  if (const auto* n = std::get_if<std::int64_t>(&*v)) return std::to_string(*n);
  if (const auto* d = std::get_if<double>(&*v)) return number_text(*d);
  return std::get<std::string>(*v);
}

bool DataControl::update_record(const std::string& table, const std::string& key_field,
                                const SqlValue& key,
                                const std::vector<std::pair<std::string, std::string>>& fields,
                                const RecordRead& read) {
  const Call call(*this);
  close_connection(Snapshot::Keep);
  if (!open()) return false;
  if (read.file != 0 && read.file != serial_) return fail(DataError::FileReplaced, replaced_text());
  TableInfo info;
  const int rc = table_info(db_, table, info);
  if (rc == SQLITE_NOTFOUND) return fail(DataError::BadSource, "tabella assente: " + table);
  if (rc != SQLITE_OK) return fail_read(rc, "lettura non riuscita");
  const auto column = [&info](const std::string& name) {
    return std::find_if(info.columns.begin(), info.columns.end(),
                        [&name](const auto& c) { return same_name(c.first, name); });
  };
  const auto key_it = column(key_field);
  if (key_it == info.columns.end()) return fail(DataError::BadSource, "campo assente: " + key_field);
  std::vector<std::string> cols;
  std::vector<std::optional<SqlValue>> values;
  for (const auto& [name, text] : fields) {
    const auto it = column(name);
    if (it == info.columns.end()) return fail(DataError::BadSource, "campo assente: " + name);
    std::optional<SqlValue> v;
    if (!to_value(name, it->second, text, v)) return false;
    cols.push_back(it->first);
    values.push_back(std::move(v));
  }
  IdentityRead identity;
  for (const auto& [name, text] : read.fields) {
    const auto it = column(name);
    if (it == info.columns.end()) return fail(DataError::BadSource, "campo assente: " + name);
    (among(naming_fields_, name) ? identity.naming : identity.held).emplace_back(it->first, text);
  }
  if (!transaction([&] { return run_update(table, cols, values, key_it->first, key, identity); }))
    return false;

  // The snapshot follows: every row of the record source that shows this record.
  const int kc = column_from(table, info.key);
  if (kc < 0) return true;
  const std::optional<std::string> key_text = shown_text(key);
  for (size_t r = 0; r < rows_.size(); ++r) {
    if (rows_[r][static_cast<size_t>(kc)] != key_text) continue;
    for (size_t f = 0; f < cols.size(); ++f) {
      for (size_t i = 0; i < columns_.size(); ++i) {
        if (!same_name(columns_[i].table, table) || !same_name(columns_[i].origin, cols[f])) continue;
        rows_[r][i] = shown_text(values[f]);
        if (static_cast<long long>(r) == pos_) show_field(static_cast<int>(i));
      }
    }
  }
  return true;
}

// Each table behind an identity field of the record source is read by the current record's key.
bool DataControl::holds_current_record() {
  const Call call(*this);
  if (absolute_position() < 0) return fail(DataError::NoCurrentRecord, "nessun record corrente");
  close_connection(Snapshot::Keep);
  if (!open()) return false;
  const std::string what = "lettura non riuscita";
  if (serial_ != rows_file_) return fail(DataError::FileReplaced, what + ": " + replaced_text());
  std::vector<std::string> tables;
  for (const Column& c : columns_) {
    if (c.table.empty() || among(tables, c.table)) continue;
    if (among(naming_fields_, c.origin) || among(held_fields_, c.origin)) tables.push_back(c.table);
  }
  for (const std::string& table : tables) {
    std::string key_col;
    SqlValue key;
    IdentityRead read;
    if (!current_row_of(table, DataError::BadSource, what, key_col, key, read) ||
        !record_holds(table, key_col, key, read, DataError::BadSource, what))
      return false;
  }
  return true;
}

bool DataControl::has_fields(const std::string& source, const std::vector<std::string>& fields) {
  const Call call(*this);
  if (!open()) return false;
  Statement st(db_, "SELECT * FROM " + sql_name(source));
  if (!st.ok()) return fail_read(st.rc(), "origine dei dati non valida");
  for (const std::string& f : fields) {
    bool found = false;
    for (int i = 0; i < sqlite3_column_count(st.get()) && !found; ++i)
      found = same_name(sqlite3_column_name(st.get(), i), f);
    if (!found) return fail(DataError::BadSource, source + " senza il campo " + f);
  }
  return true;
}

void DataControl::remove_leftovers() {
  int err = 0;
  const auto [folder, base] = folder_and_name(link_target(database_name_, err));
  if (err != 0 || base.empty()) return;
  const Descriptor dir(open_folder(folder));
  if (dir.get() >= 0) remove_own_leftovers(dir.get(), folder, base);
}

// The database is made whole in a new file of our own beside the name and only then put under
// the name: two programs that make the library at once never write into one file, and the one
// that comes second finds the other's library there. A name that is a link to a file of no bytes
// stays a link: the database is made beside the link's target and put under the target's name.
// The new library takes who may use the file of no bytes it replaces (owner, group, ACL,
// permissions); where the system does not let it, the library is made in that file itself
// (create_in_empty_file). The leftovers of creations stopped short go first. A failure removes
// only the new file and its journal (NewFile), every call run again when interrupted.
bool DataControl::create_database(const std::string& script) {
  const Call call(*this);
  const FileState before = file_state(database_name_);
  if (before.error != 0 && before.error != ENOENT) return fail_creation(before.error);
  const bool over_empty = before.error == 0;
  if (over_empty && !(before.regular && before.size == 0)) return fail_exists();
  close();

  int err = 0;
  const std::filesystem::path path(over_empty ? link_target(database_name_, err) : database_name_);
  if (err != 0) return fail_creation(err);
  const auto [folder, base] = folder_and_name(path);
  if (base.empty()) return fail_creation(EISDIR);
  const Descriptor dir(open_folder(folder));
  if (dir.get() < 0) return fail_creation(errno);
  remove_own_leftovers(dir.get(), folder, base);

  NewFile made(dir.get(), base);
  if (made.fd() < 0) return fail_creation(errno);
  if (!build_database((folder / made.name()).string(), script)) return false;
  if (over_empty && !give_access_of(made.fd(), path.string(), before.owner, before.group, before.mode))
    return create_in_empty_file(path.string(), before.id, script);

  // The file of no bytes stays locked while the names change: a program that has it open finds
  // it moved when it writes, and SQLite refuses that write. Its lock comes before the folder's, as
  // in every copy of the program, so that two copies never wait for each other's.
  ExclusiveLock empty_lock;
  if (over_empty) {
    if (!lock_empty_file(path.string(), empty_lock, true)) return false;
    remove_empty_journal(dir.get(), base);
  }
  {
    const Descriptor folder_lock(lock_folder(dir.get()));
    if (over_empty ? !exchange_with_empty(dir.get(), made.name(), base, before.id)
                   : !put_new_file(dir.get(), made.name(), base))
      return false;
  }
  made.put_in_place();
  // Until the folder is flushed a power cut may take the new name away: the creation is told as
  // failed, though the library is there, whole.
  if (const int flushed = flush_folder(dir.get()); flushed != 0) return fail_creation(flushed);
  return true;
}

bool DataControl::build_database(const std::string& file, const std::string& script) {
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, sqlite_disk());
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db_, 1);
    rc = sqlite3_exec(db_, ("BEGIN;" + marked(script) + ";COMMIT;").c_str(), nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK)
    fail_sqlite(db_ ? sqlite3_extended_errcode(db_) : rc, DataError::WriteFailed, creation_failure());
  close_connection(Snapshot::Distrust);
  return rc == SQLITE_OK;
}

bool DataControl::put_new_file(int dir, const std::string& temp, const std::string& base) {
  const int put = put_new(dir, temp, base);
  if (put == 0) return true;
  return put == EEXIST ? fail_exists() : fail_creation(put);
}

// A program that has the file of no bytes open in a transaction is waited for as every command of
// the library waits for another program's lock. SQLite begins the transaction on a file of no
// bytes by writing a new database's first page; with journal_in_memory its journal stays in
// memory, since a journal of this file on the disk would stand beside the new library once the
// names are exchanged. The player may not write the file: it is not replaced either.
bool DataControl::lock_empty_file(const std::string& name, ExclusiveLock& lock, bool journal_in_memory) {
  if (const int rc = lock.take(name, busy_timeout_ms_, journal_in_memory); rc != SQLITE_OK)
    return fail_sqlite(rc, DataError::WriteFailed, creation_failure());
  if (sqlite3_db_readonly(lock.db, "main") == 1)
    return fail(DataError::ReadOnly, creation_failure() + ": il file è protetto da scrittura");
  return true;
}

// Only while the name still stands for the file of no bytes: another copy may have put its
// library there while this one waited for the file's lock. The exchange of the two names lets
// nothing come under the name between that look and the replacement; what came out is looked at
// then: when a program that takes no folder lock put its library there meanwhile, the names are
// exchanged back and that library stays (FileExists). Should the exchange back fail, a rename puts
// that library over the new one, which is no loss.
bool DataControl::exchange_with_empty(int dir, const std::string& temp, const std::string& base,
                                      const FileId& empty) {
  struct stat named {};
  if (disk_call(DiskCall::Stat, [&] {
        return ::fstatat(dir, base.c_str(), &named, AT_SYMLINK_NOFOLLOW);
      }) != 0)
    return errno == ENOENT ? fail_exists() : fail_creation(errno);
  if (id_of(named) != empty || named.st_size != 0) return fail_exists();
  if (const int err = rename_in(dir, temp, base, RENAME_EXCHANGE); err != 0) {
    if (!cannot_rename_so(err)) return fail_creation(err);
    // A disk that cannot exchange two names: the rename takes what a program that takes no
    // folder lock may have put under the name since the look above.
    const int renamed = rename_in(dir, temp, base);
    return renamed == 0 || fail_creation(renamed);
  }
  struct stat out {};
  const int looked = disk_call(DiskCall::Stat, [&] {
    return ::fstatat(dir, temp.c_str(), &out, AT_SYMLINK_NOFOLLOW);
  }) == 0 ? 0 : errno;
  const bool took_the_empty_file = looked == 0 && id_of(out) == empty && out.st_size == 0;
  if (!took_the_empty_file) {
    if (rename_in(dir, temp, base, RENAME_EXCHANGE) != 0) {
      if (const int err = rename_in(dir, temp, base); err != 0) return fail_creation(err);
    }
    return looked != 0 ? fail_creation(looked) : fail_exists();
  }
  (void)disk_call(DiskCall::Unlink, [&] { return ::unlinkat(dir, temp.c_str(), 0); });
  return true;
}

// The transaction keeps its journal on the disk, beside the file: a creation stopped short leaves
// a journal that the next open plays back, and the file of no bytes it was.
bool DataControl::create_in_empty_file(const std::string& name, const FileId& empty,
                                       const std::string& script) {
  ExclusiveLock lock;
  if (!lock_empty_file(name, lock, false)) return false;
  // Another program may have made its library in the file, or put another file under the name,
  // while this one waited for the lock.
  struct stat locked {};
  if (const int err = database_file_state(lock.db, locked); err != 0) return fail_creation(err);
  const FileState named = file_state(name);
  if (named.error != 0 && named.error != ENOENT) return fail_creation(named.error);
  if (named.error == ENOENT || named.id != empty || id_of(locked) != empty || locked.st_size != 0)
    return fail_exists();
  const int rc = sqlite3_exec(lock.db, (marked(script) + ";COMMIT;").c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    return fail_sqlite(sqlite3_extended_errcode(lock.db), DataError::WriteFailed, creation_failure());
  lock.held = false;
  return true;
}

}  // namespace ks
