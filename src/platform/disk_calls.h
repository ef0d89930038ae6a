// The system calls the program makes on its files (puzzle files, the library), through one place
// that retries an interrupted call and lets a test play a disk that fails any of them.
#pragma once

#include <cerrno>
#include <string>

namespace ks {

// The system calls on files, by what they do: Open opens a file or a folder that is there, Create
// makes a new file, Reserve takes the space of a write, Cut sets a file's length.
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

// Why a file could not be read or written, in the player's words, from the system's error
// number: "permesso negato", "disco pieno", "cartella inesistente", "errore di lettura o scrittura
// sul disco", ...; "errore di sistema n. N" only for an error no save or open should meet.
std::string error_reason(int err);

// Why a file that should be there cannot be reached: "file inesistente" when nothing is under its
// name, else as error_reason says.
std::string open_error_reason(int err);

}  // namespace ks
