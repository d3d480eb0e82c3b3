// The checking account that checks are drawn on.  It must be an asset
// account of the chart that is not a contra account, so that the current
// balances, the posting run and the general ledger all take a check off the
// same account.  At start (and when F3 loads other books whose chart lacks
// the account in use) it is "100 " when the chart has that asset account,
// otherwise the first asset account of the chart that is not a contra
// account.  Menu choice 9 changes it: any such account, by code or
// description, with L for a list; the title stays in view while the account
// is asked, and any other account is refused like an account not found.
#include "common/chart.h"
#include "common/run_parameters.h"
#include "menu/menu_state.h"

bool is_checking_account(const std::string& code) {
  if (code.size() != 4 || code[0] != '1' || code[3] != ' ') return false;
  for (int i = 1; i <= asset_count; ++i) {
    if (account_code(asset_accounts[i]) == code) return true;
  }
  return false;
}

void default_checking_account() {
  checking_account = "100 ";
  if (is_checking_account(checking_account)) return;
  for (int i = 1; i <= asset_count; ++i) {
    const std::string code = account_code(asset_accounts[i]);
    if (is_checking_account(code)) {
      checking_account = code;
      return;
    }
  }
  // A chart without a plain asset account: checks keep "100 ", which the
  // posting run takes off the first asset account.
  checking_account = "100 ";
}

void ask_checking_account() {
  for (;;) {
    show_question("ENTER THE CHECKING ACCOUNT NUMBER");
    prompt_mode = 2;
    ask_account();
    if (is_checking_account(current_account)) break;
    pending_message = " INVALID ACCOUNT # " + current_account;
  }
  checking_account = current_account;
}
