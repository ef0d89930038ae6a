// The puzzle library on a temporary file: the level chooser's queries, counts and moves, loading
// a record onto the board, the reduction pass, a missing, damaged, locked or replaced file, a
// read-only file and a disk that fails or is full, and the rating's record kept apart from the
// chooser's.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

#include "library/level_chooser.h"
#include "library/library.h"
#include "library_fixture.h"
#include "platform/disk_calls.h"
#include "solving/rating_ladder.h"
#include "test_support.h"

namespace ks {
namespace {

namespace fs = std::filesystem;
using test::puzzles;

// Eight records: three of level 3 (ids 1..3, times 12, 100, 5.5), one of level 5, one of level
// 14 without detail, one of level 7 without a layout, one the batch generator has not processed
// (no level, no layout), and one of level 2 whose only cage is split in two.
std::string library_rows() {
  const auto& p = puzzles();
  std::ostringstream sql;
  const auto row = [&sql](int id, const char* level, const char* time, const char* total,
                          const char* detail, const std::string& layout, const char* single) {
    sql << "INSERT INTO schema VALUES (" << id << ", " << level << ", " << single << ", "
        << (layout.empty() ? "NULL" : "'" + layout + "'") << ", " << time << ", " << total << ", "
        << detail << ", '" << std::string(81, '.') << "');";
  };
  row(1, "3", "12", "40", "'liv1=3 liv3=2'", p[0].layout, "5");
  row(2, "3", "100", "90", "'dettaglio due'", p[1].layout, "6");
  row(3, "3", "5.5", "20", "NULL", p[2].layout, "7");
  row(4, "5", "3", "55", "'cinque'", p[3].layout, "8");
  row(5, "14", "1", "77", "NULL", p[4].layout, "9");
  row(6, "7", "2", "NULL", "NULL", "", "10");
  row(7, "NULL", "NULL", "NULL", "NULL", "", "NULL");
  row(8, "2", "4", "12", "'spezzato'", "10,0002;", "11");
  return sql.str();
}

// What a failing disk says to each system call on files: an error number, or 0 to let it run.
using Fault = std::function<int(DiskCall)>;

// The calls of one kind numbered from..to-1 (counted from 0) fail with err.
Fault failing(DiskCall kind, int err, int from = 0, int to = std::numeric_limits<int>::max()) {
  return [=, n = 0](DiskCall call) mutable {
    if (call != kind) return 0;
    const int k = n++;
    return k >= from && k < to ? err : 0;
  };
}

// The calls of one kind, in turn, fail with the errors given (0 lets one run); the later ones run.
Fault in_turn(DiskCall kind, std::vector<int> errors) {
  return [kind, errors = std::move(errors), n = size_t{0}](DiskCall call) mutable {
    if (call != kind) return 0;
    const size_t k = n++;
    return k < errors.size() ? errors[k] : 0;
  };
}
Fault opens_failing(std::vector<int> errors) { return in_turn(DiskCall::Open, std::move(errors)); }

// Both disks at once: a call fails as the first fails it, else as the second does.
Fault both(Fault a, Fault b) {
  return [a = std::move(a), b = std::move(b)](DiskCall call) mutable {
    const int e = a(call);
    return e != 0 ? e : b(call);
  };
}

// Every call is interrupted once, and runs when called again.
Fault interrupting() {
  return [odd = false](DiskCall) mutable {
    odd = !odd;
    return odd ? EINTR : 0;
  };
}

// The disk of every system call on files, the data control's and SQLite's, while it lives.
class PlayedDisk {
 public:
  explicit PlayedDisk(Fault fault) {
    if (!fault) return;
    fault_ = std::move(fault);
    disk_fault = [](DiskCall call) { return fault_(call); };
  }
  ~PlayedDisk() {
    disk_fault = nullptr;
    fault_ = nullptr;
  }
  PlayedDisk(const PlayedDisk&) = delete;
  PlayedDisk& operator=(const PlayedDisk&) = delete;

 private:
  static inline Fault fault_;
};

// Copies the library `other` over `file` in its place, as cp does (the file keeps its number),
// and removes `other`.
void copy_in_place(const std::string& other, const std::string& file) {
  const std::string bytes = test::file_bytes(other);
  fs::remove(other);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Another copy of the program makes the library `file` and is killed at its system call number
// `at`, counted from the one that makes its new file (1), or at its first rename, before its
// library is in place. Its disk refuses every lock of a file or folder with `lock_error` (0: none).
void killed_creation(const std::string& file, int at, int lock_error = 0) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    static int calls = 0, kill_at = 0, refused = 0;
    kill_at = at;
    refused = lock_error;
    disk_fault = [](DiskCall call) {
      if (call == DiskCall::Create || calls > 0) ++calls;
      if (calls == kill_at || call == DiskCall::Rename) ::_exit(0);
      return call == DiskCall::Lock ? refused : 0;
    };
    DataControl d;
    d.set_database_name(file);
    d.create_database(kLibraryScript);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// Runs `run` in a child process as the user `uid` of the groups `groups` (the first its own) and
// gives back what it returned. Needs root.
std::string as_user(unsigned uid, const std::vector<gid_t>& groups, const std::function<std::string()>& run) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    std::string told = "no user";
    if (::setgroups(groups.size(), groups.data()) == 0 && ::setgid(groups[0]) == 0 && ::setuid(uid) == 0)
      told = run();
    (void)!::write(out[1], told.data(), told.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string told;
  char buf[512];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) told.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  return told;
}

// An ACL in the system's form: the owner may read and write, so may the user `uid`, nobody else.
std::string acl_for_user(std::uint32_t uid) {
  std::string acl;
  const auto put = [&acl](std::uint32_t v, int bytes) {
    for (int b = 0; b < bytes; ++b) acl += static_cast<char>((v >> (8 * b)) & 0xFF);
  };
  put(2, 4);  // version
  const std::uint32_t none = 0xFFFFFFFF;
  for (const auto& [tag, perm, id] : std::vector<std::tuple<int, int, std::uint32_t>>{
           {0x01, 6, none}, {0x02, 6, uid}, {0x04, 0, none}, {0x10, 6, none}, {0x20, 0, none}}) {
    put(static_cast<std::uint32_t>(tag), 2);
    put(static_cast<std::uint32_t>(perm), 2);
    put(id, 4);
  }
  return acl;
}

class LibraryTest : public test::LibraryFileTest {
 protected:
  LibraryTest() : LibraryFileTest("ks_lib_") {}

