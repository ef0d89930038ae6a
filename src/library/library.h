// The library file: its tables, the record sources the library procedures set on the data
// control, and what the player is told when the file cannot be read or written.
#pragma once

#include <string>
#include <vector>

#include "platform/data_control.h"

namespace ks {

// The puzzles of one level (the "?" takes the level), slowest rating first.
inline constexpr const char* kLevelSource =
    "SELECT schemi.* FROM [schemi] WHERE (((schemi.livello)=?))ORDER BY schemi.tempo DESC";
// Every record of the table, for the reduction pass.
inline constexpr const char* kReductionSource = "SELECT schema.* FROM [schema] ";

// The eight fields of a library record.
const std::vector<std::string>& library_fields();

// The statements that make a new, empty library file: the table schema and the view schemi
// over it. tempo holds seconds as a number, so that the chooser's order is the order of value.
extern const char* const kLibraryScript;

// What the player is told after the data control's last call failed: "<cause>: <what it means>
// (<file>)", the cause in the program's own words (a library protected from writing, a damaged
// or missing one, a record that another program changed, ...), a system call that failed in the
// words of the puzzle files' saves ("disco pieno", "file oltre la dimensione consentita", ...).
// A file that another program holds locked is told apart from a damaged one (which a player might
// throw away): the same command works again once the lock goes. Only a failure of no such cause
// adds the control's account of it. The file is left as it is.
// A read of the file (a command stops):
std::string library_read_error(const DataControl& data);
// A save of a record (the record is left as it was):
std::string library_write_error(const DataControl& data);
// The store of a rating into the record its puzzle was loaded from (the rating stays on the
// window only):
std::string rating_store_error(const DataControl& data);
// A library file that another one replaced on disk since the player saw its puzzle (or, with
// RecordChanged as the cause, a record that another program changed since), with what that means
// for the command.
std::string library_replaced_text(const DataControl& data, const std::string& consequence,
                                  DataError cause = DataError::FileReplaced);

}  // namespace ks
