// SQLite's files on the program's disk: a layer over SQLite's unix VFS whose system calls go
// through disk_call, and which keeps the error of the first system call that made one of
// SQLite's file operations fail.
#pragma once

namespace ks {

// The name of the layer's VFS, for sqlite3_open_v2; the layer is set up at the first call. Its
// system calls run again when interrupted, and a test's disk_fault fails them as it fails the
// program's own calls on files.
const char* sqlite_disk();

// The error number of the first system call that made a file operation of SQLite fail since the
// last forget_disk_failure(); 0 when none did. A call that fails in SQLite's normal work is no
// failure: a journal looked for and not there, a name resolved, a lock another connection holds,
// an open for writing that falls back to reading a file the player may not write.
int disk_failure();
void forget_disk_failure();

}  // namespace ks
