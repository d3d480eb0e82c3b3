// ZQ-INITL start-up: reads the run-parameter file, asks for the drive and
// the accounting file name when it does not name them, opens the company
// definition file (or creates it and takes a new company's name, address
// and chart of accounts), then hands over to the set-up menu loop.
#include "common/fatal.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "common/screen.h"
#include "setup/setup_state.h"

namespace {

// True when the run-parameter file names both a drive and an accounting file.
bool run_parameters_name_files() {
  return read_start_parameters() && !accounting_file.empty() && !accounting_drive.empty();
}

void start_setup() {
  clear_screen();
  if (!run_parameters_name_files()) {
    ask_drive();
    ask_file_name();
  }
  if (!open_company_file()) {
    ask_company_fields();
    enter_chart();
  }
}

}  // namespace

void setup_program() {
  try {
    start_setup();
  } catch (const BackToMenu&) {
    // ESC or Ctrl-C during the start: straight to the set-up menu, with
    // whatever was already entered.
  }
  setup_menu_loop();
}

void reset_setup_state() {
  reset_library_state();
  setup_state = SetupState{};
}
