// The puzzle library: the library file and its bound boxes on the main window, opening the
// level chooser, loading the chosen puzzle onto the board, and writing a record by its number.
#include "library/library.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "board/main.h"
#include "library/file_io.h"
#include "library/level_chooser.h"
#include "platform/disk_calls.h"
#include "platform/text.h"

namespace ks {

const std::vector<std::string>& library_fields() {
  static const std::vector<std::string> fields = {"progressivo", "livello",    "singoli",
                                                  "kenvari",     "tempo",      "difficolta",
                                                  "dettaglio",   "stringa"};
  return fields;
}

const char* const kLibraryScript =
    "CREATE TABLE schema ("
    " progressivo INTEGER PRIMARY KEY,"
    " livello INTEGER,"
    " singoli INTEGER,"
    " kenvari TEXT,"
    " tempo REAL,"
    " difficolta INTEGER,"
    " dettaglio TEXT,"
    " stringa TEXT);"
    "CREATE INDEX schema_livello ON schema (livello, tempo);"
    "CREATE VIEW schemi AS SELECT progressivo, livello, singoli, kenvari, tempo, difficolta,"
    " dettaglio, stringa FROM schema;";

namespace {

constexpr const char* kBusy = "libreria in uso da un altro programma";
constexpr const char* kReplaced = "il file della libreria è stato sostituito";
constexpr const char* kChanged = "il record è stato modificato da un altro programma";

// "<cause>: <what it means for the player> (<file>)".
std::string told(const std::string& cause, const std::string& consequence, const DataControl& data) {
  return cause + ": " + consequence + " (" + data.database_name() + ")";
}

// The cause of the control's last failure in the player's words: the library's own for what
// lies with its file, and for a system call that failed the words of a failed save or open of a
// puzzle file (error_reason), whatever the call of the control was. "" for a failure of no cause
// of its own (a constraint, a record no longer there).
std::string cause_words(const DataControl& data) {
  switch (data.error()) {
    case DataError::Busy: return kBusy;
    case DataError::FileReplaced: return kReplaced;
    case DataError::RecordChanged: return kChanged;
    case DataError::Missing: return "libreria non trovata";
    case DataError::BadSource: return "il file non è una libreria di schemi";
    default: break;
  }
  if (data.system_error() != 0) return error_reason(data.system_error());
  switch (data.error()) {
    case DataError::ReadOnly: return "libreria protetta da scrittura";
    case DataError::Damaged: return "libreria danneggiata";
    case DataError::DiskError: return error_reason(EIO);
    case DataError::DiskFull: return error_reason(ENOSPC);
    case DataError::CannotOpen: return "impossibile aprire la libreria";
    default: return "";
  }
}

// The message of a failure, by its cause; a failure of no cause of its own is `otherwise`, with
// the control's account of it after the file.
std::string failure_text(const DataControl& data, const std::string& cause,
                         const std::string& consequence, const char* otherwise) {
  if (!cause.empty()) return told(cause, consequence, data);
  return std::string(otherwise) + ": " + consequence + " (" + data.database_name() + ": " +
         data.error_text() + ")";
}

// The consequence of a read or a save, where a lock only asks for another try.
std::string or_retry(const DataControl& data, const char* consequence) {
  return data.error() == DataError::Busy ? "riprovare" : consequence;
}

// A creation that a system call failed is told by that call's error in error_reason's words,
// a missing folder included (not a missing library).
std::string create_error(const DataControl& data) {
  const int err = data.system_error();
  return failure_text(data, err != 0 ? error_reason(err) : cause_words(data),
                      "impossibile creare la libreria", "errore nella scrittura della libreria");
}

}  // namespace

std::string library_read_error(const DataControl& data) {
  return failure_text(data, cause_words(data), or_retry(data, "impossibile leggere gli schemi"),
                      "errore nella lettura della libreria");
}

std::string library_write_error(const DataControl& data) {
  return failure_text(data, cause_words(data), or_retry(data, "la modifica non è stata registrata"),
                      "errore nella scrittura della libreria");
}

std::string library_replaced_text(const DataControl& data, const std::string& consequence,
                                  DataError cause) {
  return told(cause == DataError::RecordChanged ? kChanged : kReplaced, consequence, data);
}

std::string rating_store_error(const DataControl& data) {
  return failure_text(data, cause_words(data), "la valutazione non è stata registrata",
                      "errore nella scrittura della libreria");
}

void Main::build_library_controls() {
  // Hidden boxes that carry the fields of the current record.
  const struct {
    TextBox* box;
    const char* name;
  } hidden[] = {{&testolivello, "testolivello"}, {&txtnumeri, "txtnumeri"},
                {&txtkenvari, "txtkenvari"},     {&temporis, "temporis"},
                {&txttotale, "txttotale"},       {&txtdettaglio, "txtdettaglio"}};
  for (const auto& h : hidden) {
    h.box->attach(form, h.name);
    h.box->move(0, 0, 80, 22);
    h.box->set_locked(true);
    h.box->set_visible(false);
  }

  Data1.set_record_source("schemi");
  Data1.bind(txtprogressivo, "progressivo");
  Data1.bind(testolivello, "livello");
  Data1.bind(txtnumeri, "singoli");
  Data1.bind(txtkenvari, "kenvari");
  Data1.bind(tempo, "tempo");
  Data1.bind(temporis, "tempo");
  Data1.bind(txttotale, "difficolta");
  Data1.bind(txtdettaglio, "dettaglio");
  Data1.bind(txtstringa, "stringa");
  // A record holds its puzzle in its layout and its grid: a record save (the batch generator, the
  // reduction pass) writes only into a record that still holds the ones read. The grid names the
  // record, no program of ours writes it; the layout is filled by the batch generator, maybe of
  // another copy of the program at work on the same library.
  Data1.set_identity_fields({"stringa"}, {"kenvari"});
  Data1.on_write_error = [this](const std::string&) {
    rt.MsgBox(library_write_error(Data1), MsgButtons::Ok);
  };
}

// A library file of no bytes holds nothing (a creation that stopped short may have left it): it
// is made anew as a missing one is; beside a library, what a creation stopped short after its
// library was in place left there goes. A library that another program made first, while this one
// was making it too, is read as any library is. A look at the file that fails is told by its own
// cause. A library made in a file of no bytes and stopped short (a crash, a disk that failed the
// end of its transaction) leaves its journal: the first read plays it back and the file holds no
// bytes again, so it is made anew then.
bool Main::library_ready() {
  Data1.set_database_name(database);
  for (bool first = true;; first = false) {
    struct stat st {};
    const int err = stat_name(database, st);
    if (err != 0 && err != ENOENT) {
      rt.MsgBox(told(error_reason(err), "impossibile leggere gli schemi", Data1), MsgButtons::Ok);
      return false;
    }
    if (err == ENOENT || (S_ISREG(st.st_mode) && st.st_size == 0)) {
      if (Data1.create_database(kLibraryScript)) {
        rt.MsgBox("la libreria è vuota: creato il nuovo file " + database, MsgButtons::Ok);
        return false;
      }
      if (Data1.error() != DataError::FileExists) {
        rt.MsgBox(create_error(Data1), MsgButtons::Ok);
        return false;
      }
    } else {
      Data1.remove_leftovers();
    }
    if (Data1.has_fields("schema", library_fields()) && Data1.has_fields("schemi", library_fields()))
      return true;
    if (first && Data1.error() == DataError::BadSource && stat_name(database, st) == 0 &&
        S_ISREG(st.st_mode) && st.st_size == 0)
      continue;
    rt.MsgBox(library_read_error(Data1), MsgButtons::Ok);
    return false;
  }
}

bool Main::query_library(std::string sql, std::vector<SqlValue> params) {
  Data1.set_record_source(std::move(sql), std::move(params));
  if (Data1.Refresh()) return true;
  rt.MsgBox(library_read_error(Data1), MsgButtons::Ok);
  return false;
}

void Main::apri_libreria() {
  liv1 = liv2 = liv3 = liv4 = liv5 = liv6 = liv7 = liv8 = liv9 = liv10 = liv11 = liv12 = liv13 =
      liv14 = 0;
  if (!library_ready()) return;
  frmlivello.Show();
}

// Loads the puzzle selected in the level chooser as a pure killer puzzle: every cage with its
// full sum, no digit placed. The record is checked before the board is touched: a record that
// cannot be reached, that the library file no longer holds as the chooser listed it, or that holds
// no layout is refused with a message and the board stays as it was, as it does when the player
// keeps the game in progress; the chooser then stays open.
void Main::libreria() {
  if (!frmlivello.move_to_selected()) return;
  const std::string N = std::to_string(frmlivello.selected());
  const std::string L = frmlivello.livelloscelto.text();
  if (txtkenvari.text().find_first_not_of(' ') == std::string::npos) {
    rt.MsgBox("lo schema " + N + " non contiene gruppi e non può essere caricato", MsgButtons::Ok);
    return;
  }
  // A layout the loader would refuse is refused here, before the game in progress is reset.
  if (const std::string why = layout_refusal(txtkenvari.text()); !why.empty()) {
    rt.MsgBox("lo schema " + N + " non può essere caricato: schema non valido: " + why, MsgButtons::Ok);
    return;
  }
  const int record = static_cast<int>(std::clamp(val(txtprogressivo.text()), 0.0, 2147483647.0));
  const int position = frmlivello.selected() - 1;
  const std::string layout = txtkenvari.text();
  if (!may_discard_game()) return;

  frmlivello.Unload();
  // The new board starts with the digit boxes shown, as after the new command.
  if (mnupencil.checked()) mnupencil_Click();
  nuovo_schema();
  clear_cage_window();
  filelibreria = true;
  library_record = record;
  library_read = {Data1.file_serial(), {{"kenvari", layout}, {"stringa", Data1.field("stringa")}}};
  // The reset blanked the time box; the record shows again in every bound box.
  Data1.set_absolute_position(position);
  stringa = layout;
  txtprogressivo.set_visible(true);

  carica_gruppi_da_stringa();
  controlla_contiguita(database + ", livello " + L + ", schema " + N);
  inizializza_candidati();
  for (int k = 0; k <= gruppo; ++k) {
    origine = mode::kSomme1;
    calcola_somme_gruppo(k);
  }
  for (int i = 0; i < kCells; ++i) library_start[i] = Text2[i].text();
  library_start_cages = cage_line();

  filetxt.set_text(" Livello " + L + ", schema " + N);
  if (L == "14" || !txtdettaglio.text().empty()) {
    testototale.set_text(" tot. " + txttotale.text());
    txtlivello.set_text("");
    txtlivello1.set_text(txtdettaglio.text());
  }
  if (mnupencil.checked()) mnupencil_Click();
  warn_impossible_sums();
}

bool Main::at_library_start() const {
  for (int i = 0; i < kCells; ++i)
    if (!Text1[i].text().empty() || Text2[i].text() != library_start[i]) return false;
  return cage_line() == library_start_cages;
}

bool Main::store_library_record(int progressivo, const RecordRead& read,
                                const std::vector<std::pair<std::string, std::string>>& fields) {
  if (progressivo <= 0) return false;
  Data1.set_database_name(database);
  if (Data1.update_record("schema", "progressivo", std::int64_t{progressivo}, fields, read))
    return true;
  rt.MsgBox(rating_store_error(Data1), MsgButtons::Ok);
  return false;
}

}  // namespace ks
