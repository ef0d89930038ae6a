// Puzzle files: the format of a name, the readers of the formats (each ends in a layout text that
// the layout loader's own check judges), and whole-file reads and writes that say why they fail.
#include "library/puzzle_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "board/main.h"
#include "platform/text.h"

namespace ks {

namespace {

namespace fs = std::filesystem;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The lines of a file: a line ends at "\n" or "\r\n"; a line break at the very end starts no new
// line. A byte-order mark in front of the first line is not part of it.
std::vector<std::string_view> lines_of(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string line_no(size_t index) { return "riga " + std::to_string(index + 1) + ": "; }

// The cell fields of an "sc+" file: 81 fields, each closed by ","; text after the last "," is
// not read. A field of one digit 1..9 is a placed digit; any other field is made of digits 1..9
// and gives the candidates of an empty cell ("" for a cell left without any). A candidate box
// edited by hand may have held its digits in any order and repeated, so they are kept in
// ascending order, each once; one candidate left is kept as the writer writes it, twice ("77").
std::string read_cell_fields(std::string_view line, std::vector<std::string>& fields) {
  fields.clear();
  size_t start = 0;
  for (size_t comma = line.find(','); comma != std::string_view::npos;
       comma = line.find(',', start)) {
    if (fields.size() == static_cast<size_t>(kCells))
      return "la seconda riga ha più di 81 campi";
    const std::string_view field = line.substr(start, comma - start);
    if (!std::all_of(field.begin(), field.end(), [](char c) { return c >= '1' && c <= '9'; }))
      return "il campo " + std::to_string(fields.size() + 1) + " della seconda riga (\"" +
             std::string(field) + "\") non è un elenco di cifre da 1 a 9";
    if (field.size() == 1) {
      fields.emplace_back(field);
    } else {
      const unsigned mask = digit_mask(field);
      std::string candidates;
      for (int d = 1; d <= 9; ++d)
        if (mask & (1u << d)) candidates += static_cast<char>('0' + d);
      if (candidates.size() == 1) candidates += candidates;
      fields.push_back(std::move(candidates));
    }
    start = comma + 1;
  }
  if (fields.size() != static_cast<size_t>(kCells))
    return "la seconda riga ha " + std::to_string(fields.size()) + " campi invece di 81";
  return "";
}

// One cage of an "sav" file as read from its line.
struct SavCage {
  int number = 0;
  int line = 0;
  std::string text;  // the cage as a layout text writes it: "17,4041;"
};

// An "sav" line: cage number, sum, a field that is skipped, the number of cells n, then the n
// cells separated by ","; the last cell may be followed by "," or end the line. The sum is read
// leniently, as the layout loader reads it ("" and "x" read 0, "-3" -3); every other field but
// the skipped one is a whole number.
std::string read_sav_line(std::string_view line, size_t index, SavCage& cage) {
  const std::string where = line_no(index);
  if (trimmed(line).empty()) return where + "riga vuota";
  size_t comma[4];
  size_t from = 0;
  for (size_t& c : comma) {
    c = line.find(',', from);
    if (c == std::string_view::npos) return where + "mancano i campi prima delle celle";
    from = c + 1;
  }
  const auto field = [&line](size_t a, size_t b) { return line.substr(a, b - a); };
  cage.number = whole_number(field(0, comma[0]));
  if (cage.number < 0 || cage.number >= kCells)
    return where + "il numero del gruppo non è tra 0 e 80";
  const std::string_view sum = field(comma[0] + 1, comma[1]);
  const int n = whole_number(field(comma[2] + 1, comma[3]));
  if (n < 1 || n > kMaxCageCells) return where + "il numero di celle non è tra 1 e 7";

  // A sum no double holds stays as written, for the layout loader to refuse.
  const double value = val(sum);
  cage.text = (std::isfinite(value) ? num_text(value) : std::string(trimmed(sum))) + ",";
  size_t p = comma[3] + 1;
  for (int k = 1; k <= n; ++k) {
    if (p >= line.size()) return where + "ci sono meno celle di quante indicate";
    const size_t c = std::min(line.find(',', p), line.size());
    const std::string_view cell = field(p, c);
    const int number = whole_number(cell);
    if (number < 0 || number >= kCells)
      return where + "la cella \"" + std::string(cell) + "\" non è tra 0 e 80";
    cage.text += two_digits(number);
    p = c + 1;
  }
  if (p < line.size() && !trimmed(line.substr(p)).empty())
    return where + "ci sono più celle di quante indicate";
  cage.text += ";";
  return "";
}

// The cages of an "sav" file in the order of their numbers, as one layout text. The numbers only
// order the cages: gaps close up, since the board numbers its cages from 0 without gaps.
std::string read_sav(const std::vector<std::string_view>& lines, std::string& layout) {
  std::vector<SavCage> cages;
  for (size_t i = 0; i < lines.size(); ++i) {
    SavCage cage;
    cage.line = static_cast<int>(i);
    if (std::string why = read_sav_line(lines[i], i, cage); !why.empty()) return why;
    cages.push_back(std::move(cage));
  }
  std::stable_sort(cages.begin(), cages.end(),
                   [](const SavCage& a, const SavCage& b) { return a.number < b.number; });
  for (size_t k = 0; k < cages.size(); ++k) {
    if (k > 0 && cages[k].number == cages[k - 1].number)
      return line_no(static_cast<size_t>(cages[k].line)) + "il gruppo " +
             std::to_string(cages[k].number) + " compare anche alla riga " +
             std::to_string(cages[k - 1].line + 1);
    layout += cages[k].text;
  }
  return "";
}

constexpr const char* kNotAFile = "non è un file";
constexpr const char* kTooLarge = "file troppo grande per essere uno schema";
constexpr const char* kTooLargeInPlace =
    "file esistente troppo grande per essere sovrascritto in questa cartella";

// A file descriptor, closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads a regular file from its start, through short reads and interruptions, until its end or
// until it has given one byte more than `limit` (which tells a file larger than that). `expected`
// is the size fstat gave, to read most files into one buffer. False, errno telling why, when a
// read fails.
bool read_up_to(int fd, size_t limit, size_t expected, std::string& out) {
  out.assign(std::min(limit, expected) + 1, '\0');
  size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      if (got > limit) break;
      out.resize(std::min(limit + 1, 2 * got));
    }
    const ssize_t n = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return true;
}

// Writes all of `bytes` from the start of the file, through short writes and interruptions;
// false, errno telling why, when a write fails.
bool write_all(int fd, std::string_view bytes) {
  off_t at = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    at += n;
  }
  return true;
}

// The name at the end of a chain of symbolic links: a link is followed, a relative target read
// from the link's folder, until a name that is no link or does not exist yet (a dangling link
// gets its file). Sets err when a link cannot be read or the chain does not end.
std::string link_target(std::string name, int& err) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
    std::error_code ec;
    const fs::path to = fs::read_symlink(name, ec);
    if (ec) {
      err = ec.value();
      return name;
    }
    name = (to.is_absolute() ? to : fs::path(name).parent_path() / to).string();
  }
  err = ELOOP;
  return name;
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

