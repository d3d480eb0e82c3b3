// ZQ-POSTG: the program's start.  Its rules are in the other files of this
// folder; program_main starts the program, runs it and reports any error.
#include "common/program.h"
#include "posting/posting_state.h"

int main() {
  return program_main("ZQ-POSTG", FieldInputMode::report_program, reset_posting_state,
                      posting_program);
}
