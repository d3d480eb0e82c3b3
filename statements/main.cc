// ZQ-STMNT: the program's start.  Its rules are in the other files of this
// folder; program_main starts the program, runs it and reports any error.
#include "common/program.h"
#include "statements/statements_state.h"

int main() {
  return program_main("ZQ-STMNT", FieldInputMode::report_program, reset_statements_state,
                      statements_program);
}