// Writes `bytes` over an existing file in place, for when no new file can be made beside it.
// The whole old content is read first and put back, bytes and length, then flushed, when the
// write, the cut to the new length or the flush fails: a disk whose flush fails (a failing
// removable disk, a network share) finds the file as it was. The space is reserved first, so that
// a full disk fails before a byte changes. An old file too large to be kept in memory is refused.
std::string write_in_place(int dir, const std::string& base, std::string_view bytes) {
  const int fd = ::openat(dir, base.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return error_reason(errno);
  const Descriptor file(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return error_reason(errno);
  if (!S_ISREG(st.st_mode)) return kNotAFile;
  if (st.st_size > static_cast<off_t>(kMaxInPlaceBytes)) return kTooLargeInPlace;
  std::string old;
  if (!read_up_to(fd, kMaxInPlaceBytes, static_cast<size_t>(st.st_size), old))
    return error_reason(errno);
  if (old.size() > kMaxInPlaceBytes) return kTooLargeInPlace;

  const auto put_back = [fd, &old](int err) {
    (void)write_all(fd, old);
    (void)::ftruncate(fd, static_cast<off_t>(old.size()));
    (void)disk_flush(fd);
    return error_reason(err);
  };
  const off_t new_size = static_cast<off_t>(bytes.size());
  if (new_size > static_cast<off_t>(old.size())) {
    // A file system that cannot reserve space says EOPNOTSUPP or EINVAL: the write goes on
    // unreserved, the old content still kept.
    const int e = ::posix_fallocate(fd, 0, new_size);
    if (e != 0 && e != EOPNOTSUPP && e != EINVAL) return put_back(e);
  }
  if (write_all(fd, bytes) && ::ftruncate(fd, new_size) == 0 && disk_flush(fd) == 0) return "";
  return put_back(errno);
}

}  // namespace

int (*disk_flush)(int fd) = ::fsync;

FileFormat file_format(std::string_view name) {
  if (name.size() < 3) return FileFormat::None;
  const std::string_view end = name.substr(name.size() - 3);
  if (end == "sa+") return FileFormat::SaPlus;
  if (end == "sav") return FileFormat::Sav;
  if (end == "sc+") return FileFormat::ScPlus;
  if (end == "txt") return FileFormat::Txt;
  if (end == "sas") return FileFormat::Sas;
  return FileFormat::None;
}

int whole_number(std::string_view text) {
  text = trimmed(text);
  if (text.empty() || text.size() > 3) return -1;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = 10 * n + (c - '0');
  }
  return n <= 255 ? n : -1;
}

std::string two_digits(int cell) { return (cell < 10 ? "0" : "") + std::to_string(cell); }

