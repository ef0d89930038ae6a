// SQLite's files on the program's disk: a layer over SQLite's unix VFS whose system calls go
// through disk_call, and which keeps the error of the first system call that made one of
// SQLite's file operations fail.
#pragma once

#include <sys/stat.h>

struct sqlite3;

namespace ks {

// The name of the layer's VFS, for sqlite3_open_v2; the layer is set up at the first call. Its
// system calls run again when interrupted, and a test's disk_fault fails them as it fails the
// program's own calls on files.
const char* sqlite_disk();

// The error number of the system call that made the file operation fail whose result SQLite
// returned, `rc` (its extended result code): of the file operations since the last
// forget_disk_failure() that failed with rc (else with rc's primary code), the last one, and in
// it the first system call that failed. 0 when none did: SQLite's result then comes from no
// failure of the disk (a damaged file, a file opened for reading only), and the failures it
// recovered from (a leftover journal it could not look into, say) are not its cause. A call that
// fails in SQLite's normal work is no failure at all: a journal looked for and not there, a name
// resolved, a lock another connection holds, an open for writing that falls back to reading a
// file the player may not write.
int disk_failure(int rc);
void forget_disk_failure();

// What the system tells of the database file that `db` holds open (an fstat of its descriptor):
// 0, or the error number of the call that failed. The file is the one the connection reads and
// writes, whatever its name holds now.
int database_file_state(sqlite3* db, struct stat& st);

}  // namespace ks
