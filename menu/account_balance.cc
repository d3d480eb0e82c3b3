// The current balances in memory: every saved transaction is applied to
// them at once, and F4 shows the balance of one account (for revenue and
// expense accounts, the amount of one month).
#include <string>

#include "common/chart.h"
#include "common/print.h"
#include "common/screen.h"
#include "common/values.h"
#include "menu/menu_state.h"

namespace {

// Adds the amount to every account of the class whose code is `code`; for
// revenue and expense accounts to the amount of month `month`.
void add_to_accounts(const std::string& code, Decimal amount, int month) {
  if (code.empty() || code[0] < '1' || code[0] > '5') return;
  const int account_class = code[0] - '0';
  const std::vector<std::string>& accounts = class_accounts(account_class);
  for (int i = 1; i <= class_count(account_class); ++i) {
    if (account_code(accounts[i]) != code) continue;
    if (account_class <= 3) {
      class_balances(account_class)[i] += amount;
    } else if (month >= 1 && month <= 12) {
      class_amounts(account_class)[i][month] += amount;
    }
  }
}

}  // namespace

// Applies a transaction entry just saved: a check takes its amount out of
// the check account (looked for among the assets only); every split adds its
// amount to its account.  The amount field of a deposit or an adjustment
// is not applied.
void update_current_balances(const std::string& entry) {
  if (entry.size() < 17) return;
  const int month = parse_number(entry.substr(8, 2)).to_integer();
  const std::size_t memo_start = entry.find('*', 16);
  if (memo_start == std::string::npos) return;
  const std::size_t memo_end = entry.find('*', memo_start + 1);
  if (memo_end == std::string::npos) return;
  const std::size_t amount_end = entry.find('*', memo_end + 1);
  if (amount_end == std::string::npos) return;

  if (entry[16] == 'C') {
    const std::size_t tilde = entry.find('~', 16);
    if (tilde != std::string::npos && tilde < memo_start) {
      const std::string check_account = entry.substr(tilde + 1, 4);
      const Decimal amount = parse_number(entry.substr(memo_end + 1, amount_end - memo_end - 1));
      if (check_account[0] == '1') add_to_accounts(check_account, -amount, month);
    }
  }

  std::size_t position = amount_end + 1;
  while (position < entry.size() && entry[position] != '*') {
    const std::size_t split_end = entry.find('*', position);
    if (split_end == std::string::npos || split_end < position + 5) break;
    const std::string code = entry.substr(position, 4);
    add_to_accounts(code, parse_number(entry.substr(position + 5, split_end - position - 5)), month);
    position = split_end + 1;
  }
}

// F4: an account, for revenue and expenses a month, then its balance.
void show_account_balance() {
  prompt_mode = 1;
  ask_account();
  const int account_class = current_account[0] - '0';
  int month = 0;
  if (account_class >= 4) {
    while (true) {
      clear_screen();
      locate(16, 0);
      print_line("ENTER MONTH");
      field_max = 2;
      read_field();
      month = parse_number(field_text).to_integer();
      if (month >= 1 && month <= 12) break;
    }
  }
  clear_screen();
  locate(0, 0);
  print_line("PRESS ANY KEY TO RETURN");
  const std::string& entry = class_accounts(account_class)[found_index];
  const Decimal balance = account_class <= 3 ? class_balances(account_class)[found_index]
                                             : class_amounts(account_class)[found_index][month];
  locate(10, 0);
  std::string piece = entry.size() > 4 ? entry.substr(4, 30) : "";
  print_line(account_code(entry) + " " + piece + format_picture(amount_picture, balance));
  field_max = 1;
  read_field();
}
