// ZQ-MENU, the program the user starts: the title, the run-parameter file,
// the drive and file-name questions, the hand-over to the set-up program
// when the books do not exist yet, the chart and the current balances, then
// the main menu.  Also the hand-over to the other programs and the orderly
// end (F10).
#include "common/chart.h"
#include "common/fatal.h"
#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "common/screen.h"
#include "menu/menu_state.h"

namespace {

// Shows the title centred on row 9 and waits for any key.
void show_title() {
  const std::string title = "ZQ-MENU Version 1.1";
  clear_screen();
  locate(9, (76 - static_cast<int>(title.size())) / 2);
  print_line(title);
  wait_key();
}

// The start-up questions; ESC or Ctrl-C asks the same question again.
void ask_books() {
  for (;;) {
    try {
      ask_drive();
      break;
    } catch (const BackToMenu&) {
    }
  }
  for (;;) {
    try {
      ask_file_name();
      break;
    } catch (const BackToMenu&) {
    }
  }
}

void start_up() {
  show_title();
  entry_year = today().substr(0, 2);
  bool have_parameters = read_start_parameters();
  for (;;) {
    if (!have_parameters) ask_books();
    if (!accounting_file.empty()) break;
    have_parameters = false;
  }
  if (file_size(accounting_name(".MRF")) == 0) {
    clear_screen();
    write_run_parameters(4);
    hand_over("ZQ-INITL.EXE");
  }
  load_chart(1);
  default_checking_account();
  load_current_balances();
  new_master_exists = file_size(accounting_name(".NMF")) > 0;
}

}  // namespace

void hand_over(const std::string& program_file) {
  file_close_all();
  run_program(program_file);
}

void end_program() {
  write_current_balances();
  accounting_drive = "";
  accounting_file = "";
  write_run_parameters(4);
  file_close_all();
  stop_program(0);
}

void menu_program() {
  checking_account = "100 ";
  start_up();
  main_loop();
}

void reset_menu_state() {
  reset_library_state();
  menu_state = MenuState{};
}
