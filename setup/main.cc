// ZQ-INITL: the program's start.  Its rules are in the other files of this
// folder; program_main starts the program, runs it and reports any error.
#include "common/program.h"
#include "setup/setup_state.h"

int main() {
  return program_main("ZQ-INITL", FieldInputMode::menu_program, reset_setup_state, setup_program);
}
