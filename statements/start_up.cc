// ZQ-STMNT start-up and end: the run parameters and company heading, the
// output choice, the chart and the master file, then the balance sheet and
// the profit-and-loss statement in one report, and the closing note before
// the program returns to the main menu.
#include "statements/statements_state.h"

#include "common/chart.h"
#include "common/fatal.h"
#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/report_frame.h"
#include "common/run_parameters.h"
#include "common/screen.h"

namespace {

// Without the run-parameter file the program cannot know its books; it ends
// without returning to the menu.
void read_parameters() {
  if (file_size(run_parameter_file) == 0) {
    clear_screen();
    print_line("DEFINITION FILE NOT FOUND");
    file_close_all();
    stop_program(1);
  }
  read_run_parameters(parameter_file_no);
  // Without a company definition file the heading lines stay empty.
  if (file_size(accounting_name(".DEF")) > 0) read_company_definition(parameter_file_no);
}

}  // namespace

void statements_program() {
  page_number = 1;
  read_parameters();
  // The frame's defaults are this program's.
  report_style = ReportStyle{};
  choose_output();
  load_chart(chart_file_no, false);  // the master's months are only added up
  read_statement_master();
  line_count = 0;
  balance_sheet();
  profit_and_loss();
  finish_statements();
}

void finish_statements() {
  set_output(Device::console);
  print_line("Profit or loss will be added to retained earnings for next year");
  print_line("when you run the YEAR END option.");
  print_items({});
  field_max = 1;
  read_field();
  return_to_menu();
}

void reset_statements_state() {
  reset_library_state();
  statements_state = StatementsState{};
}
