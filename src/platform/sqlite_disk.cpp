// The layer over SQLite's unix VFS: its replaceable system calls run through disk_call, and its
// file operations tell which of those calls made them fail.
#include "platform/sqlite_disk.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/disk_calls.h"

namespace ks {

namespace {

// The failed system calls: the first of the file operation running now, and the file operations
// that failed since the program last forgot them, each with its result and the first system call
// that failed in it (the latest few: a command that fails stops at its first failures).
struct Failure {
  int rc = 0;
  int err = 0;
};
struct Failures {
  int in_operation = 0;
  std::array<Failure, 16> failed{};
  std::size_t count = 0;
};
thread_local Failures failures;

// Where an fstat of SQLite tells what it found, while the program asks (database_file_state).
thread_local struct stat* fstat_seen = nullptr;

// A system call of SQLite: interrupted calls run again and a test may fail it (disk_call); a
// failure is noted for the operation that made the call, errno left as the call set it.
template <class Run>
auto watched(DiskCall call, Run run) -> decltype(run()) {
  const auto r = disk_call(call, run);
  if (r == -1 && failures.in_operation == 0) failures.in_operation = errno != 0 ? errno : EIO;
  return r;
}

// SQLite's own system calls, replaced by the ones below that call them. A build of SQLite reads
// and writes with one pair of read, pread and pread64, write, pwrite and pwrite64. Close and fcntl
// stay SQLite's: a close must not run again after an interruption, and a lock refused is
// SQLite's normal work.
struct RealCalls {
  int (*open)(const char*, int, int) = nullptr;
  ssize_t (*read)(int, void*, size_t) = nullptr;
  ssize_t (*pread)(int, void*, size_t, off_t) = nullptr;
  ssize_t (*pread64)(int, void*, size_t, off64_t) = nullptr;
  ssize_t (*write)(int, const void*, size_t) = nullptr;
  ssize_t (*pwrite)(int, const void*, size_t, off_t) = nullptr;
  ssize_t (*pwrite64)(int, const void*, size_t, off64_t) = nullptr;
  int (*ftruncate)(int, off_t) = nullptr;
  int (*fallocate)(int, off_t, off_t) = nullptr;  // posix_fallocate: returns the error number
  int (*unlink)(const char*) = nullptr;
  int (*stat)(const char*, struct stat*) = nullptr;
  int (*fstat)(int, struct stat*) = nullptr;
  int (*lstat)(const char*, struct stat*) = nullptr;
  int (*access)(const char*, int) = nullptr;
  ssize_t (*readlink)(const char*, char*, size_t) = nullptr;
};
RealCalls real;

int sys_open(const char* name, int flags, int mode) {
  return watched((flags & O_CREAT) != 0 ? DiskCall::Create : DiskCall::Open,
                 [&] { return real.open(name, flags, mode); });
}
ssize_t sys_read(int fd, void* to, size_t n) {
  return watched(DiskCall::Read, [&] { return real.read(fd, to, n); });
}
ssize_t sys_pread(int fd, void* to, size_t n, off_t at) {
  return watched(DiskCall::Read, [&] { return real.pread(fd, to, n, at); });
}
ssize_t sys_pread64(int fd, void* to, size_t n, off64_t at) {
  return watched(DiskCall::Read, [&] { return real.pread64(fd, to, n, at); });
}
ssize_t sys_write(int fd, const void* from, size_t n) {
  return watched(DiskCall::Write, [&] { return real.write(fd, from, n); });
}
ssize_t sys_pwrite(int fd, const void* from, size_t n, off_t at) {
  return watched(DiskCall::Write, [&] { return real.pwrite(fd, from, n, at); });
}
ssize_t sys_pwrite64(int fd, const void* from, size_t n, off64_t at) {
  return watched(DiskCall::Write, [&] { return real.pwrite64(fd, from, n, at); });
}
int sys_ftruncate(int fd, off_t size) {
  return watched(DiskCall::Cut, [&] { return real.ftruncate(fd, size); });
}
int sys_fallocate(int fd, off_t at, off_t size) {
  const int r = watched(DiskCall::Reserve, [&] {
    const int err = real.fallocate(fd, at, size);
    errno = err;
    return err == 0 ? 0 : -1;
  });
  return r == 0 ? 0 : errno;
}
int sys_unlink(const char* name) {
  return watched(DiskCall::Unlink, [&] { return real.unlink(name); });
}
int sys_stat(const char* name, struct stat* st) {
  return watched(DiskCall::Stat, [&] { return real.stat(name, st); });
}
int sys_fstat(int fd, struct stat* st) {
  const int r = watched(DiskCall::Stat, [&] { return real.fstat(fd, st); });
  if (r == 0 && fstat_seen != nullptr) *fstat_seen = *st;
  return r;
}
int sys_lstat(const char* name, struct stat* st) {
  return watched(DiskCall::Lstat, [&] { return real.lstat(name, st); });
}
int sys_access(const char* name, int mode) {
  return watched(DiskCall::Access, [&] { return real.access(name, mode); });
}
ssize_t sys_readlink(const char* name, char* to, size_t n) {
  return watched(DiskCall::Readlink, [&] { return real.readlink(name, to, n); });
}

// Replaces one of the unix VFS's system calls (there is none of that name in some builds).
template <class F>
void replace(sqlite3_vfs* unix_vfs, const char* name, F& keep, F ours) {
  const sqlite3_syscall_ptr current = unix_vfs->xGetSystemCall(unix_vfs, name);
  if (current == nullptr) return;
  keep = reinterpret_cast<F>(current);
  unix_vfs->xSetSystemCall(unix_vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(ours));
}

// One file operation of SQLite. The system calls that fail inside it are its cause when it
// fails, and SQLite's normal work when it does not (a short read at the end of a file fails no
// call). A lock that another connection holds is no failure of the disk.
template <class Run>
int operation(Run run) {
  failures.in_operation = 0;
  const int rc = run();
  const int code = rc & 0xFF;
  if (code != SQLITE_OK && code != SQLITE_BUSY && failures.in_operation != 0) {
    // SQLite returns a read that the disk failed (EIO) as a damaged database.
    const int returned = rc == SQLITE_IOERR_CORRUPTFS ? SQLITE_CORRUPT : rc;
    failures.failed[failures.count % failures.failed.size()] = {returned, failures.in_operation};
    ++failures.count;
  }
  failures.in_operation = 0;
  return rc;
}

sqlite3_vfs* base = nullptr;  // SQLite's unix VFS
sqlite3_vfs layer{};

// The methods of a kind of file (with or without locks) as SQLite's VFS gives them, and the
// layer's copy of them, whose operations are watched. The unix VFS has a few kinds.
struct Kind {
  const sqlite3_io_methods* real = nullptr;
  sqlite3_io_methods ours{};
};
std::array<Kind, 8> kinds;

const sqlite3_io_methods* real_methods(sqlite3_file* f) {
  for (const Kind& k : kinds)
    if (&k.ours == f->pMethods) return k.real;
  return f->pMethods;
}

template <auto Method, class... Args>
int watched_method(sqlite3_file* f, Args... args) {
  const sqlite3_io_methods* m = real_methods(f);
  return operation([&] { return (m->*Method)(f, args...); });
}

// fsync is not among the calls SQLite lets a program replace: its error is the errno that the
// failed sync leaves, read at once.
int file_sync(sqlite3_file* f, int flags) {
  const sqlite3_io_methods* m = real_methods(f);
  return operation([&] {
    int rc = SQLITE_OK;
    const int r = watched(DiskCall::Flush, [&] {
      rc = m->xSync(f, flags);
      return rc == SQLITE_OK ? 0 : -1;
    });
    return r == 0 || rc != SQLITE_OK ? rc : SQLITE_IOERR_FSYNC;
  });
}

// SQLite takes a database file whose name it cannot stat for one moved away; only a name with
// no file under it is that. Another failure of the stat fails the check with its own cause.
int file_control(sqlite3_file* f, int op, void* arg) {
  const sqlite3_io_methods* m = real_methods(f);
  if (op != SQLITE_FCNTL_HAS_MOVED) return m->xFileControl(f, op, arg);
  return operation([&] {
    const int rc = m->xFileControl(f, op, arg);
    const int err = failures.in_operation;
    if (rc == SQLITE_OK && *static_cast<int*>(arg) != 0 && err != 0 && err != ENOENT && err != ENOTDIR)
      return SQLITE_IOERR_FSTAT;
    return rc;
  });
}

const sqlite3_io_methods* watched_kind(const sqlite3_io_methods* methods) {
  for (Kind& k : kinds) {
    if (k.real == methods) return &k.ours;
    if (k.real != nullptr) continue;
    k.real = methods;
    k.ours = *methods;
    k.ours.xRead = watched_method<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>;
    k.ours.xWrite = watched_method<&sqlite3_io_methods::xWrite, const void*, int, sqlite3_int64>;
    k.ours.xTruncate = watched_method<&sqlite3_io_methods::xTruncate, sqlite3_int64>;
    k.ours.xFileSize = watched_method<&sqlite3_io_methods::xFileSize, sqlite3_int64*>;
    k.ours.xSync = file_sync;
    k.ours.xFileControl = file_control;
    return &k.ours;
  }
  return methods;
}

// Whether an open for writing that failed leaves the file rightly open for reading only: the
// file, its folder or its disk may not be written.
bool refused_writing(int err) { return err == 0 || err == EACCES || err == EPERM || err == EROFS; }

// SQLite opens a file it may not write for reading only, whatever refused the open for writing;
// a disk that failed that open is a failure of the open.
int vfs_open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out_flags) {
  return operation([&] {
    int opened = 0;
    int rc = base->xOpen(base, name, f, flags, &opened);
    if (out_flags) *out_flags = opened;
    if (rc != SQLITE_OK || f->pMethods == nullptr) return rc;
    if ((flags & SQLITE_OPEN_READWRITE) != 0 && (opened & SQLITE_OPEN_READONLY) != 0 &&
        !refused_writing(failures.in_operation)) {
      f->pMethods->xClose(f);
      f->pMethods = nullptr;
      return SQLITE_CANTOPEN;
    }
    f->pMethods = watched_kind(f->pMethods);
    return rc;
  });
}

// A journal already gone is no failure of its removal.
int vfs_delete(sqlite3_vfs*, const char* name, int sync_folder) {
  return operation([&] {
    const int rc = base->xDelete(base, name, sync_folder);
    if (rc == SQLITE_IOERR_DELETE_NOENT) failures.in_operation = 0;
    return rc;
  });
}

// SQLite sleeps between two tries of a lock that another connection holds; a test sees the wait.
int vfs_sleep(sqlite3_vfs*, int microseconds) {
  (void)disk_fault_for(DiskCall::Wait);
  return base->xSleep(base, microseconds);
}

int vfs_full_pathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return operation([&] { return base->xFullPathname(base, name, n, out); });
}

