// Reading the master file for the statements.  The records stand in chart
// order: the asset, liability and equity balances, then for each month the
// revenue and expense amounts.  Each record's account code must be the
// chart's account at that place; a master file written for another chart
// would otherwise put its amounts against the wrong accounts, so the first
// account that differs is named on the screen and the program goes back to
// the menu without printing anything.  A master file that ends early ends
// the program with "FILES ARE NOT THE EXPECTED LENGTH".
#include "statements/statements_state.h"

#include "common/chart.h"
#include "common/print.h"
#include "common/record_file.h"
#include "common/report_frame.h"
#include "common/run_parameters.h"
#include "common/screen.h"

namespace {

// The account number and contra mark of a code, without a blank contra mark.
std::string shown_code(const std::string& code) {
  std::string shown = code;
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

// The chart account's description: positions 6-30 for classes 1-3,
// positions 5-29 for revenue and expenses.
std::string description(int account_class, const std::string& entry) {
  std::size_t from = account_class <= 3 ? 5 : 4;
  return entry.size() > from ? entry.substr(from, 25) : std::string();
}

[[noreturn]] void report_mismatch(int account_class, const std::string& entry, int month,
                                  const std::string& code_read) {
  file_close(master_file_no);
  set_output(Device::console);
  clear_screen();
  locate(12, 0);
  print_line("MASTER FILE " + accounting_name(".MRF") + " DOES NOT MATCH THE CHART OF ACCOUNTS");
  std::string account = "THE CHART'S ACCOUNT " + shown_code(account_code(entry)) + " " +
                        description(account_class, entry);
  if (month > 0) account += ", MONTH " + std::to_string(month);
  print_line(account);
  print_items({"IS RECORD", master_record_number,
               "OF THE MASTER FILE, WHICH HOLDS ACCOUNT " + shown_code(code_read)});
  print_items({});
  print_line("NO STATEMENTS PRINTED.  PRESS ANY KEY TO RETURN TO THE MENU");
  field_max = 1;
  read_field();
  return_to_menu();
}

// Reads the next master record, which must be for `entry` of the class.
Decimal read_amount(int account_class, const std::string& entry, int month) {
  std::string_view code;  // a view of the open file's data
  Decimal amount;
  read_items(master_file_no, {&code, &amount});
  ++master_record_number;
  // The account code is the chart entry's first four characters.
  if (!is_account_code(code, entry))
    report_mismatch(account_class, entry, month, std::string(code));
  return amount;
}

void read_balances(int account_class) {
  auto& accounts = class_accounts(account_class);
  auto& balances = class_balances(account_class);
  const int count = class_count(account_class);
  for (int i = 1; i <= count; ++i) balances[i] = read_amount(account_class, accounts[i], 0);
}

// The statements keep no month amounts: each month's amount is added to
// the account's year total as it is read, month 1 first.
void read_month(int account_class, int month) {
  auto& accounts = class_accounts(account_class);
  auto& years = account_class == 4 ? revenue_years : expense_years;
  const int count = class_count(account_class);
  for (int i = 1; i <= count; ++i)
    years[static_cast<std::size_t>(i)] += read_amount(account_class, accounts[i], month);
}

}  // namespace

void read_statement_master() {
  master_record_number = 0;
  file_open(accounting_name(".MRF"), 0, master_file_no);
  for (int account_class = 1; account_class <= 3; ++account_class) read_balances(account_class);
  revenue_years.assign(static_cast<std::size_t>(revenue_count) + 1, Decimal(0));
  expense_years.assign(static_cast<std::size_t>(expense_count) + 1, Decimal(0));
  for (int month = 1; month <= 12; ++month) {
    read_month(4, month);
    read_month(5, month);
  }
  file_close(master_file_no);
}

const Decimal& year_amount(int account_class, int i) {
  return (account_class == 4 ? revenue_years : expense_years)[static_cast<std::size_t>(i)];
}
