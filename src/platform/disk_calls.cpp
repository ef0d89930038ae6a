// The test's hooks over the system calls on files (none in the program), the calls shared by the
// puzzle files and the library, and the player's words for the errors of those calls.
#include "platform/disk_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace ks {

int (*disk_fault)(DiskCall call) = nullptr;
void (*stat_seen)(struct stat& st) = nullptr;

int stat_name(const std::string& name, struct stat& st) {
  if (name.empty()) return ENOENT;
  errno = 0;
  if (disk_call(DiskCall::Stat, [&] { return ::stat(name.c_str(), &st); }) != 0)
    return errno != 0 ? errno : EIO;
  if (stat_seen) stat_seen(st);
  return 0;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// How many names beside one file the temporary files take, ".ks0.tmp" to ".ks99.tmp".
constexpr int kTempNames = 100;

// The longest name the folder `dir` takes.
size_t longest_name(int dir) {
  const long name_max = ::fpathconf(dir, _PC_NAME_MAX);
  return name_max > 0 ? static_cast<size_t>(name_max) : NAME_MAX;
}

// The name of the k-th temporary file beside the file `base`: `base` and ".ksK.tmp", `base` cut
// short (before a UTF-8 character, never inside one) so that the whole fits in `name_max` bytes,
// the longest name the folder takes. A file of the longest name can so be saved too; O_EXCL
// keeps the temporary files of names cut to the same start apart.
std::string temp_name(std::string_view base, int k, size_t name_max) {
  const std::string suffix = ".ks" + std::to_string(k) + ".tmp";
  if (base.size() + suffix.size() > name_max) {
    size_t keep = name_max > suffix.size() ? name_max - suffix.size() : 0;
    while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
    base = base.substr(0, keep);
  }
  return std::string(base) + suffix;
}

// The target of a symbolic link; false, errno telling why, when it cannot be read.
bool read_link(const std::string& name, std::string& out) {
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n =
        disk_call(DiskCall::Readlink, [&] { return ::readlink(name.c_str(), buf.data(), buf.size()); });
    if (n < 0) return false;
    if (static_cast<size_t>(n) < buf.size()) {
      buf.resize(static_cast<size_t>(n));
      out = std::move(buf);
      return true;
    }
    if (buf.size() > PATH_MAX) {
      errno = ENAMETOOLONG;
      return false;
    }
    buf.resize(2 * buf.size());
  }
}

}  // namespace

// FAT and exFAT disks say they take names of 1,530 bytes but take 255 characters: a name they
// refuse as too long gives way to a short one of the program's own.
int create_temp(int dir, const std::string& base, std::string& temp) {
  const size_t longest = longest_name(dir);
  for (const std::string_view start : {std::string_view(base), std::string_view()}) {
    for (int k = 0; k < kTempNames; ++k) {
      temp = temp_name(start, k, longest);
      const int fd = disk_call(DiskCall::Create, [&] {
        return ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
      });
      if (fd >= 0) return fd;
      if (errno != EEXIST) break;
    }
    if (errno != ENAMETOOLONG) return -1;
  }
  return -1;
}

bool names_open_file(int dir, const std::string& name, int fd) {
  struct stat opened {}, named {};
  return disk_call(DiskCall::Stat, [&] { return ::fstat(fd, &opened); }) == 0 &&
         disk_call(DiskCall::Stat, [&] {
           return ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW);
         }) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The lock is taken once the file is there, so another copy may take the new file for a
// leftover in between and remove it: the name then stands for no file or another one, and the
// file is made anew. A look at the name that fails fails the call: the file may be another's.
int create_locked_temp(int dir, const std::string& base, std::string& temp) {
  for (int tries = 0; tries < kTempNames; ++tries) {
    const int fd = create_temp(dir, base, temp);
    if (fd < 0) return -1;
    if (disk_call(DiskCall::Lock, [&] { return ::flock(fd, LOCK_EX); }) != 0) return fd;
    errno = 0;
    if (names_open_file(dir, temp, fd)) return fd;
    const int err = errno;
    ::close(fd);
    if (err != 0 && err != ENOENT) {
      errno = err;
      return -1;
    }
  }
  errno = EEXIST;
  return -1;
}

