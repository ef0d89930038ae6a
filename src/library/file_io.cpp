// Whole-file reads and writes of puzzle files and printed PDF files, through the system calls a
// test can make fail: the save into a new file renamed over the old, the write in place where
// the folder refuses that, and the player's words for every failure.
#include "library/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>

namespace ks {

namespace {

namespace fs = std::filesystem;

constexpr const char* kNotAFile = "non è un file";
constexpr const char* kTooLarge = "file troppo grande per essere uno schema";
constexpr const char* kTooLargeInPlace =
    "file esistente troppo grande per essere sovrascritto in questa cartella";

// Takes the space of the first `size` bytes of a file; 0, or the error number (posix_fallocate
// returns it rather than setting errno).
int reserve(int fd, off_t size) {
  for (;;) {
    const int f = disk_fault_for(DiskCall::Reserve);
    const int e = f != 0 ? f : ::posix_fallocate(fd, 0, size);
    if (e != EINTR) return e;
  }
}

// Closes a descriptor that was written. On Linux the descriptor is gone even when close says
// EINTR, so close never runs again; the bytes were flushed before, so EINTR counts as closed.
int close_written(int fd) {
  const int f = disk_fault_for(DiskCall::Close);
  int r = ::close(fd);
  if (f != 0) {
    errno = f;
    r = -1;
  }
  return r != 0 && errno != EINTR ? -1 : 0;
}

// The errors by which a folder's permissions refuse a new file or a rename.
bool refused_by_permissions(int err) { return err == EACCES || err == EPERM; }

// Reads a regular file from its start, through short reads, until its end or until it has given
// one byte more than `limit` (which tells a file larger than that). `expected` is the size fstat
// gave, to read most files into one buffer. False, errno telling why, when a read fails.
bool read_up_to(int fd, size_t limit, size_t expected, std::string& out) {
  out.assign(std::min(limit, expected) + 1, '\0');
  size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      if (got > limit) break;
      out.resize(std::min(limit + 1, 2 * got));
    }
    const ssize_t n = disk_call(DiskCall::Read, [&] {
      return ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(got));
    });
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return true;
}

// Writes all of `bytes` from the start of the file, through short writes; false, errno telling
// why, when a write fails. `wrote` tells whether any byte reached the file.
bool write_all(int fd, std::string_view bytes, bool& wrote) {
  off_t at = 0;
  while (!bytes.empty()) {
    const ssize_t n =
        disk_call(DiskCall::Write, [&] { return ::pwrite(fd, bytes.data(), bytes.size(), at); });
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    wrote = true;
    bytes.remove_prefix(static_cast<size_t>(n));
    at += n;
  }
  return true;
}

// Writes `bytes` over an existing file in place, for a folder whose permissions refuse a new
// file beside it. The whole old content is read first. When the reservation of the space, the
// write, the cut to the new length or the flush fails, whatever changed is put back, bytes and
// length, and flushed, so that the file is as it was; when that fails too the reason says the
// file may be damaged. An old file too large to be kept in memory is refused.
std::string write_in_place(int dir, const std::string& base, std::string_view bytes) {
  const int fd = disk_call(DiskCall::Open, [&] {
    return ::openat(dir, base.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  });
  if (fd < 0) return error_reason(errno);
  const Descriptor file(fd);
  struct stat st {};
  if (disk_call(DiskCall::Stat, [&] { return ::fstat(fd, &st); }) != 0) return error_reason(errno);
  if (!S_ISREG(st.st_mode)) return kNotAFile;
  if (st.st_size > static_cast<off_t>(kMaxInPlaceBytes)) return kTooLargeInPlace;
  std::string old;
  if (!read_up_to(fd, kMaxInPlaceBytes, static_cast<size_t>(st.st_size), old))
    return error_reason(errno);
  if (old.size() > kMaxInPlaceBytes) return kTooLargeInPlace;

  bool wrote = false;    // some byte of the new content reached the file
  bool resized = false;  // the file's length may have changed
  const auto cut = [fd](size_t size) {
    return disk_call(DiskCall::Cut, [&] { return ::ftruncate(fd, static_cast<off_t>(size)); }) == 0;
  };
  const auto flush = [fd] { return disk_call(DiskCall::Flush, [&] { return ::fsync(fd); }) == 0; };
  const auto put_back = [&](int err) {
    std::string why = error_reason(err);
    if (!wrote && !resized) return why;
    bool back = true, ignored = false;
    if (wrote) back = write_all(fd, old, ignored);
    back = cut(old.size()) && back;
    back = flush() && back;
    return back ? why : why + kMaybeDamaged;
  };
  if (bytes.size() > old.size()) {
    // A full disk fails here, before a byte changes. posix_fallocate may lengthen the file even
    // when it fails; a file system that cannot reserve space says EOPNOTSUPP or EINVAL, and the
    // write goes on unreserved.
    resized = true;
    const int e = reserve(fd, static_cast<off_t>(bytes.size()));
    if (e != 0 && e != EOPNOTSUPP && e != EINVAL) return put_back(e);
  }
  if (!write_all(fd, bytes, wrote)) return put_back(errno);
  resized = true;
  if (!cut(bytes.size()) || !flush()) return put_back(errno);
  return "";
}

}  // namespace

