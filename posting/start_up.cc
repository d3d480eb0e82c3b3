// ZQ-POSTG start-up.  The main program runs ZQ-POSTG for "5.  APPLY
// TRANSACTIONS/PRINT LEDGER" (run mode 1) and "6.  YEAR END" (run mode 2).
// Everything it needs comes from the run-parameter file; its only dialogue
// is the output choice of the report frame.  Start-up reads the run
// parameters, the company heading and the chart, opens the transaction file
// for a posting run, asks where the reports go, and then runs the posting
// run or the year-end close.
#include "common/chart.h"
#include "common/fatal.h"
#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/report_frame.h"
#include "common/run_parameters.h"
#include "common/screen.h"
#include "posting/posting_state.h"

namespace {

// Ends the program when there is nothing to post: one key, then the menu.
[[noreturn]] void no_transaction_file() {
  clear_screen();
  print_line("NO TRANSACTION FILE TO PROCESS");
  field_max = 1;
  read_field();
  return_to_menu();
}

void start_up() {
  // The frame's end path (return_to_menu) may be taken before any report.
  use_ledger_style();
  if (file_size(run_parameter_file) == 0) {
    clear_screen();
    print_line("DEFINITION FILE NOT FOUND");
    stop_program(1);
  }
  read_run_parameters(1);
  if (file_size(accounting_name(".DEF")) > 0) read_company_definition(1);
  if (run_mode != 2) {
    if (file_size(accounting_name(".TRF")) == 0) no_transaction_file();
    file_open(accounting_name(".TRF"), 255, transaction_file_no);
  }
  load_chart(chart_file_no);
  choose_output();
}

}  // namespace

void posting_program() {
  start_up();
  if (run_mode == 2) {
    report_date = "NEW YEAR";
    close_year();
    return_to_menu();
  }
  posting_run();
}

void reset_posting_state() {
  reset_library_state();
  posting_state = PostingState{};
}
