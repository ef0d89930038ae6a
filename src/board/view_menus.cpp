// Commands that change what the main window shows: pencil marks, the activity log, the hinted
// digit, the developer switch, the processor speed test and closing the program.
#include <algorithm>
#include <cmath>

#include "board/main.h"
#include "platform/text.h"

namespace ks {

namespace {
// Toolbar2 button of batch generation, shown only by the developer switch.
constexpr int kBatchButton = 12;
}  // namespace

// Pencil marks on or off, by the tick; the boxes then follow it. Callers that changed the board
// call it twice to redraw the marks.
void Main::mnupencil_Click() {
  mnupencil.set_checked(!mnupencil.checked());
  show_boxes();
}

// Each cell shows the box the pencil-mark tick asks for: with the tick, an empty cell its
// candidates, but the cell whose digit box has the focus, which keeps it for the player's typing
// and arrow keys; a filled cell, and every cell without the tick, its digit box only.
void Main::show_box(int i) {
  const bool candidates = mnupencil.checked() && Text1[i].text().empty() && !Text1[i].has_focus();
  Text2[i].set_visible(candidates);
  Text1[i].set_visible(!candidates);
}

void Main::show_boxes() {
  for (int i = 0; i < kCells; ++i) show_box(i);
}

// The two log items drive one window, each by its own tick.
void Main::toggle_log(MenuItem& item) {
  if (!item.checked())
    frmlog.Show();
  else
    frmlog.Hide();
  item.set_checked(!item.checked());
}

void Main::mnuactivity_Click() { toggle_log(mnuactivity); }

void Main::mnulog_Click() { toggle_log(mnulog); }

void Main::mnunumber_Click() {
  const bool show = !mnunumber.checked();
  Label3.set_visible(show);
  Text5.set_visible(show);
  mnunumber.set_checked(show);
}

// A double click on the small frame shows or hides the developer buttons.
void Main::Frame1_DblClick() {
  if (!Command1.visible()) {
    Command2.set_visible(true);
    Command1.set_visible(true);
    Toolbar2.set_visible(kBatchButton, true);
    Toolbar2.set_enabled(kBatchButton, true);
  } else {
    Toolbar2.set_enabled(kBatchButton, false);
    Toolbar2.set_visible(kBatchButton, false);
    Command2.set_visible(false);
    Command1.set_visible(false);
  }
}

// Times an empty count to 10^8; the window does not answer meanwhile.
void Main::Cmdtest_Click() {
  t1 = rt.Timer();
  volatile double k = 0;
  while (k <= 100000000) {
    const double next = k + 1;
    k = next;
  }
  t2 = rt.Timer();
  // A single-precision number as the desktop writes it: seven significant digits, the Italian
  // decimal comma.
  rt.MsgBox(" tempo per contare fino a 10^8  = " + num_text(t2 - t1, ',', 7) + " secondi",
            MsgButtons::Ok);
}

// The main window closes. A game in progress goes only when the player says so, as for "Nuovo"
// (a sum still being typed counts first, as before a command): a close the player declines sets
// Cancel, and every window, the game and the clocks stay as they were. While a solve or a
// generation runs the close always asks, since what the command has done so far would be lost
// with it: with the game's question when the game is at stake, else naming the command it stops.
// The command goes on when the player declines. Once the close stands, every window of the
// program goes and the clocks stop; the front end then ends the program (a command still running
// ends at its next yield).
void Main::Form_Unload(int& Cancel) {
  Cancel = 0;
  if (input_refusal(Input::Command) == nullptr) (void)count_typed_sums();
  // A generation started once the player gave up the game; the digits a solve placed are not the
  // player's.
  const char* question = solve_running        ? solve_stake
                         : generation_running ? nullptr
                                              : discard_question();
  if (question == nullptr && solve_running)
    question = "Chiudere il programma? La risoluzione in corso verrà interrotta.";
  if (question == nullptr && generation_running)
    question = "Chiudere il programma? La generazione in corso verrà interrotta.";
  if (question != nullptr) {
    const double asked_ms = rt.timeGetTime();
    if (rt.MsgBox(question, MsgButtons::OkCancel) != MsgAnswer::Ok) {
      // The work goes on; the time the question waited for the player is none of its own, so
      // neither the solve's time (shown, and stored with a library puzzle's rating) nor the
      // generators' times and limits count it.
      if (solve_running || generation_running) {
        const double waited_ms = std::max(rt.timeGetTime() - asked_ms, 0.0);
        // The wait is measured on the millisecond clock, the start on the seconds clock: the two
        // need not agree to the millisecond, and the start never moves past the present, where
        // the span would count as one across midnight.
        const double waited = std::min(waited_ms / 1000.0, seconds_between(t0, rt.Timer()));
        t0 = static_cast<float>(std::fmod(static_cast<double>(t0) + waited, 86400.0));
        long_work_paused_ms += waited_ms;
      }
      Cancel = 1;
      return;
    }
  }
  Timer1.set_enabled(false);
  Timer2.set_enabled(false);
  frmgeneratore.Hide();
  frmlog.Hide();
  frmactivity.form.Hide();
  form.Hide();
}

}  // namespace ks