std::string read_text_file(const std::string& name, std::string& text) {
  text.clear();
  // Without O_NONBLOCK the open of a FIFO would wait for a writer, maybe for ever. What is judged
  // is the open descriptor, not the name, so nothing can take the file's place in between.
  const int fd = disk_call(DiskCall::Open, [&] {
    return ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  });
  if (fd < 0) return open_error_reason(errno);
  const Descriptor file(fd);
  struct stat st {};
  if (disk_call(DiskCall::Stat, [&] { return ::fstat(fd, &st); }) != 0) return error_reason(errno);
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

std::string write_file(const std::string& name, std::string_view bytes) {
  if (name.empty()) return error_reason(ENOENT);
  int err = 0;
  const fs::path target = link_target(name, err);
  if (err != 0) return error_reason(err);
  // Everything below is done from the folder's descriptor: the folder is found once, a name too
  // long to add a suffix to in a path is never built, and the folder can be flushed. O_PATH asks
  // for no read permission on the folder, which a new file does not need either.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  const Descriptor dir(disk_call(DiskCall::Open, [&] {
    return ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }));
  if (dir.get() < 0) return error_reason(errno);
  const std::string base = target.filename().string();
  if (base.empty()) return error_reason(EISDIR);

  struct stat st {};
  const bool exists =
      disk_call(DiskCall::Stat, [&] { return ::fstatat(dir.get(), base.c_str(), &st, 0); }) == 0;
  if (!exists && errno != ENOENT) return error_reason(errno);
  if (exists) {
    if (S_ISDIR(st.st_mode)) return error_reason(EISDIR);
    if (!S_ISREG(st.st_mode)) return kNotAFile;
    // The player protected the file: it keeps its bytes, even when the program runs as the
    // superuser, whom the system lets write it.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return "file protetto da scrittura";
    if (disk_call(DiskCall::Access, [&] { return ::faccessat(dir.get(), base.c_str(), W_OK, AT_EACCESS); }) != 0)
      return error_reason(errno);
  }

  // Only the folder's permissions send the save to the file itself: a full disk or a disk error
  // that refuses the new file would as soon refuse the write in place, half done.
  std::string temp;
  const int fd = create_temp(dir.get(), base, temp);
  if (fd < 0) {
    err = errno;
    return exists && refused_by_permissions(err) ? write_in_place(dir.get(), base, bytes)
                                                  : error_reason(err);
  }

  // The new file keeps the permissions of the file it replaces, as far as the system allows.
  if (exists) (void)::fchmod(fd, st.st_mode & 07777);
  bool ignored = false;
  bool written =
      write_all(fd, bytes, ignored) && disk_call(DiskCall::Flush, [&] { return ::fsync(fd); }) == 0;
  err = errno;
  if (close_written(fd) != 0 && written) {
    written = false;
    err = errno;
  }
  const bool renamed = written && disk_call(DiskCall::Rename, [&] {
    return ::renameat(dir.get(), temp.c_str(), dir.get(), base.c_str());
  }) == 0;
  if (!renamed) {
    if (written) err = errno;
    (void)disk_call(DiskCall::Unlink, [&] { return ::unlinkat(dir.get(), temp.c_str(), 0); });
    // A folder with the sticky bit lets the player make files but not replace another user's
    // file there, one the player may write: that file is written in place.
    return written && exists && refused_by_permissions(err)
               ? write_in_place(dir.get(), base, bytes)
               : error_reason(err);
  }
  // The new name lives in the folder: until the folder is flushed, a power cut may leave the old
  // file, or no file, under it. A folder that fails its flush makes the save a failure, told
  // with its reason, though the file now holds the new puzzle: the player is not told that a
  // save was made that may not survive. A file system that cannot flush a folder (EINVAL, or
  // EROFS for one that never writes it) saves anyway, as does a folder the user may not open
  // to flush (a folder without read permission).
  const int flushed = flush_folder(dir.get());
  return flushed == 0 ? "" : error_reason(flushed);
}

std::string write_text_file(const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return write_file(name, bytes);
}

}  // namespace ks
