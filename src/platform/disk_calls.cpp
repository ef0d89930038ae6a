// The test's hook over the system calls on files (none in the program), and the player's words
// for the errors of those calls.
#include "platform/disk_calls.h"

namespace ks {

int (*disk_fault)(DiskCall call) = nullptr;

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
