// ZQ-MENU: the program's start.  Its rules are in the other files of this
// folder; program_main starts the program, runs it and reports any error.
#include "common/program.h"
#include "menu/menu_state.h"

int main() {
  return program_main("ZQ-MENU", FieldInputMode::menu_program, reset_menu_state, menu_program);
}
