// Whole-file reads and writes of puzzle files and printed PDF files: a failed write never leaves
// half a file nor takes the player's file with it, and every failure says why in the player's
// words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk_calls.h"

namespace ks {

// Puzzle files are small; a larger file is not a puzzle and is not read.
inline constexpr std::size_t kMaxPuzzleFileBytes = 64 * 1024;

// An existing file written in place (see write_file) is first read whole, to be put back
// when the write fails; a larger one is not written there.
inline constexpr std::size_t kMaxInPlaceBytes = 4 << 20;

// Added to the reason of a failed save in place when the old content could not be put back
// either: the file may hold part of the new puzzle, and the player should not trust it.
inline constexpr const char* kMaybeDamaged = "; il file potrebbe essere danneggiato";

// The whole content of a puzzle file: "" once read, else why not ("file inesistente", "non è un
// file", "permesso negato", "file troppo grande per essere uno schema", ...). Only a regular file
// is read: a FIFO or a device is refused without waiting for it. A file that nobody may read is
// refused even to the superuser, whom the system lets read it. An interrupted call runs again.
std::string read_text_file(const std::string& name, std::string& text);

// Writes `bytes` into the file `name` stands for: a symbolic link is followed to its target
// (which need not exist yet), so the link stays a link; a link that cannot be read fails the
// write. The bytes go into a new file beside the target (its name cut to fit the folder, or a
// short name of its own where the disk takes fewer characters than it says), flushed and renamed
// over it once complete: the old file stays whole until then. The folder is flushed after the
// rename; when that fails the file holds the new bytes, but the write is told as failed, since
// it may not survive a power cut.
//
// Only where the folder's permissions refuse the replacement (the new file cannot be made, or the
// rename is refused, as in a folder with the sticky bit holding another user's file) is an
// existing file written in place: its whole content is kept first and put back, bytes and length,
// when the write, the cut or the flush fails (one larger than kMaxInPlaceBytes is refused); when
// it cannot be put back either, the reason ends with kMaybeDamaged. Every other failure (a full
// disk, a disk error) fails the write with the player's file untouched.
//
// A file without any write permission bit is refused, even to the superuser. An interrupted call
// runs again. Returns "" once written, else why not (as error_reason says it, or "file protetto
// da scrittura", "non è un file", "file esistente troppo grande per essere sovrascritto in questa
// cartella"), no temporary file behind and every file left as it was, but for the new file of a
// write whose folder failed its flush and a file whose restore failed. Puzzle files and printed
// PDF files are written so.
std::string write_file(const std::string& name, std::string_view bytes);

// Writes the lines of a puzzle file, each ended by CR LF, as write_file does.
std::string write_text_file(const std::string& name, const std::vector<std::string>& lines);

}  // namespace ks
