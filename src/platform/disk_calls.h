// The system calls the program makes on its files (puzzle files, the library), through one place
// that retries an interrupted call and lets a test play a disk that fails any of them.
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <string>

namespace ks {

// The system calls on files, by what they do: Open opens a file or a folder that is there, Create
// makes a new file, Reserve takes the space of a write, Cut sets a file's length, Lock takes a
// lock of the program's own on a file, Own gives a file its owner, group, permissions or ACL (or
// reads its ACL), Wait waits for another program's lock on a database (a test sees it, it cannot
// fail).
enum class DiskCall {
  Lstat,
  Readlink,
  Open,
  Stat,
  Access,
  Create,
  Read,
  Write,
  Reserve,
  Cut,
  Flush,
  Rename,
  Unlink,
  Close,
  Lock,
  Own,
  Wait,
};

// Asked before each of those calls: an error number makes the call fail with it, as a full,
// failing or interrupted disk would; 0 lets the call run. Null in the program; a test sets it.
extern int (*disk_fault)(DiskCall call);

// The fault a test set for the call about to run; 0 in the program.
inline int disk_fault_for(DiskCall call) { return disk_fault ? disk_fault(call) : 0; }

// Runs a system call that fails with -1 and errno, after the fault a test set for it. An
// interrupted call (EINTR, from a signal or played by a test) runs again.
template <class Call>
auto disk_call(DiskCall call, Call run) -> decltype(run()) {
  for (;;) {
    if (const int e = disk_fault_for(call); e != 0) {
      if (e == EINTR) continue;
      errno = e;
      return -1;
    }
    const auto r = run();
    if (r != -1 || errno != EINTR) return r;
  }
}

// Shown what each stat of a file by its name found, before the program reads it; a test may
// change it (the number of a new file, as a disk that gave the new file a freed number would show
// it). Null in the program.
extern void (*stat_seen)(struct stat& st);

// Looks a file up by its name (following links) through disk_call: 0, or the error number.
int stat_name(const std::string& name, struct stat& st);

// A file descriptor, closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Makes a new file of our own beside the file `base` of the folder `dir` (a descriptor) and
// names it in `temp`: `base` and ".ksK.tmp", O_EXCL so that no file of the user's is ever taken
// for it. Returns its descriptor, opened for writing; -1, errno telling why, when none can be
// made.
int create_temp(int dir, const std::string& base, std::string& temp);

// Whether the name `name` of the folder `dir` still stands for the open file `fd` (a link is not
// followed). When a look fails, errno tells why (ENOENT: the name stands for no file).
bool names_open_file(int dir, const std::string& name, int fd);

// Locks the folder `dir` (a descriptor) for the program's changes of names in it, waiting for
// another copy of the program that holds it: the descriptor of the lock, held until it is closed,
// or -1 where the folder cannot be locked (a folder the user may not read, a disk without such
// locks, a lock another program keeps), and the change goes on unlocked.
int lock_folder(int dir);

// Makes a new file beside `base` as create_temp does and holds it locked for as long as the
// descriptor returned stays open, so that visit_unheld_temps never shows it. On a
// disk that has no such locks the file is made unlocked.
int create_locked_temp(int dir, const std::string& base, std::string& temp);

// Shows `visit` each file that create_locked_temp made beside `base` in the folder `dir` and that
// no running program holds: its name, and a descriptor of it that this call holds locked while
// `visit` runs. On a disk without such locks every one of them is shown; the caller proves by
// other means that it is a dead leftover before it removes it. The folder's lock (lock_folder)
// is held where it can be had, so that no file another copy is putting in place is shown; where
// the folder cannot be locked (a folder the user may not read, a network disk) the files are
// shown without it, so that the names of killed creations never pile up there.
void visit_unheld_temps(int dir, const std::string& base,
                        const std::function<void(int fd, const std::string& name)>& visit);

// The name at the end of a chain of symbolic links: a link is followed, a relative target read
// from the link's folder, until a name that is no link or does not exist yet (a dangling link
// gets its file). Sets err when a name cannot be looked at (the caller cannot tell whether it is
// a link, and a link written over would stop being one), a link cannot be read, or the chain
// does not end.
std::string link_target(std::string name, int& err);

// Flushes the folder `dir` (a descriptor), so that the names made or changed in it survive a
// power cut: 0, or the error number. A folder the user may not open to flush (no read
// permission) and a file system that cannot flush a folder (EINVAL, or EROFS for one that never
// writes it) count as flushed.
int flush_folder(int dir);

// Why a file could not be read or written, in the player's words, from the system's error
// number: "permesso negato", "disco pieno", "cartella inesistente", "errore di lettura o scrittura
// sul disco", ...; "errore di sistema n. N" only for an error no save or open should meet.
std::string error_reason(int err);

// Why a file that should be there cannot be reached: "file inesistente" when nothing is under its
// name, else as error_reason says.
std::string open_error_reason(int err);

}  // namespace ks