std::string read_puzzle_text(FileFormat format, std::string_view text, PuzzleText& out) {
  out.layout.clear();
  out.fields.clear();
  const std::vector<std::string_view> lines = lines_of(text);
  if (lines.empty()) return "il file è vuoto";

  switch (format) {
    case FileFormat::SaPlus:
      out.layout = lines[0];
      break;
    case FileFormat::ScPlus:
      out.layout = lines[0];
      if (lines.size() < 2) return "manca la seconda riga, quella delle celle";
      if (std::string why = read_cell_fields(lines[1], out.fields); !why.empty()) return why;
      break;
    case FileFormat::Txt: {
      // Grid, level and layout, separated by single blanks. The grid holds only the digits of
      // the filled cells and the level may be empty, so the layout starts after the second
      // blank, wherever that falls.
      const std::string_view line = lines[0];
      const size_t first = line.find(' ');
      const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
      if (second == std::string_view::npos)
        return "la riga non ha le tre parti griglia, livello e gruppi separate da spazi";
      out.layout = line.substr(second + 1);
      break;
    }
    case FileFormat::Sav:
      if (std::string why = read_sav(lines, out.layout); !why.empty()) return why;
      break;
    case FileFormat::Sas:
    case FileFormat::None:
      return "questo formato non si può aprire";
  }
  return Main::layout_refusal(out.layout);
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

std::string read_text_file(const std::string& name, std::string& text) {
  text.clear();
  // Without O_NONBLOCK the open of a FIFO would wait for a writer, maybe for ever. What is judged
  // is the open descriptor, not the name, so nothing can take the file's place in between.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? "file inesistente" : error_reason(errno);
  const Descriptor file(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return error_reason(errno);
  if (!S_ISREG(st.st_mode)) return kNotAFile;
  if ((st.st_mode & (S_IRUSR | S_IRGRP | S_IROTH)) == 0) return error_reason(EACCES);
  if (st.st_size > static_cast<off_t>(kMaxPuzzleFileBytes)) return kTooLarge;
  // One byte more than a puzzle file may hold tells a file that grew since fstat.
  std::string buf;
  if (!read_up_to(fd, kMaxPuzzleFileBytes, static_cast<size_t>(st.st_size), buf))
    return error_reason(errno);
  if (buf.size() > kMaxPuzzleFileBytes) return kTooLarge;
  text = std::move(buf);
  return "";
}

std::string write_text_file(const std::string& name, const std::vector<std::string>& lines) {
  if (name.empty()) return error_reason(ENOENT);
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";

  int err = 0;
  const fs::path target = link_target(name, err);
  if (err != 0) return error_reason(err);
  // Everything below is done from the folder's descriptor: the folder is found once, a name too
  // long to add a suffix to in a path is never built, and the folder can be flushed. O_PATH asks
  // for no read permission on the folder, which a new file does not need either.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  const Descriptor dir(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return error_reason(errno);
  const std::string base = target.filename().string();
  if (base.empty()) return error_reason(EISDIR);

  struct stat st {};
  const bool exists = ::fstatat(dir.get(), base.c_str(), &st, 0) == 0;
  if (!exists && errno != ENOENT) return error_reason(errno);
  if (exists) {
    if (S_ISDIR(st.st_mode)) return error_reason(EISDIR);
    if (!S_ISREG(st.st_mode)) return kNotAFile;
    // The player protected the file: it keeps its bytes, even when the program runs as the
    // superuser, whom the system lets write it.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return "file protetto da scrittura";
    if (::faccessat(dir.get(), base.c_str(), W_OK, AT_EACCESS) != 0) return error_reason(errno);
  }

  // A new file of our own beside the target (O_EXCL opens only a file that does not exist yet,
  // so no file of the user's is ever taken for the temporary one).
  const long name_max = ::fpathconf(dir.get(), _PC_NAME_MAX);
  std::string temp;
  int fd = -1;
  int temp_err = EEXIST;
  for (int k = 0; k < 100 && fd < 0; ++k) {
    temp = temp_name(base, k, name_max > 0 ? static_cast<size_t>(name_max) : NAME_MAX);
    fd = ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      temp_err = errno;
      break;
    }
  }
  if (fd < 0) return exists ? write_in_place(dir.get(), base, bytes) : error_reason(temp_err);

  // The new file keeps the permissions of the file it replaces, as far as the system allows.
  if (exists) (void)::fchmod(fd, st.st_mode & 07777);
  bool ok = write_all(fd, bytes) && disk_flush(fd) == 0;
  err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::renameat(dir.get(), temp.c_str(), dir.get(), base.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return error_reason(err);
  }
  // The new name lives in the folder: until the folder is flushed, a power cut may leave the old
  // file, or no file, under it. A folder that fails its flush makes the save a failure, told
  // with its reason, though the file now holds the new puzzle: the player is not told that a
  // save was made that may not survive. A file system that cannot flush a folder (EINVAL, or
  // EROFS for one that never writes it) saves anyway, as does a folder the user may not open
  // to flush (a folder without read permission).
  const Descriptor opened(::openat(dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened.get() >= 0 && disk_flush(opened.get()) != 0 && errno != EINVAL && errno != EROFS)
    return error_reason(errno);
  return "";
}

}  // namespace ks