  void make_library(const std::string& rows) { ASSERT_EQ(test::make_library_file(file, rows), ""); }
  std::string file_bytes() const { return test::file_bytes(file); }
  // Opens the chooser from the toolbar and picks a level.
  void choose(int level) {
    m.Toolbar2_ButtonClick("libreria");
    ASSERT_TRUE(c.form.visible());
    c.Option1[level].set_value(true);
    c.Option1_Click(level);
  }
  // The solve button on the puzzle on the board, which it solves.
  void solve() {
    m.Toolbar2_ButtonClick("risolvi");
    ASSERT_TRUE(m.finito);
  }
  // Another program runs its SQL on the library.
  void other_program(const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // What the player is told when another program holds the library locked, with what it means.
  std::string in_use(const std::string& consequence) const {
    return "libreria in uso da un altro programma: " + consequence + " (" + file + ")";
  }

  // The files of the library's folder whose names start with the library's: the library, its
  // journal, and anything made beside it.
  std::set<std::string> folder_files() const {
    const std::string name = fs::path(file).filename().string();
    std::set<std::string> found;
    for (const auto& e : fs::directory_iterator(fs::path(file).parent_path()))
      if (e.path().filename().string().starts_with(name)) found.insert(e.path().filename().string());
    return found;
  }

  Frmlivello& c = m.frmlivello;
  std::vector<std::string>& messages = s.rt.messages;
};

// Start-up opens the library of the program's folder on "schemi": the boxes show its first
// record, whose level the export writes. Without a library it says nothing.
TEST_F(LibraryTest, StartUpOpensTheLibraryOfTheProgramFolder) {
  test::Started fresh;
  EXPECT_EQ(fresh.m->Data1.database_name(), "./schemikenvari.db");
  EXPECT_EQ(fresh.m->Data1.record_source(), "schemi");
  EXPECT_TRUE(fresh.rt.messages.empty());

  const fs::path folder = test::temp_path("ks_lib_folder_");
  fs::create_directories(folder);
  ASSERT_EQ(test::make_library_file((folder / "schemikenvari.db").string(), library_rows()), "");
  test::Started second(folder.string());
  Main* started = second.m.get();
  EXPECT_TRUE(second.rt.messages.empty());
  EXPECT_EQ(started->Data1.absolute_position(), 0);
  EXPECT_EQ(started->testolivello.text(), "3");
  EXPECT_EQ(started->txtkenvari.text(), puzzles()[0].layout);
  EXPECT_EQ(started->tempo.text(), "");
  EXPECT_EQ(started->temporis.text(), "12");
  test::load_layout(*started, puzzles()[1].layout);
  second.rt.save_answers.push_back((folder / "flash").string());
  started->Command2.on_click();
  EXPECT_EQ(test::file_bytes((folder / "flash.txt").string()), " 3 " + puzzles()[1].layout + "\r\n");
  started->Data1.set_database_name("");
  fs::remove_all(folder);
}

TEST_F(LibraryTest, ChooserOpensWithNothingToLoad) {
  make_library(library_rows());
  m.liv3 = 4;
  m.livello = 6;
  m.Toolbar2_ButtonClick("libreria");
  EXPECT_TRUE(c.form.visible());
  EXPECT_EQ(c.form.caption(), "Selezione Livello");
  EXPECT_EQ(m.liv3, 0);
  EXPECT_EQ(m.livello, 6);
  EXPECT_TRUE(c.Option1[15].value());
  EXPECT_EQ(c.livelloscelto.text(), "Text1");
  EXPECT_TRUE(c.Command1.visible());
  EXPECT_FALSE(c.Command1.enabled());
  EXPECT_EQ(c.Option1[12].caption(), "Livello 12 - EXTREME - Altri Gruppi su righe-colonne multiple ");
  // Before a level: no move, nothing to load.
  c.Command4_Click();
  c.Command3_Click();
  m.libreria();
  EXPECT_EQ(messages, (std::vector<std::string>{"nessun record", "nessuno schema selezionato"}));
  EXPECT_EQ(c.numeroselezionato.text(), "");
  EXPECT_EQ(m.filetxt.text(), "");
}

TEST_F(LibraryTest, LevelQueryCountsAndOrdersBySlowestRatingFirst) {
  make_library(library_rows());
  choose(3);
  EXPECT_EQ(m.Data1.record_source(),
            "SELECT schemi.* FROM [schemi] WHERE (((schemi.livello)=?))ORDER BY schemi.tempo DESC");
  ASSERT_EQ(m.Data1.record_source_params().size(), 1u);
  EXPECT_EQ(m.Data1.record_source_params()[0], SqlValue(std::int64_t{3}));
  EXPECT_EQ(c.numerototale.text(), "3");
  EXPECT_EQ(c.livelloscelto.text(), "3");
  EXPECT_TRUE(c.Command1.enabled());

  struct Shown {
    const char* number;
    const char* id;
    const char* time;
    const char* total;
    const char* detail;
  };
  const Shown expected[] = {{"1", "2", "100", "90", "dettaglio due"},
                            {"2", "1", "12", "40", "liv1=3 liv3=2"},
                            {"3", "3", "5,5", "20", ""}};
  c.Command5_Click();
  for (const Shown& e : expected) {
    SCOPED_TRACE(e.number);
    EXPECT_EQ(c.numeroselezionato.text(), e.number);
    EXPECT_EQ(c.progtxt.text(), e.id);
    EXPECT_EQ(c.temptxt.text(), e.time);
    EXPECT_EQ(c.difftxt.text(), e.total);
    EXPECT_EQ(c.dettagliotxt.text(), e.detail);
    EXPECT_EQ(m.txtprogressivo.text(), e.id);
    c.Command3_Click();
  }
  EXPECT_EQ(c.numeroselezionato.text(), "3");  // next at the last does nothing
  c.Command5_Click();
  c.Command2_Click();
  EXPECT_EQ(c.numeroselezionato.text(), "1");  // previous at the first does nothing
  c.Command4_Click();
  EXPECT_EQ(c.numeroselezionato.text(), "3");
  EXPECT_EQ(c.progtxt.text(), "3");
  EXPECT_TRUE(messages.empty());
}

TEST_F(LibraryTest, TypedNumbersOutsideTheLevelAreRefused) {
  make_library(library_rows());
  choose(3);
  c.numeroselezionato.set_text("2");
  EXPECT_EQ(c.progtxt.text(), "1");
  EXPECT_TRUE(c.Command1.enabled());
  for (const char* typed : {"4", "0", "x", "-1", "2.5", "99999999999"}) {
    SCOPED_TRACE(typed);
    messages.clear();
    c.numeroselezionato.set_text(typed);
    EXPECT_EQ(messages, std::vector<std::string>{"numero non valido: scegliere uno schema da 1 a 3"});
    EXPECT_FALSE(c.Command1.enabled());
    EXPECT_EQ(c.progtxt.text(), "1");  // the display keeps the last record reached
    c.numeroselezionato.set_text("2");
  }
  messages.clear();
  c.numeroselezionato.set_text("");  // being typed: no message, nothing to load
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(c.Command1.enabled());
  m.libreria();
  EXPECT_EQ(messages, std::vector<std::string>{"nessuno schema selezionato"});
  EXPECT_EQ(m.filetxt.text(), "");
  c.numeroselezionato.set_text(" 3 ");
  EXPECT_EQ(c.progtxt.text(), "3");
  EXPECT_TRUE(c.Command1.enabled());
}

TEST_F(LibraryTest, LevelWithOnePuzzleAlwaysStartsAtOneAndOthersDrawEveryNumber) {
  make_library(library_rows());
  std::set<std::string> starts;
  for (int i = 0; i < 30; ++i) {
    choose(5);
    EXPECT_EQ(c.numeroselezionato.text(), "1");
    EXPECT_EQ(c.progtxt.text(), "4");
    choose(3);
    starts.insert(c.numeroselezionato.text());
    // The display always belongs to the number shown, also when it repeats the last one.
    EXPECT_EQ(c.progtxt.text(), m.txtprogressivo.text());
    EXPECT_EQ(m.Data1.absolute_position() + 1, std::stoi(c.numeroselezionato.text()));
  }
  EXPECT_EQ(starts, (std::set<std::string>{"1", "2", "3"}));
}

TEST_F(LibraryTest, EmptyLevelLeavesEverythingAsItWas) {
  make_library(library_rows());
  choose(3);
  c.numeroselezionato.set_text("2");
  messages.clear();
  c.Option1[9].set_value(true);
  c.Option1[15].set_value(false);
  c.Option1_Click(9);
  EXPECT_EQ(messages, std::vector<std::string>{"nessun record"});
  EXPECT_EQ(c.numerototale.text(), "3");
  EXPECT_EQ(c.numeroselezionato.text(), "2");
  EXPECT_EQ(c.livelloscelto.text(), "3");
  EXPECT_TRUE(c.Option1[3].value());
  EXPECT_FALSE(c.Option1[9].value());
  EXPECT_FALSE(c.Command1.visible());
  EXPECT_EQ(m.Data1.record_source_params()[0], SqlValue(std::int64_t{3}));
  EXPECT_EQ(m.Data1.absolute_position(), 1);
  EXPECT_EQ(m.txtprogressivo.text(), "1");
  m.libreria();
  EXPECT_EQ(m.filetxt.text(), " Livello 3, schema 2");
  // A level with puzzles shows the load button again.
  choose(9);
  EXPECT_FALSE(c.Command1.visible());
  c.Option1_Click(3);
  EXPECT_TRUE(c.Command1.visible());
  EXPECT_TRUE(c.Command1.enabled());
}

TEST_F(LibraryTest, LoadingPutsThePureKillerPuzzleOnTheBoard) {
  make_library(library_rows());
  m.mnupencil_Click();  // pencil marks shown before the load
  choose(3);
  c.numeroselezionato.set_text("2");
  c.Command1_Click();

  test::Started ref;
  test::load_layout(*ref.m, puzzles()[0].layout);
  for (int k = 0; k <= ref.m->gruppo; ++k) {
    ref.m->origine = "somme1";
    ref.m->calcola_somme_gruppo(k);
  }
  EXPECT_FALSE(c.form.visible());
  EXPECT_EQ(m.filetxt.text(), " Livello 3, schema 2");
  EXPECT_TRUE(m.filelibreria);
  EXPECT_EQ(m.library_record, 1);
  EXPECT_TRUE(m.txtprogressivo.visible());
  EXPECT_EQ(m.txtprogressivo.text(), "1");
  EXPECT_EQ(m.tempo.text(), "12");
  EXPECT_EQ(m.temporis.text(), "12");
  EXPECT_EQ(m.gruppi, ref.m->gruppi);
  EXPECT_EQ(m.gruppo, ref.m->gruppo);
  EXPECT_EQ(static_cast<size_t>(m.gruppi + 1), test::cages_of(puzzles()[0].layout).size());
  for (int g = 0; g <= m.gruppi; ++g) {
    EXPECT_TRUE(m.sommagruppo[g].same(ref.m->sommagruppo[g])) << g;
    EXPECT_TRUE(m.numerosomme[g].same(ref.m->numerosomme[g])) << g;
    EXPECT_GT(m.numerosomme[g].num(), 0) << g;
  }
  for (int i = 0; i < kCells; ++i) {
    EXPECT_EQ(m.Text1[i].text(), "") << i;
    EXPECT_EQ(m.Text2[i].text(), ref.m->Text2[i].text()) << i;
    EXPECT_TRUE(m.Text1[i].visible()) << i;
    EXPECT_FALSE(m.Text2[i].visible()) << i;
  }
  EXPECT_FALSE(m.mnupencil.checked());
  EXPECT_FALSE(m.problema);
  EXPECT_EQ(m.txtlivello.text(), "");
  EXPECT_EQ(m.txtlivello1.text(), "liv1=3 liv3=2");
  EXPECT_EQ(m.testototale.text(), " tot. 40");
  EXPECT_TRUE(messages.empty());
}

TEST_F(LibraryTest, RatingTextsFollowTheLevelAndTheDetail) {
  make_library(library_rows());
  struct Case {
    int level;
    const char* number;
    const char* total;  // testototale after the load
    const char* detail;  // txtlivello1 after the load
  };
  const Case cases[] = {
      {5, "1", " tot. 55", "cinque"},
      {3, "3", "", ""},  // no detail: nothing of the last puzzle's rating stays
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.level);
    choose(k.level);
    c.numeroselezionato.set_text(k.number);
    c.Command1_Click();
    EXPECT_EQ(m.filetxt.text(), std::string(" Livello ") + std::to_string(k.level) + ", schema " + k.number);
    EXPECT_EQ(m.testototale.text(), k.total);
    EXPECT_EQ(m.txtlivello1.text(), k.detail);
  }
}

TEST_F(LibraryTest, RecordWithoutOrWithADamagedLayoutIsNotLoaded) {
  // Record 9 holds a layout the loader refuses: cell 02 in two cages.
  make_library(library_rows() + "INSERT INTO schema VALUES (9, 10, 12, '15,0102;10,0203;', 4, 12, NULL, '" +
               std::string(81, '.') + "');");
  choose(5);
  c.Command1_Click();
  ASSERT_EQ(m.filetxt.text(), " Livello 5, schema 1");
  const std::string before = m.Text2[0].text();
  choose(7);
  c.Command1_Click();
  EXPECT_EQ(messages, std::vector<std::string>{"lo schema 1 non contiene gruppi e non può essere caricato"});
  EXPECT_TRUE(c.form.visible());
  EXPECT_EQ(m.filetxt.text(), " Livello 5, schema 1");
  EXPECT_EQ(m.Text2[0].text(), before);
  EXPECT_EQ(m.library_record, 4);

  // A layout the loader refuses leaves the game on the board as it was.
  const std::string digit(1, puzzles()[3].solution[0]);
  m.Text1[0].type(digit);
  messages.clear();
  choose(10);
  c.Command1_Click();
  EXPECT_EQ(messages, std::vector<std::string>{"lo schema 1 non può essere caricato: schema non valido: la cella 02 "
                                               "è sia nel 1° gruppo sia nel 2° gruppo"});
  EXPECT_EQ(m.filetxt.text(), " Livello 5, schema 1");
  EXPECT_EQ(m.Text1[0].text(), digit);
  EXPECT_EQ(test::cages_agree(m, puzzles()[3].layout), "");
  EXPECT_EQ(m.library_record, 4);
}

// A stored layout whose cage is split loads with the warning, which names the cage and the record.
TEST_F(LibraryTest, ASplitCageIsNamedWithItsRecord) {
  make_library(library_rows());
  choose(2);
  c.Command1_Click();
  EXPECT_EQ(messages, std::vector<std::string>{" problema contiguita : r1c1 r1c3 (" + file + ", livello 2, schema 1)"});
  EXPECT_EQ(m.filetxt.text(), " Livello 2, schema 1");
  EXPECT_TRUE(m.problema);
}

TEST_F(LibraryTest, RatingIsStoredIntoTheLoadedRecordOnly) {
  make_library(library_rows());
  choose(5);
  c.Command1_Click();
  ASSERT_EQ(m.library_record, 4);
  // Browsing afterwards moves the data control to other records.
  choose(3);
  c.Command4_Click();
  ASSERT_EQ(m.txtprogressivo.text(), "3");
  ASSERT_TRUE(m.store_library_record(m.library_record, m.library_read,
                                     {{"livello", "6"},
                                      {"tempo", "7,25"},
                                      {"difficolta", "61"},
                                      {"dettaglio", "nuovo dettaglio"}}));
  EXPECT_EQ(stored(4, "livello"), "6");
  EXPECT_EQ(stored(4, "tempo"), "7,25");
  EXPECT_EQ(stored(4, "dettaglio"), "nuovo dettaglio");
  EXPECT_EQ(stored(3, "livello"), "3");
  EXPECT_EQ(stored(3, "tempo"), "5,5");
  EXPECT_EQ(m.temporis.text(), "5,5");
  EXPECT_TRUE(messages.empty());
}

// A library that another program holds locked is told as such, never as damaged, and the same
// command works once the lock is gone: nothing of the failure stays behind.
TEST_F(LibraryTest, ALibraryInUseIsToldSoAndTheSameCommandWorksOnceTheLockGoes) {
  make_library(library_rows());
  struct Case {
    const char* what;
    std::function<void()> prepare;  // before the lock
    std::function<void()> command;  // under the lock, then again once it is released
    std::function<bool()> worked;
    std::vector<std::string> told_then;  // what the command says once it works
  };
  const std::vector<Case> cases = {
      {"the libreria command", [this] { c.Unload(); },
       [this] { m.Toolbar2_ButtonClick("libreria"); }, [this] { return c.form.visible(); }, {}},
      {"choosing a level", [this] { m.Toolbar2_ButtonClick("libreria"); },
       [this] {
         c.Option1[3].set_value(true);
         c.Option1_Click(3);
       },
       [this] { return c.Option1[3].value() && c.numerototale.text() == "3" && c.Command1.enabled(); },
       {}},
      {"the reduction pass", [] {}, [this] { m.Command1_Click(); },
       [this] { return m.Data1.eof() && m.txtprogressivo.text() == "8"; }, {" problema contiguita "}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.prepare();
    const std::string before = file_bytes();
    test::HeldLock lock(file);
    messages.clear();
    k.command();
    EXPECT_EQ(messages, std::vector<std::string>{in_use("riprovare")});
    EXPECT_FALSE(k.worked());
    EXPECT_EQ(file_bytes(), before);
    lock.release();
    messages.clear();
    k.command();
    EXPECT_EQ(messages, k.told_then);
    EXPECT_TRUE(k.worked());
  }
}

// The level chosen again under the lock leaves no failed listing behind: once the lock goes, the
// next move reads the level again.
TEST_F(LibraryTest, AfterTheLevelMetALockTheMovesReadItAgain) {
  make_library(library_rows());
  choose(3);
  c.numeroselezionato.set_text("1");
  {
    test::HeldLock lock(file);
    c.Option1_Click(3);
  }
  EXPECT_EQ(messages, std::vector<std::string>{in_use("riprovare")});
  messages.clear();
  c.Command3_Click();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(c.numeroselezionato.text(), "2");
  EXPECT_EQ(c.progtxt.text(), "1");
  c.Command1_Click();
  EXPECT_EQ(m.filetxt.text(), " Livello 3, schema 2");
}

// The batch generator logs a save that meets the lock in the same words as the commands' message,
// shows no message box and leaves the record as it was; the next run fills it.
TEST_F(LibraryTest, TheBatchGeneratorLogsASaveThatMeetsALockAndTheNextRunFillsTheRecord) {
  const auto classic = test::data_lines("classic.txt");
  ASSERT_EQ(test::make_grid_library(file, {classic[0][1], classic[1][1]}), "");
  m.Frame1.on_dbl_click();
  std::optional<test::HeldLock> lock;
  s.rt.on_yield = [this, &lock] {
    if (!lock && m.generation_running) lock.emplace(file);
  };
  m.Toolbar2.on_button_click("continuo");
  ASSERT_TRUE(lock);
  const std::vector<std::string> log = test::lines_of(m.frmgeneratore.Text1.text());
  EXPECT_NE(std::find(log.begin(), log.end(), " " + in_use("riprovare")), log.end())
      << m.frmgeneratore.Text1.text();
  EXPECT_TRUE(messages.empty());
  lock.reset();
  EXPECT_EQ(stored(1, "kenvari"), "");

  s.rt.on_yield = nullptr;
  m.Toolbar2.on_button_click("continuo");
  EXPECT_NE(stored(1, "kenvari"), "");
  EXPECT_NE(stored(2, "kenvari"), "");
  EXPECT_TRUE(messages.empty());
}

// A batch record is saved only into the file it was read from, while its record still holds the
// grid read: another library copied over the library in place (written as often, which SQLite
// alone would take for the file it read), one put under its name after another program used the
// library in WAL mode, and the library cut to 0 bytes, between two records, end the run with the
// cause in the log, and the library under the name keeps what it holds. The program's connection
// goes back to the rollback journal as it opens a library that another program left in WAL mode,
// so that no WAL of one library is left beside another. A record that another copy of the program
// fills meanwhile keeps that copy's layout, and the run goes on with the next record.
TEST_F(LibraryTest, ABatchRecordIsSavedOnlyIntoTheRecordItWasReadFrom) {
  const auto classic = test::data_lines("classic.txt");
  const std::string other = file + ".altra";
  const std::string replaced = "il file della libreria è stato sostituito";
  const std::string changed_record = "il record è stato modificato da un altro programma";
  const auto header_journal = [this] { return test::file_bytes(file).substr(18, 2); };
  struct Case {
    const char* what;
    bool wal;  // another program used the library in WAL mode
    std::function<void()> change;
    std::string cause;
    bool goes_on = false;  // the run goes on with the third record
  };
  const std::vector<Case> cases = {
      {"another library copied over it, written as often as this one", false,
       [&] {
         sqlite3* db = nullptr;
         sqlite3_open(other.c_str(), &db);
         EXPECT_EQ(sqlite3_exec(db, "UPDATE schema SET singoli = 0", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(db);
         copy_in_place(other, file);
       },
       replaced},
      {"another library put under its name after another program used it in WAL mode", true,
       [&] { fs::rename(other, file); }, replaced},
      {"the library cut to 0 bytes", false, [&] { fs::resize_file(file, 0); },
       "il file non è una libreria di schemi"},
      {"another copy of the program at work on the library fills the second record", false,
       [&] { other_program("UPDATE schema SET livello = 4, kenvari = 'altra copia' WHERE progressivo = 2"); },
       changed_record, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove(file);
    fs::remove(other);
    ASSERT_EQ(test::make_grid_library(file, {classic[0][1], classic[1][1], classic[4][1]}), "");
    ASSERT_EQ(test::make_grid_library(other, {classic[2][1], classic[3][1]}), "");
    if (k.wal) other_program("PRAGMA journal_mode=WAL");
    m.Data1.set_database_name("");
    m.Data1.set_database_name(file);
    m.frmgeneratore.Text1.set_text("");
    std::string journal, changed;
    s.rt.on_yield = [&] {
      if (!changed.empty() || m.frmgeneratore.Text1.text().find(" numeri 1") == std::string::npos) return;
      journal = header_journal();
      k.change();
      changed = test::file_bytes(file) + ".";
    };
    messages.clear();
    m.Toolbar2.on_button_click("continuo");
    s.rt.on_yield = nullptr;
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(journal, "\1\1");
    const std::vector<std::string> log = test::lines_of(m.frmgeneratore.Text1.text());
    const std::string refused = " " + k.cause + ": la modifica non è stata registrata (" + file + ")";
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(fs::exists(file + "-wal"));
    if (k.goes_on) {
      const auto at = std::find(log.begin(), log.end(), refused);
      ASSERT_NE(at, log.end()) << m.frmgeneratore.Text1.text();
      EXPECT_EQ(std::find(at, log.end(), " schema 2"), log.end());
      EXPECT_EQ(log.front().rfind(" tempo, secondi ", 0), 0u) << log.front();
      EXPECT_EQ(stored(2, "kenvari"), "altra copia");
      EXPECT_EQ(stored(2, "livello"), "4");
      EXPECT_EQ(stored(2, "singoli"), "");
      EXPECT_NE(stored(3, "kenvari"), "");
      EXPECT_EQ(stored(3, "singoli"), "3");
      continue;
    }
    EXPECT_EQ(log.front(), refused);
    EXPECT_TRUE(test::file_bytes(file) + "." == changed);
    if (k.cause == replaced) {
      EXPECT_EQ(stored(2, "kenvari"), "");
      EXPECT_EQ(stored(2, "stringa"), classic[3][1]);
    }
  }
  m.frmgeneratore.Text1.set_text("");
  m.Data1.set_database_name("");
  fs::remove(other);
}

// The same after a start-up that met the lock: the library command tells it, and works once the
// lock goes.
TEST_F(LibraryTest, ALibraryLockedAtStartUpWorksOnceTheLockGoes) {
  const fs::path folder = test::temp_path("ks_lib_locked_");
  fs::create_directories(folder);
  const std::string library = folder.string() + "/schemikenvari.db";
  ASSERT_EQ(test::make_library_file(library, library_rows()), "");
  test::HeldLock lock(library);
  test::Started locked(folder.string());  // its read waits the control's own busy wait, once
  Main& w = *locked.m;
  Frmlivello& chooser = w.frmlivello;
  w.Data1.set_busy_timeout(test::kShortBusyWait);
  EXPECT_TRUE(locked.rt.messages.empty());
  w.Toolbar2_ButtonClick("libreria");
  EXPECT_EQ(locked.rt.messages,
            std::vector<std::string>{"libreria in uso da un altro programma: riprovare (" + library + ")"});
  EXPECT_FALSE(chooser.form.visible());

  lock.release();
  locked.rt.messages.clear();
  w.Toolbar2_ButtonClick("libreria");
  ASSERT_TRUE(chooser.form.visible());
  chooser.Option1[3].set_value(true);
  chooser.Option1_Click(3);
  EXPECT_EQ(chooser.numerototale.text(), "3");
  chooser.numeroselezionato.set_text("2");
  chooser.Command1_Click();
  EXPECT_EQ(w.filetxt.text(), " Livello 3, schema 2");
  EXPECT_EQ(w.library_record, 1);
  EXPECT_TRUE(locked.rt.messages.empty());
  w.Data1.set_database_name("");
  fs::remove_all(folder);
}

// A library puzzle solved from its start while another program holds the library locked: the
// player is told that the rating was not stored, the board keeps the solve's result and the
// record stays as it was; the next solve from the start stores it.
TEST_F(LibraryTest, ARatingThatMeetsALockIsToldAndTheSolveStaysOnTheBoard) {
  make_library(library_rows());
  choose(5);
  c.Command1_Click();
  ASSERT_EQ(m.library_record, 4);
  const std::string before = file_bytes();
  test::HeldLock lock(file);
  solve();
  EXPECT_EQ(messages, std::vector<std::string>{in_use("la valutazione non è stata registrata")});
  const std::string name = rating::level_name(m.livello);
  const std::string total = std::to_string(m.tot);
  EXPECT_EQ(m.txtlivello.text(), name);
  EXPECT_EQ(m.txtlivello1.text(), m.stringaliv);
  EXPECT_EQ(m.testototale.text(), " tot. " + total);
  EXPECT_EQ(m.txthint.text(), name + " - " + m.stringaliv + " tot. " + total);
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(m.Text1[i].text(), puzzles()[3].solution.substr(i, 1)) << i;
  EXPECT_EQ(file_bytes(), before);

  lock.release();
  m.Toolbar2_ButtonClick("undo");
  messages.clear();
  solve();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(stored(4, "livello"), std::to_string(m.livello));
  EXPECT_EQ(stored(4, "difficolta"), total);
  EXPECT_EQ(stored(4, "dettaglio"), m.stringaliv);
}

// The library file replaced on disk while the program runs (another file renamed over it): the
// chooser lists the new file's puzzles, and the rating of a puzzle loaded from the old file is
// not stored into the new one, where its number is another puzzle. A puzzle of the new file
// gets its rating.
TEST_F(LibraryTest, AReplacedLibraryIsListedAnewAndGetsNoRatingOfAnOldPuzzle) {
  make_library(library_rows());
  choose(5);
  c.Command1_Click();
  ASSERT_EQ(m.library_record, 4);
  choose(3);
  c.numeroselezionato.set_text("1");
  ASSERT_EQ(c.progtxt.text(), "2");

  // Level 3 of the new file: record 4 (another puzzle than the old record 4) and record 9.
  const std::string other = file + ".new";
  const auto& p = puzzles();
  ASSERT_EQ(test::make_library_file(other, "INSERT INTO schema VALUES (4, 3, 0, '" + p[2].layout +
                                               "', 30, 25, 'nuovo quattro', '');"
                                               "INSERT INTO schema VALUES (9, 3, 0, '" + p[1].layout +
                                               "', 20, 15, 'nuovo nove', '');"),
            "");
  fs::rename(other, file);
  const std::string replaced = file_bytes();

  solve();
  EXPECT_EQ(messages, std::vector<std::string>{"il file della libreria è stato sostituito: la valutazione "
                                               "non è stata registrata (" + file + ")"});
  EXPECT_EQ(file_bytes(), replaced);

  // The load button of a listing of the old file loads nothing: the chooser shows the new file's
  // puzzle at that number.
  messages.clear();
  c.Command1_Click();
  EXPECT_EQ(messages, std::vector<std::string>{"il file della libreria è stato sostituito: scegliere di "
                                               "nuovo lo schema (" + file + ")"});
  EXPECT_TRUE(c.form.visible());
  EXPECT_EQ(m.library_record, 4);
  EXPECT_EQ(c.numerototale.text(), "2");
  EXPECT_EQ(c.numeroselezionato.text(), "1");
  EXPECT_EQ(c.progtxt.text(), "4");
  EXPECT_EQ(c.dettagliotxt.text(), "nuovo quattro");
  c.Command3_Click();
  EXPECT_EQ(c.progtxt.text(), "9");
  EXPECT_EQ(c.temptxt.text(), "20");

  messages.clear();
  c.Command1_Click();
  ASSERT_EQ(m.library_record, 9);
  EXPECT_EQ(m.filetxt.text(), " Livello 3, schema 2");
  solve();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(stored(9, "livello"), std::to_string(m.livello));
  EXPECT_EQ(stored(4, "dettaglio"), "nuovo quattro");
}

TEST_F(LibraryTest, ReductionPassMarksSplitLayoutsOnly) {
  make_library(library_rows());
  m.Frame1_DblClick();
  ASSERT_TRUE(m.Command1.visible());
  m.Command1.on_click();
  EXPECT_EQ(messages, std::vector<std::string>{" problema contiguita "});
  EXPECT_EQ(stored(8, "singoli"), "0");
  const char* singles[] = {"5", "6", "7", "8", "9", "10", ""};
  const char* times[] = {"12", "100", "5,5", "3", "1", "2", ""};
  for (int id = 1; id <= 7; ++id) {
    EXPECT_EQ(stored(id, "singoli"), singles[id - 1]) << id;
    EXPECT_EQ(stored(id, "tempo"), times[id - 1]) << id;  // the board reset's blank time stays on screen
  }
  EXPECT_EQ(stored(8, "tempo"), "4");
  // The board holds the last record's layout; the pass walked every record.
  EXPECT_TRUE(m.Data1.eof());
  EXPECT_EQ(m.txtprogressivo.text(), "8");
  EXPECT_TRUE(m.txtprogressivo.visible());
  EXPECT_EQ(m.livello, 2);
  EXPECT_FALSE(m.filelibreria);
}

TEST_F(LibraryTest, ReductionPassOnAnEmptyTableDoesNothing) {
  make_library("");
  const std::string before = file_bytes();
  m.Command1_Click();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(file_bytes(), before);
}

TEST_F(LibraryTest, MissingLibraryIsCreatedEmpty) {
  m.Toolbar2_ButtonClick("libreria");
  EXPECT_EQ(messages, std::vector<std::string>{"la libreria è vuota: creato il nuovo file " + file});
  EXPECT_FALSE(c.form.visible());
  ASSERT_TRUE(fs::exists(file));
  messages.clear();
  choose(0);
  EXPECT_EQ(messages, std::vector<std::string>{"nessun record"});
  EXPECT_FALSE(c.Command1.enabled());
}

// A library of no bytes prepared for several users keeps who may use it once made: its owner,
// group, ACL and permissions. The new library takes them where the system lets it; where it does
// not (an ordinary user may not give a file to root), the library is made in the file itself, and
// the other users of the group open it. A file the user may not write is not replaced either, and
// stays as it was.
TEST_F(LibraryTest, ALibraryMadeOverAnEmptyFileKeepsWhoMayUseIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "the users are played as root";
  constexpr unsigned kRoot = 0, kUser = 65534, kOther = 65533, kUsers = 100, kNogroup = 65534;
  const std::string created = "la libreria è vuota: creato il nuovo file " + file;
  const std::string refused =
      "libreria protetta da scrittura: impossibile creare la libreria (" + file + ")";
  const std::string acl = acl_for_user(kUser);
  struct Case {
    const char* what;
    unsigned owner, group, mode;
    bool with_acl;
    unsigned user;  // who opens the library first
    std::vector<gid_t> groups;
    std::string told;
    bool same_file;  // the library is the file of no bytes itself
  };
  const std::vector<Case> cases = {
      {"a file of another group, made by root", kRoot, kUsers, 0660, false, kRoot, {0}, created, false},
      {"a user's file, made by root", kUser, kNogroup, 0600, false, kRoot, {0}, created, false},
      {"a file with an ACL for another user, made by root", kRoot, kRoot, 0660, true, kRoot, {0}, created,
       false},
      {"root's file of the group, made by a user of the group", kRoot, kUsers, 0660, false, kUser,
       {kNogroup, kUsers}, created, true},
      {"root's file that the user may only read", kRoot, kRoot, 0644, false, kUser, {kNogroup}, refused, true},
      {"the user's own file that he may only read", kUser, kNogroup, 0444, false, kUser, {kNogroup}, refused,
       true},
  };
  const auto open = [this] {
    messages.clear();
    m.Toolbar2_ButtonClick("libreria");
    std::string told;
    for (const std::string& t : messages) told += t;
    return told;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove(file);
    std::ofstream(file, std::ios::binary).flush();
    ASSERT_EQ(::chown(file.c_str(), k.owner, k.group), 0);
    ASSERT_EQ(::chmod(file.c_str(), k.mode), 0);
    if (k.with_acl && ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
      ADD_FAILURE() << "no ACL on this disk";
      continue;
    }
    struct stat empty {};
    ASSERT_EQ(::stat(file.c_str(), &empty), 0);
    const std::set<std::string> files = folder_files();

    EXPECT_EQ(k.user == kRoot ? open() : as_user(k.user, k.groups, open), k.told);
    struct stat now {};
    ASSERT_EQ(::stat(file.c_str(), &now), 0);
    EXPECT_EQ(now.st_uid, k.owner);
    EXPECT_EQ(now.st_gid, k.group);
    EXPECT_EQ(now.st_mode & 07777, k.mode);
    EXPECT_EQ(now.st_ino == empty.st_ino, k.same_file);
    EXPECT_EQ(folder_files(), files);
    if (k.with_acl) {
      std::string kept(acl.size() + 16, '\0');
      const ssize_t n = ::getxattr(file.c_str(), "system.posix_acl_access", kept.data(), kept.size());
      kept.resize(n < 0 ? 0 : static_cast<size_t>(n));
      EXPECT_EQ(kept, acl);
    }
    if (k.told == refused) {
      EXPECT_EQ(now.st_size, 0);
      continue;
    }
    // Another user of the group, or the one the ACL lets in, opens the library and reads it.
    const unsigned reader = k.with_acl ? kUser : k.group == kUsers ? kOther : k.owner;
    const std::vector<gid_t> groups = {k.group == kUsers ? kUsers : kNogroup};
    EXPECT_EQ(as_user(reader, groups, [&] {
      const std::string told = open();
      return told + (c.form.visible() ? "" : " (nessuna scelta)");
    }), "");
  }
}

// Every failure of the library is told by its cause in the program's words, with what it means
// for the command that met it and the file's name: the cause is the system call whose failure
// SQLite returned (not one it recovered from), told in the words of a failed save of a puzzle
// file, and SQLite's own words never reach the player. The file stays as it was, and after a
// failure whose cause is the file or its disk the next command reads it afresh, so that a
// refusal goes with its cause. Only a file really replaced is told as replaced, even one that
// has the old file's number; only a damaged file that no failed call explains as damaged. A
// creation that fails leaves only what was there before; one that another program finishes
// first leaves that program's library; an interrupted call runs again.
TEST_F(LibraryTest, EachFailureIsToldByItsCauseAndLeavesTheFileAlone) {
  const auto rewrite = [this](std::string content) {
    return [this, content] {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << content;
    };
  };
  RecordRead loaded;  // where record 4 was read, loaded onto the board
  std::string before;        // the file's bytes before the command
  const auto store = [this, &loaded] {
    m.store_library_record(4, loaded, {{"livello", "6"}, {"dettaglio", "x"}});
  };
  const auto level = [this] {
    c.Option1[5].set_value(true);
    c.Option1_Click(5);
  };
  const auto load = [this] { c.Command1_Click(); };
  const auto open = [this] { m.Toolbar2_ButtonClick("libreria"); };
  const auto reduction = [this] { m.Command1_Click(); };  // saves a mark into record 8
  const auto reopen = [this] {
    m.Data1.set_database_name("");
    m.Data1.set_database_name(file);
  };
  // Flushes that fail, and a disk that drops what the command wrote: the library file as it was,
  // the journal empty.
  const Fault losing_flush = [this, &before](DiskCall call) {
    if (call != DiskCall::Flush) return 0;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
    std::error_code ec;
    fs::resize_file(file + "-journal", 0, ec);
    return EIO;
  };
  // A disk that fails every write and the first removal of a file (SQLite's of its journal), and
  // interrupts each later removal once.
  const Fault failing_writes = [removals = 0](DiskCall call) mutable {
    if (call == DiskCall::Write) return EIO;
    if (call != DiskCall::Unlink) return 0;
    ++removals;
    return removals == 1 ? EIO : removals % 2 == 0 ? EINTR : 0;
  };
  const std::string not_stored = ": la valutazione non è stata registrata (" + file + ")";
  const std::string not_read = ": impossibile leggere gli schemi (" + file + ")";
  const std::string disk_error = "errore di lettura o scrittura sul disco";
  const std::string created = "la libreria è vuota: creato il nuovo file " + file;
  const std::string not_created = ": impossibile creare la libreria (" + file + ")";
  // A journal left by a write that stopped short in another program.
  const auto leftover_journal = [this] {
    std::ofstream(file + "-journal", std::ios::binary) << std::string(512, '\xd9');
  };
  const auto damaged_with_journal = [&] {
    rewrite("schemikenvari: file di testo, non un database\n")();
    leftover_journal();
    reopen();
  };
  // A connection opened while the file refused writing: SQLite opened it for reading only.
  const auto read_while_refusing = [&] {
    reopen();
    const PlayedDisk disk(failing(DiskCall::Open, EACCES, 0, 1));
    level();
  };
  // The library removed (a command tells it missing), and another one put under its name, whose
  // number the disk shows as the removed file's, as a disk that reuses a freed number would.
  static struct stat removed {};
  const auto replaced_by_same_number = [&] {
    ASSERT_EQ(::stat(file.c_str(), &removed), 0);
    fs::remove(file);
    level();
    ASSERT_EQ(test::make_library_file(file, library_rows()), "");
    stat_seen = [](struct stat& st) {
      st.st_dev = removed.st_dev;
      st.st_ino = removed.st_ino;
    };
  };
  // Another program makes the library while this one is making it: at this one's first write,
  // the other makes its library, of one record.
  const Fault another_creation = [this, done = false](DiskCall call) mutable {
    if (call == DiskCall::Write && !done) {
      done = true;
      EXPECT_EQ(test::make_library_file(file, "INSERT INTO schema (progressivo) VALUES (1);"), "");
    }
    return 0;
  };
  // Another program's library, of one record, put under the name.
  const auto another_library = [this] {
    const std::string other = file + ".altra";
    EXPECT_EQ(test::make_library_file(other, "INSERT INTO schema (progressivo) VALUES (1);"), "");
    fs::rename(other, file);
  };
  // Another program holds the file of no bytes under the name locked, and puts its library there
  // while this one waits for the lock.
  std::optional<test::HeldLock> other_lock;
  const auto locked_empty_file = [&] {
    rewrite("")();
    other_lock.emplace(file);
  };
  // It does so as another copy of this program would; the names are not changed again after it,
  // not even for a moment.
  int renames_after = 0;
  const Fault library_put_while_waiting = [&, done = false](DiskCall call) mutable {
    if (done) renames_after += call == DiskCall::Rename;
    if (call != DiskCall::Wait || done) return 0;
    another_library();
    other_lock.reset();
    done = true;
    return 0;
  };
  // Another program makes its library in the file of no bytes itself, in a transaction begun
  // before this one looks at the file and ended while this one waits for the file's lock.
  sqlite3* writer = nullptr;
  const auto empty_file_being_written = [&] {
    rewrite("")();
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  };
  const Fault library_written_while_waiting = [&](DiskCall call) {
    if (call != DiskCall::Wait || writer == nullptr) return 0;
    const std::string sql = std::string(kLibraryScript) + "INSERT INTO schema (progressivo) VALUES (1); COMMIT";
    EXPECT_EQ(sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(std::exchange(writer, nullptr));
    return 0;
  };
  // A program that takes no lock of the folder puts its library, made before, under the name
  // between this one's last look and the exchange of the names.
  const auto empty_file_and_another_library = [&] {
    rewrite("")();
    ASSERT_EQ(test::make_library_file(file + ".altra", "INSERT INTO schema (progressivo) VALUES (1);"), "");
  };
  const auto library_put_before_exchange = [&](int exchange_back_fails, int rename_back_fails = 0) -> Fault {
    return [&, exchange_back_fails, rename_back_fails, renames = 0](DiskCall call) mutable {
      if (call != DiskCall::Rename) return 0;
      ++renames;
      if (renames == 1) fs::rename(file + ".altra", file);
      return renames == 2 ? exchange_back_fails : renames == 3 ? rename_back_fails : 0;
    };
  };
  // Another copy of the program holds the folder's lock from the moment this one makes its new
  // file until this one has asked for it twice: no name changes before.
  int folder_lock = -1;
  const Fault folder_locked_meanwhile = [&, locks = 0](DiskCall call) mutable {
    if (call == DiskCall::Create && folder_lock < 0 && locks == 0) {
      folder_lock = ::open(fs::path(file).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      EXPECT_EQ(::flock(folder_lock, LOCK_EX), 0);
    } else if (call == DiskCall::Lock && folder_lock >= 0 && ++locks == 3) {
      ::close(std::exchange(folder_lock, -1));
    }
    EXPECT_FALSE(call == DiskCall::Rename && folder_lock >= 0) << "a name changed under another copy's lock";
    return 0;
  };
  // Another library copied over this one, written as often: its records 4 and 2 are other puzzles.
  const auto copied_over = [this] {
    const std::string other = file + ".copia";
    ASSERT_EQ(test::make_library_file(other, "INSERT INTO schema VALUES (4, 5, 0, '" + puzzles()[2].layout +
                                                 "', 30, 25, 'altro', '');"
                                                 "INSERT INTO schema VALUES (2, 3, 0, '" + puzzles()[5].layout +
                                                 "', 40, 35, 'altro tre', '');"),
              "");
    copy_in_place(other, file);
  };
  // The load button refused: the board keeps the puzzle of record 4, the chooser stays open.
  const auto board_kept = [this] {
    EXPECT_TRUE(c.form.visible());
    EXPECT_EQ(m.library_record, 4);
    EXPECT_EQ(m.filetxt.text(), " Livello 5, schema 1");
    EXPECT_EQ(test::cages_agree(m, puzzles()[3].layout), "");
  };
  const std::string choose_again = ": scegliere di nuovo lo schema (" + file + ")";
  const std::string changed_record = "il record è stato modificato da un altro programma";
  // The library a link to a file of no bytes on another disk, named by its folder.
  const std::string target = file + ".disco";
  const std::string name = fs::path(file).filename().string();
  const auto link_to_empty_file = [&] {
    fs::remove(file);
    std::ofstream(target, std::ios::binary).flush();
    fs::create_symlink(fs::path(target).filename(), file);
  };
  // Beside a missing library: what creations killed at one call or another left, and under the
  // other temporary names files of no bytes and libraries without records, as killed creations
  // leave them, which all go. What stays, under the last names: another program's library that a
  // creation's exchange left there, a database without the creations' mark (its journal neither
  // played back nor removed), one that another program writes in a transaction, a user's file,
  // and a file that a creation still makes.
  int held_temp = -1;
  std::optional<test::HeldLock> held_database;
  const auto temp_of = [this](int k) { return file + ".ks" + std::to_string(k) + ".tmp"; };
  const auto others_of = [&] {
    std::set<std::string> names{name};
    for (int k = 90; k < 95; ++k) names.insert(fs::path(temp_of(k)).filename().string());
    names.insert(fs::path(temp_of(91)).filename().string() + "-journal");
    return names;
  };
  const auto leftovers = [&] {
    fs::remove(file);
    for (const int at : {2, 6, 10, 14, 18, 40}) killed_creation(file, at);
    const std::string empty_library = file + ".vuota";
    ASSERT_EQ(test::make_library_file(empty_library, ""), "");
    for (int k = 10; k < 90; ++k) {
      if (k % 2 == 0)
        std::ofstream(temp_of(k), std::ios::binary).flush();
      else
        fs::copy_file(empty_library, temp_of(k));
    }
    fs::rename(empty_library, temp_of(92));
    ASSERT_EQ(test::make_library_file(temp_of(90), "INSERT INTO schema (progressivo) VALUES (1);"), "");
    sqlite3* unmarked = nullptr;
    ASSERT_EQ(sqlite3_open(temp_of(91).c_str(), &unmarked), SQLITE_OK);
    sqlite3_exec(unmarked, kLibraryScript, nullptr, nullptr, nullptr);
    sqlite3_close(unmarked);
    for (const int k : {12, 91}) std::ofstream(temp_of(k) + "-journal", std::ios::binary) << std::string(512, '\xd9');
    held_database.emplace(temp_of(92), "BEGIN IMMEDIATE");
    std::ofstream(temp_of(93), std::ios::binary) << "resto";
    std::ofstream(temp_of(94), std::ios::binary).flush();
    held_temp = ::open(temp_of(94).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held_temp, LOCK_EX), 0);
  };
  const auto others_stay = [&] {
    EXPECT_EQ(folder_files(), others_of());
    EXPECT_EQ(test::stored_field(temp_of(90), "SELECT count(*) AS n FROM schema WHERE ? = 0", 0, "n"), "1");
    held_database.reset();
    ::close(held_temp);
    for (int k = 90; k < 95; ++k) fs::remove(temp_of(k));
    fs::remove(temp_of(91) + "-journal");
  };
  // A hundred creations killed at one call or another on a disk that refuses every lock of a
  // file or folder, as some network disks do.
  const auto killed_without_locks = [&] {
    fs::remove(file);
    for (int k = 0; k < 100; ++k) killed_creation(file, k % 30 + 1, ENOLCK);
  };
  const auto only_library = [&] { EXPECT_EQ(folder_files(), std::set<std::string>{name}); };
  enum class Then {
    Nothing,
    Stores,  // the next rating is stored
    Reads,   // the next listing of level 5 reads its puzzle
    Creates,  // the next open makes the library, and nothing else stays beside it
  };
  enum class After {
    Untouched,  // the file as before the command, no journal but one that was there, nothing new
    Stored,     // record 4 holds the rating
    Created,    // a library without records
    Others,     // the library of the other program that made it
    Marked,     // record 8 holds the reduction pass's mark
    Missing,    // no library
    Pending,    // what the next command finds tells
  };
  struct Case {
    const char* what;
    std::function<void()> prepare;  // once a puzzle of the file is loaded and a level listed
    Fault disk;                     // while the command runs
    std::function<void()> command;
    std::vector<std::string> told;
    After after = After::Untouched;
    Then then = Then::Nothing;  // what the next command does on a disk that works
    std::function<void()> also{};  // further checks
  };
  const std::vector<Case> cases = {
      {"a library the player may not write", [this] { m.Data1.set_read_only(true); }, {}, store,
       {"libreria protetta da scrittura" + not_stored}, After::Untouched, Then::Stores},
      {"a disk that fails a write", {}, failing(DiskCall::Write, EIO), store, {disk_error + not_stored},
       After::Untouched, Then::Stores},
      {"a full disk", {}, failing(DiskCall::Write, ENOSPC), reduction,
       {" problema contiguita ", "disco pieno: la modifica non è stata registrata (" + file + ")"},
       After::Untouched, Then::Stores},
      {"a full disk that refuses the journal", {}, failing(DiskCall::Create, ENOSPC), store,
       {"disco pieno" + not_stored}, After::Untouched, Then::Stores},
      {"a file size limit", {}, failing(DiskCall::Write, EFBIG), store,
       {"file oltre la dimensione consentita" + not_stored}},
      {"one read that fails", {}, failing(DiskCall::Read, EIO, 0, 1), level, {disk_error + not_read},
       After::Untouched, Then::Stores},
      {"a write refused", {}, failing(DiskCall::Write, EACCES), store, {"permesso negato" + not_stored}},
      {"a journal on a read-only disk", {}, failing(DiskCall::Create, EROFS), store,
       {"disco di sola lettura" + not_stored}},
      {"a read without memory", {}, failing(DiskCall::Read, ENOMEM), level,
       {"memoria insufficiente" + not_read}},
      {"SQLite's stat of a network file gone stale", {}, failing(DiskCall::Stat, ESTALE, 1), store,
       {"file di rete non più valido" + not_stored}},
      {"an open that fails on the disk", reopen, failing(DiskCall::Open, EIO, 0, 1), store,
       {disk_error + not_stored}, After::Untouched, Then::Stores},
      {"a flush that fails and loses the bytes written", {}, losing_flush, store,
       {disk_error + not_stored}, After::Untouched, Then::Stores},
      {"every call interrupted once", {}, interrupting(), store, {}, After::Stored},
      {"a damaged file", rewrite("schemikenvari: file di testo, non un database\n"), {}, level,
       {"libreria danneggiata" + not_read}},
      {"an empty file listed", rewrite(""), {}, level, {"il file non è una libreria di schemi" + not_read}},
      {"an empty file opened, its permissions kept",
       [&] {
         rewrite("")();
         fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
       },
       {}, open, {created}, After::Created, Then::Nothing,
       [this] { EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640)); }},
      {"a stat that fails on the disk", {}, failing(DiskCall::Stat, EIO), store, {disk_error + not_stored},
       After::Untouched, Then::Stores},
      {"a folder the player may not search", {}, failing(DiskCall::Stat, EACCES), open,
       {"permesso negato" + not_read}, After::Untouched, Then::Stores},
      {"a file that is gone", [this] { fs::remove(file); }, {}, load, {"libreria non trovata" + not_read}},
      {"a creation on a failing disk", [this] { fs::remove(file); }, failing_writes, open,
       {disk_error + ": impossibile creare la libreria (" + file + ")"}},
      {"a creation with every call interrupted once", [this] { fs::remove(file); }, interrupting(), open,
       {created}, After::Created},
      {"an empty file opened, every call interrupted once", rewrite(""), interrupting(), open, {created},
       After::Created},
      {"a look at the file that fails before the creation", [this] { fs::remove(file); },
       failing(DiskCall::Stat, EIO, 1, 2), open, {disk_error + not_created}},
      {"a creation that fails over a file of no bytes", rewrite(""), failing_writes, open,
       {disk_error + not_created}},
      {"a creation that another program finishes first", [this] { fs::remove(file); }, another_creation,
       open, {}, After::Others},
      {"a creation over a file of no bytes that another program finishes first", rewrite(""),
       another_creation, open, {}, After::Others},
      {"a library that refuses writing and takes it again", reopen, failing(DiskCall::Open, EACCES, 0, 1),
       store, {"libreria protetta da scrittura" + not_stored}, After::Untouched, Then::Stores},
      {"a library read while it refused writing", read_while_refusing, {}, store, {}, After::Stored},
      {"an open that fails, then its retry for reading", reopen, opens_failing({EIO, EACCES}), store,
       {disk_error + not_stored}, After::Untouched, Then::Stores},
      {"a damaged file with a journal that cannot be looked into", damaged_with_journal,
       failing(DiskCall::Open, EACCES, 1, 2), level, {"libreria danneggiata" + not_read}},
      {"a damaged file with a journal that cannot be looked into nor opened to be played back",
       damaged_with_journal, opens_failing({0, EACCES, EIO}), level, {disk_error + not_read}},
      {"a journal left in a library read while it refused writing",
       [&] {
         leftover_journal();
         reopen();
       },
       failing(DiskCall::Open, EACCES, 0, 1), level, {"libreria protetta da scrittura" + not_read},
       After::Untouched, Then::Reads},
      {"a read-only library with a journal that cannot be looked into",
       [&] {
         leftover_journal();
         m.Data1.set_read_only(true);
       },
       failing(DiskCall::Open, EIO, 1, 2), level, {"libreria protetta da scrittura" + not_read}},
      {"a library removed and another under its name with its number", replaced_by_same_number, {}, store,
       {"il file della libreria è stato sostituito" + not_stored}},
      {"a look at the file that fails once", {}, failing(DiskCall::Stat, EIO, 0, 1), open,
       {disk_error + not_read}, After::Untouched, Then::Stores},
      {"another library put under the name between the two opens of a file that replaced the library",
       [&] {
         fs::copy_file(file, file + ".copia");
         fs::rename(file + ".copia", file);
       },
       [&, n = 0](DiskCall call) mutable {
         if (call == DiskCall::Open && ++n == 2) another_library();
         return 0;
       },
       level, {"il file della libreria è stato sostituito" + not_read}, After::Others},
      {"another program's library put under the name while a creation waits for the lock of the file "
       "of no bytes",
       locked_empty_file, library_put_while_waiting, open, {}, After::Others, Then::Nothing,
       [&] { EXPECT_EQ(renames_after, 0); }},
      {"another program's library made in the file of no bytes while a creation waits for its lock",
       empty_file_being_written, library_written_while_waiting, open, {}, After::Others},
      {"another program's library put under the name just before the exchange", empty_file_and_another_library,
       library_put_before_exchange(0), open, {}, After::Others},
      {"another program's library put under the name just before the exchange, on a disk that fails the "
       "exchange back",
       empty_file_and_another_library,
       library_put_before_exchange(EIO), open, {}, After::Others},
      {"another program's library put under the name just before the exchange, on a disk that fails the "
       "exchange back and the rename after it: that library stays under the new file's name",
       empty_file_and_another_library, library_put_before_exchange(EIO, EIO), open, {disk_error + not_created},
       After::Created, Then::Nothing,
       [&] {
         const auto others_records = [&] {
           return test::stored_field(temp_of(0), "SELECT count(*) AS n FROM schema WHERE ? = 0", 0, "n");
         };
         EXPECT_EQ(others_records(), "1");
         m.Data1.remove_leftovers();
         EXPECT_EQ(others_records(), "1");
         fs::remove(temp_of(0));
       }},
      {"a library made in its file of no bytes whose journal cannot be removed at the end",
       rewrite(""), both(failing(DiskCall::Own, EPERM), in_turn(DiskCall::Unlink, {0, EIO})), open,
       {disk_error + not_created}, After::Pending, Then::Creates},
      {"a file of no bytes beside the journal of no bytes of a transaction killed as it began",
       [&] {
         rewrite("")();
         std::ofstream(file + "-journal", std::ios::binary).flush();
       },
       {}, open, {created}, After::Created, Then::Nothing, only_library},
      {"another copy of the program changing names in the folder meanwhile", rewrite(""),
       folder_locked_meanwhile, open, {created}, After::Created, Then::Nothing,
       [&] {
         if (folder_lock >= 0) ::close(std::exchange(folder_lock, -1));
         only_library();
       }},
      {"a creation stopped after its library was in place", [&] { std::ofstream(temp_of(0)).flush(); },
       {}, open, {}, After::Untouched, Then::Nothing, [&] { EXPECT_FALSE(fs::exists(temp_of(0))); }},
      {"another library copied over the library, listed again", copied_over, {}, level, {},
       After::Untouched, Then::Nothing, [this] { EXPECT_EQ(c.dettagliotxt.text(), "altro"); }},
      {"a link to a file of no bytes", link_to_empty_file, {}, open, {created}, After::Created, Then::Nothing,
       [&] {
         EXPECT_TRUE(fs::is_symlink(file));
         EXPECT_EQ(folder_files(), (std::set<std::string>{name, name + ".disco"}));
         fs::remove(target);
       }},
      {"leftovers of creations stopped short beside files of others", leftovers, {}, open, {created},
       After::Created, Then::Nothing, others_stay},
      {"a hundred creations killed on a disk without locks", killed_without_locks,
       failing(DiskCall::Lock, ENOLCK), open, {created}, After::Created, Then::Nothing, only_library},
      {"a creation whose look at its new file fails", [this] { fs::remove(file); },
       [made = false, locked = false](DiskCall call) mutable {
         made = made || call == DiskCall::Create;
         locked = locked || (made && call == DiskCall::Lock);
         if (!locked || call != DiskCall::Stat) return 0;
         made = locked = false;  // the first look at the new file once it is locked
         return EIO;
       },
       open, {disk_error + not_created}, After::Missing, Then::Creates},
      {"a creation on a disk without the rename that replaces nothing, whose first name stays",
       [this] { fs::remove(file); }, both(in_turn(DiskCall::Rename, {EINVAL}), in_turn(DiskCall::Unlink, {0, EIO})),
       open, {disk_error + not_created}, After::Created, Then::Nothing, only_library},
      {"a creation on a disk without links nor the rename that replaces nothing", [this] { fs::remove(file); },
       in_turn(DiskCall::Rename, {EINVAL, EPERM}), open, {created}, After::Created, Then::Nothing, only_library},
      {"a creation over a file of no bytes on a disk that fails every read once the names are exchanged",
       rewrite(""),
       [exchanged = false](DiskCall call) mutable {
         exchanged = exchanged || call == DiskCall::Rename;
         return exchanged && call == DiskCall::Read ? EIO : 0;
       },
       open, {created}, After::Created, Then::Nothing, only_library},
      {"a creation over a file of no bytes on a disk that cannot exchange two names", rewrite(""),
       in_turn(DiskCall::Rename, {EINVAL}), open, {created}, After::Created, Then::Nothing, only_library},
      {"a creation over a file of no bytes that another program finishes first, on a disk that cannot "
       "exchange two names",
       rewrite(""),
       [&, state = 0](DiskCall call) mutable {
         if (state == 0 && call == DiskCall::Write) {
           state = 1;
           another_library();
           state = 2;
         } else if (state == 2 && call == DiskCall::Rename) {
           state = 3;
           return EINVAL;
         }
         return 0;
       },
       open, {}, After::Others},
      {"another library copied over the library between the load and the rating", copied_over, {}, store,
       {"il file della libreria è stato sostituito" + not_stored}},
      {"another program's rating of the same puzzle", [&] {
         other_program("UPDATE schema SET livello = 9, tempo = 70, dettaglio = 'altro' WHERE progressivo = 4");
       }, {}, store, {}, After::Stored},
      {"a layout that another program stored again as a BLOB",
       [&] { other_program("UPDATE schema SET kenvari = CAST(kenvari AS BLOB) WHERE progressivo = 4"); }, {},
       store, {}, After::Stored},
      {"another program's layout of the same grid",
       [&] { other_program(("UPDATE schema SET kenvari = '" + puzzles()[5].layout + "' WHERE progressivo = 4").c_str()); },
       {}, store, {changed_record + not_stored}},
      {"another library copied over the library, its listed puzzle loaded", copied_over, {}, load,
       {"il file della libreria è stato sostituito" + choose_again}, After::Untouched, Then::Nothing,
       [&] {
         board_kept();
         EXPECT_EQ(c.numerototale.text(), "1");
         EXPECT_EQ(c.numeroselezionato.text(), "1");
         EXPECT_EQ(c.dettagliotxt.text(), "altro tre");
       }},
      {"another program's layouts of the listed puzzles, one of them loaded",
       [&] { other_program(("UPDATE schema SET kenvari = '" + puzzles()[5].layout + "' WHERE livello = 3").c_str()); },
       {}, load, {changed_record + choose_again}, After::Untouched, Then::Nothing,
       [&] {
         board_kept();
         EXPECT_EQ(c.numerototale.text(), "3");
         EXPECT_EQ(m.txtkenvari.text(), puzzles()[5].layout);
       }},
      {"the library cut to 0 bytes, its listed puzzle loaded", rewrite(""), {}, load,
       {"il file non è una libreria di schemi" + not_read}, After::Untouched, Then::Nothing, board_kept},
      {"a library read while it refused writing, marked by the reduction pass", read_while_refusing, {},
       reduction, {" problema contiguita "}, After::Marked},
      {"another program's layout of a record the reduction pass marks, the pass going on to the next",
       [&] {
         other_program("UPDATE schema SET kenvari = '10,0002;' WHERE progressivo = 5");
         s.rt.on_message = [&](const std::string&) {
           s.rt.on_message = nullptr;
           other_program("UPDATE schema SET kenvari = '10,0001;' WHERE progressivo = 5");
         };
       },
       {}, reduction,
       {" problema contiguita ", changed_record + ": la modifica non è stata registrata (" + file + ")",
        " problema contiguita "},
       After::Marked},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove(file);
    make_library(library_rows());
    m.Data1.set_database_name("");
    m.Data1.set_database_name(file);
    choose(5);
    c.Command1_Click();
    ASSERT_EQ(m.library_record, 4);
    loaded = m.library_read;
    choose(3);
    if (k.prepare) k.prepare();
    const bool existed = fs::exists(file);
    before = file_bytes();
    const std::set<std::string> files = folder_files();
    messages.clear();
    {
      const PlayedDisk disk(k.disk);
      k.command();
    }
    stat_seen = nullptr;
    EXPECT_EQ(messages, k.told);
    m.Data1.set_read_only(false);
    const auto records = [this] {
      return test::stored_field(file, "SELECT count(*) AS n FROM schemi WHERE ? = 0", 0, "n");
    };
    switch (k.after) {
      case After::Untouched: {
        EXPECT_EQ(fs::exists(file), existed);
        EXPECT_TRUE(file_bytes() == before);
        const std::set<std::string> now = folder_files();
        EXPECT_TRUE(std::includes(files.begin(), files.end(), now.begin(), now.end()));
        break;
      }
      case After::Stored: EXPECT_EQ(stored(4, "livello"), "6"); break;
      case After::Created: EXPECT_EQ(records(), "0"); break;
      case After::Marked: EXPECT_EQ(stored(8, "singoli"), "0"); break;
      case After::Missing: EXPECT_FALSE(fs::exists(file)); break;
      case After::Pending: break;
      case After::Others:
        EXPECT_EQ(records(), "1");
        EXPECT_EQ(folder_files(), std::set<std::string>{fs::path(file).filename().string()});
        EXPECT_EQ(test::stored_field(file, "SELECT integrity_check AS ok FROM pragma_integrity_check WHERE ? = 0",
                                     0, "ok"),
                  "ok");
        break;
    }
    if (k.also) k.also();
    messages.clear();
    if (k.then == Then::Stores) {
      store();
      EXPECT_EQ(stored(4, "livello"), "6");
    } else if (k.then == Then::Reads) {
      level();
      EXPECT_EQ(c.numerototale.text(), "1");
    } else if (k.then == Then::Creates) {
      open();
      EXPECT_EQ(messages, std::vector<std::string>{created});
      only_library();
      messages.clear();
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
  }
}

}  // namespace
}  // namespace ks
