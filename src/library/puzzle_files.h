// Puzzle files: the formats, told apart by the last three characters of the name; the readers
// that turn a file's text into a cage layout (and the "sc+" cell fields); text files read whole
// and written whole, so that a failed write never leaves half a file, and every failure says why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ks {

// "sa+": one line, the cage layout. "sc+": the cage layout, then the 81 cell fields. "sas": the
// 81 cell fields (written only). "sav": an older format, one cage per line (read only). "txt":
// the one-line export: grid, level and cage layout.
enum class FileFormat { None, SaPlus, ScPlus, Sas, Sav, Txt };

// The format of a file name: its last three characters compared exactly ("x.SA+" is none).
FileFormat file_format(std::string_view name);

// The filters of the dialogs: "description|patterns|description|patterns". The open dialog first
// offers every format it opens, so that a game in progress saved as "sc+" is listed at once.
inline constexpr const char* kOpenFilter =
    "Tutti gli schemi (*.sa+;*.sc+;*.sav;*.txt)|*.sa+;*.sc+;*.sav;*.txt|"
    "Puzzle salvati (*.txt;*.sa+)|*.txt;*.sa+|Tutti i file (*.*)|*.*";
inline constexpr const char* kSaveFilter =
    "Puzzle salvati (*.sa+)|*.sa+|Classico (*.sas)|*.sas|Schema (*.sc+)|*.sc+";
inline constexpr const char* kExportFilter = "Puzzle salvati (*.txt)|*.txt";

// What a puzzle file holds once read: its cage layout (the text the layout loader takes) and,
// for "sc+", the 81 cell fields, each a placed digit (one character), a candidate string in
// ascending order, or a digit written twice (the one candidate left to an empty cell).
struct PuzzleText {
  std::string layout;
  std::vector<std::string> fields;
};

// Reads the text of a puzzle file of a readable format ("sa+", "sc+", "sav", "txt") without
// touching the board. Returns "" when the file holds a puzzle the layout loader accepts, else
// the reason it is refused (what follows "schema non valido: ").
std::string read_puzzle_text(FileFormat format, std::string_view text, PuzzleText& out);

// A whole number 0..255 written as decimal digits, blanks around allowed; -1 for anything else.
int whole_number(std::string_view text);

// A cell as a layout text writes it: two digits, "05".
std::string two_digits(int cell);

// Puzzle files are small; a larger file is not a puzzle and is not read.
inline constexpr std::size_t kMaxPuzzleFileBytes = 64 * 1024;

// An existing file written in place (see write_text_file) is first read whole, to be put back
// when the write fails; a larger one is not written there.
inline constexpr std::size_t kMaxInPlaceBytes = 4 << 20;

// The call that flushes a file's or a folder's bytes to the disk, ::fsync. A test puts another in
// its place to play a disk whose flush fails.
extern int (*disk_flush)(int fd);

// Why a file could not be read or written, in the player's words, from the system's error
// number: "permesso negato", "disco pieno", "cartella inesistente", "errore di lettura o scrittura
// sul disco", ...; "errore di sistema n. N" only for an error no save or open should meet.
std::string error_reason(int err);

// The whole content of a puzzle file: "" once read, else why not ("file inesistente", "non è un
// file", "permesso negato", "file troppo grande per essere uno schema", ...). Only a regular file
// is read: a FIFO or a device is refused without waiting for it. A file that nobody may read is
// refused even to the superuser, whom the system lets read it.
std::string read_text_file(const std::string& name, std::string& text);

// Writes the lines, each ended by CR LF, into the file `name` stands for: a symbolic link is
// followed to its target (which need not exist yet), so the link stays a link. The bytes go into
// a new file beside the target (its name cut to fit the folder, so that a name of any length the
// system takes is saved), flushed and renamed over it once complete: the old file stays whole
// until then. The folder is flushed after the rename; when that flush fails the file holds the
// new bytes, but the save is told as failed, since it may not survive a power cut. Where no new
// file can be made (a folder the user may not write), an existing file is written in place: its
// whole content is kept first and put back, bytes and length, when the write or its flush fails
// (one larger than kMaxInPlaceBytes is refused). A file without any write permission bit is
// refused, even to the superuser. Returns "" once written, else why not (as error_reason says
// it, or "file protetto da scrittura", "non è un file", "file esistente troppo grande per essere
// sovrascritto in questa cartella"), no temporary file behind and every file left as it was, but
// for the new file of a save whose folder failed its flush.
std::string write_text_file(const std::string& name, const std::vector<std::string>& lines);

}  // namespace ks