// Copies of the program hold the lock for a few calls; a lock held longer (by another program)
// is waited for two seconds at most, so that the window never hangs on it.
int lock_folder(int dir) {
  const int fd = disk_call(DiskCall::Open, [&] {
    return ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  });
  if (fd < 0) return -1;
  for (int waited_ms = 0; waited_ms < 2000; ++waited_ms) {
    if (disk_call(DiskCall::Lock, [&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0) return fd;
    if (errno != EWOULDBLOCK) break;
    const struct timespec ms {0, 1000000};
    ::nanosleep(&ms, nullptr);
  }
  ::close(fd);
  return -1;
}

// A file is shown when nobody holds its lock and its name still stands for it once locked: the
// lock taken here keeps a creation from taking the file while it is shown. A lock that the disk
// refuses for another cause than another holder does not hide the file. A file that cannot be
// opened is not shown.
void visit_unheld_temps(int dir, const std::string& base,
                        const std::function<void(int fd, const std::string& name)>& visit) {
  const Descriptor folder(lock_folder(dir));
  const size_t longest = longest_name(dir);
  for (int k = 0; k < kTempNames; ++k) {
    const std::string name = temp_name(base, k, longest);
    const Descriptor file(disk_call(DiskCall::Open, [&] {
      return ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }));
    if (file.get() < 0) continue;
    if (disk_call(DiskCall::Lock, [&] { return ::flock(file.get(), LOCK_EX | LOCK_NB); }) != 0 &&
        errno == EWOULDBLOCK)
      continue;
    if (names_open_file(dir, name, file.get())) visit(file.get(), name);
  }
}

std::string link_target(std::string name, int& err) {
  namespace fs = std::filesystem;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (disk_call(DiskCall::Lstat, [&] { return ::lstat(name.c_str(), &st); }) != 0) {
      if (errno != ENOENT) err = errno;
      return name;
    }
    if (!S_ISLNK(st.st_mode)) return name;
    std::string to;
    if (!read_link(name, to)) {
      err = errno;
      return name;
    }
    const fs::path path(to);
    name = (path.is_absolute() ? path : fs::path(name).parent_path() / path).string();
  }
  err = ELOOP;
  return name;
}

int flush_folder(int dir) {
  const Descriptor opened(disk_call(DiskCall::Open, [&] {
    return ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }));
  if (opened.get() < 0) return errno == EACCES || errno == EPERM ? 0 : errno;
  if (disk_call(DiskCall::Flush, [&] { return ::fsync(opened.get()); }) != 0 && errno != EINVAL &&
      errno != EROFS)
    return errno;
  return 0;
}

// Each error a save or an open can meet has its words; the number stays for what nobody
// expects there (a descriptor gone bad, a bad address).
std::string error_reason(int err) {
  switch (err) {
    case EACCES:
    case EPERM: return "permesso negato";
    case ENOSPC:
    case EDQUOT: return "disco pieno";
    case ENOENT:
    case ENOTDIR: return "cartella inesistente";
    case EROFS: return "disco di sola lettura";
    case EISDIR: return "è una cartella";
    case ENAMETOOLONG: return "nome troppo lungo";
    case EIO: return "errore di lettura o scrittura sul disco";
    case EUCLEAN: return "disco danneggiato";
    case ENOMEDIUM: return "disco non inserito";
    case ENXIO:
    case ENODEV: return "dispositivo non disponibile";
    case EFBIG: return "file oltre la dimensione consentita";
    case EOVERFLOW: return "file troppo grande per essere letto";
    case ELOOP: return "troppi collegamenti simbolici";
    case EMLINK: return "troppi collegamenti al file";
    case EMFILE:
    case ENFILE: return "troppi file aperti";
    case ENOMEM: return "memoria insufficiente";
    case EBUSY:
    case ETXTBSY: return "file in uso";
    case EAGAIN: return "file momentaneamente occupato";
    case EEXIST: return "esiste già un file con questo nome";
    case EINVAL:
    case EILSEQ: return "nome non accettato dal sistema";
    case EOPNOTSUPP: return "operazione non supportata dal disco";
    case ESTALE: return "file di rete non più valido";
    case ETIMEDOUT: return "il disco di rete non risponde";
    case ENOTCONN:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ECONNRESET:
    case ECONNABORTED: return "disco di rete non raggiungibile";
    default: return "errore di sistema n. " + std::to_string(err);
  }
}

std::string open_error_reason(int err) {
  return err == ENOENT || err == ENOTDIR ? "file inesistente" : error_reason(err);
}

}  // namespace ks
