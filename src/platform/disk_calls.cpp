// The test's hooks over the system calls on files (none in the program), the calls shared by the
// puzzle files and the library, and the player's words for the errors of those calls.
#include "platform/disk_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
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

}  // namespace

// FAT and exFAT disks say they take names of 1,530 bytes but take 255 characters: a name they
// refuse as too long gives way to a short one of the program's own.
int create_temp(int dir, const std::string& base, std::string& temp) {
  const long name_max = ::fpathconf(dir, _PC_NAME_MAX);
  const size_t longest = name_max > 0 ? static_cast<size_t>(name_max) : NAME_MAX;
  for (const std::string_view start : {std::string_view(base), std::string_view()}) {
    for (int k = 0; k < 100; ++k) {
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
