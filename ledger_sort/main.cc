// ZQ-GLSRT: the program's start.  Its rules are in the other files of this
// folder; program_main starts the program, runs it and reports any error.
#include "common/program.h"
#include "ledger_sort/ledger_sort_state.h"

int main() {
  return program_main("ZQ-GLSRT", FieldInputMode::report_program, reset_ledger_sort_state,
                      ledger_sort_program, fatal_error_report);
}
