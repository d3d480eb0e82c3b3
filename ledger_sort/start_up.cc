// ZQ-GLSRT start: the run parameters, the chart and the company heading, the
// output choice, the questions for the master file and the transaction
// files, then the gathering, the sort phase, the merge and the general
// ledger.  Also the program's own fatal-error report, which adds the heads
// of the three work files, the step under way and the last ledger record to
// the message of the common handler.
#include "common/chart.h"
#include "common/fatal.h"
#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/report_frame.h"
#include "common/run_parameters.h"
#include "common/screen.h"
#include "ledger_sort/ledger_sort_state.h"

namespace {

// The report frame as the general ledger uses it.
void set_report_style() {
  report_style.destination_question = "ENTER S TO PRINT ON THE SCREEN INSTEAD OF PRINTER";
  report_style.destination_column = 0;
  report_style.screen_lines_per_page = 16;
  report_style.ledger_sort_questions = true;
  report_style.full_when_greater = true;
  report_style.fill_lines_counted = false;
  report_style.next_page_prompt_row = 22;
  report_style.continue_prompt_at_column_8 = true;
  report_style.title = TitleLayout::general_ledger;
  report_style.discard_waiting_keys = false;
  report_style.work_files = {work_file_name(1), work_file_name(2), work_file_name(3)};
  report_style.amount_picture = ledger_picture;
}

void load_company_heading() {
  if (file_size(accounting_name(".DEF")) == 0) {
    print_line("DEF FILE NOT FOUND");
    end_after_message();
  }
  read_company_definition(setup_file_no);
}

void start() {
  read_run_parameters(setup_file_no);
  load_chart(setup_file_no);
  load_company_heading();
  // From here on the user may exchange diskettes before naming the
  // transaction files.
  disk_reset();
  set_report_style();
  choose_output();
  for (int k = 1; k <= last_work_file; ++k) merge_heads[k] = high_value;
  records_before = 0;
  records_in_file = 0;
  work_file_no = 1;
  set_output(Device::console);
  ask_master_name();
  ask_transaction_files();
}

}  // namespace

void fatal_error_report(const RunTimeError& error) {
  set_output(Device::console);
  print_error_message(error);
  if (!error_has_message(error.code)) {
    print_line("SORT1 " + merge_head(1));
    print_line("SORT2 " + merge_head(2));
    print_line("SORT3 " + merge_head(3));
    print_line(step_marker);
    print_line(ledger_record);
  }
  try {
    file_close_all();
  } catch (const RunTimeError&) {
    // A file that cannot be written now stays as it was on disk.
  }
  stop_program(1);
}

void end_after_message() {
  file_close_all();
  stop_program(1);
}

void ledger_sort_program() {
  start();
  gather_transactions();
  sort_work_files();
  open_merge();
  general_ledger();
}

void reset_ledger_sort_state() {
  reset_library_state();
  ledger_sort_state = LedgerSortState{};
}
