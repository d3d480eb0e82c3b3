// F4 shows the balance of one account of the current balances (for
// revenue and expense accounts, the amount of one month).
#include <string>

#include "common/chart.h"
#include "common/print.h"
#include "common/screen.h"
#include "common/values.h"
#include "menu/menu_state.h"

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