const char* set_up() {
  base = sqlite3_vfs_find("unix");
  if (base == nullptr) return nullptr;
  replace(base, "open", real.open, sys_open);
  replace(base, "read", real.read, sys_read);
  replace(base, "pread", real.pread, sys_pread);
  replace(base, "pread64", real.pread64, sys_pread64);
  replace(base, "write", real.write, sys_write);
  replace(base, "pwrite", real.pwrite, sys_pwrite);
  replace(base, "pwrite64", real.pwrite64, sys_pwrite64);
  replace(base, "ftruncate", real.ftruncate, sys_ftruncate);
  replace(base, "fallocate", real.fallocate, sys_fallocate);
  replace(base, "unlink", real.unlink, sys_unlink);
  replace(base, "stat", real.stat, sys_stat);
  replace(base, "fstat", real.fstat, sys_fstat);
  replace(base, "lstat", real.lstat, sys_lstat);
  replace(base, "access", real.access, sys_access);
  replace(base, "readlink", real.readlink, sys_readlink);
  layer = *base;
  layer.pNext = nullptr;
  layer.zName = "ks_disk";
  layer.xOpen = vfs_open;
  layer.xDelete = vfs_delete;
  layer.xFullPathname = vfs_full_pathname;
  layer.xSleep = vfs_sleep;
  if (sqlite3_vfs_register(&layer, 0) != SQLITE_OK) return nullptr;
  return layer.zName;
}

}  // namespace

const char* sqlite_disk() {
  static const char* const name = set_up();
  return name;
}

int disk_failure(int rc) {
  const std::size_t kept = std::min(failures.count, failures.failed.size());
  for (const int mask : {~0, 0xFF}) {
    for (std::size_t k = 0; k < kept; ++k) {
      const Failure& f = failures.failed[(failures.count - 1 - k) % failures.failed.size()];
      if ((f.rc & mask) == (rc & mask)) return f.err;
    }
  }
  return 0;
}

void forget_disk_failure() { failures = {}; }

// SQLite's unix VFS tells a file's size from an fstat of its descriptor: that fstat is the one
// seen.
int database_file_state(sqlite3* db, struct stat& st) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
      file == nullptr || file->pMethods == nullptr)
    return EBADF;
  st = {};
  fstat_seen = &st;
  sqlite3_int64 size = 0;
  errno = 0;
  const int rc = file->pMethods->xFileSize(file, &size);
  fstat_seen = nullptr;
  if (rc != SQLITE_OK) return errno != 0 ? errno : EIO;
  // A VFS that tells the size otherwise leaves the identity unknown.
  return st.st_ino != 0 || st.st_dev != 0 ? 0 : EBADF;
}

}  // namespace ks
