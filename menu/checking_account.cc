// Menu choice 9: the checking account that checks are drawn on.  Any
// account of the chart is accepted, by code or description, with L for a
// list; the title stays in view while the account is asked.
#include "common/run_parameters.h"
#include "menu/menu_state.h"

void ask_checking_account() {
  show_question("ENTER THE CHECKING ACCOUNT NUMBER");
  prompt_mode = 2;
  ask_account();
  checking_account = current_account;
}
