// The profit-and-loss statement, printed on a new page right after the
// balance sheet: each revenue and expense account's total of its twelve
// months, gross income, total expenses, the net income or loss, and the
// retained earnings that the year-end close will produce from the balance of
// the retained-earnings account (the first equity account of type "R").
// Books without such an account show a previous balance of 0.00, so that the
// statement still shows the year's result.
#include "statements/statements_state.h"

#include <string_view>

#include "common/chart.h"
#include "common/print.h"
#include "common/report_frame.h"

namespace {

// Revenue and expense entries carry no account type: the description is
// positions 5-29.
std::string_view description(const std::string& entry) {
  return entry.size() > 4 ? std::string_view(entry).substr(4, 25) : std::string_view();
}

// Prints every account of the class whose year total is not zero and
// returns the sum of the printed totals.
Decimal print_year_totals(int account_class) {
  const std::vector<std::string>& accounts = class_accounts(account_class);
  group_total = 0;
  for (int i = 1; i <= class_count(account_class); ++i) {
    year_total = year_amount(account_class, i);
    if (is_zero_amount(year_total)) continue;
    print_items(tab(5), description(accounts[i]), tab(40), amount_text(year_total));
    next_line();
    group_total += year_total;
  }
  return group_total;
}

void print_amount_line(int column, std::string_view text, Decimal amount) {
  print_items(tab(column), text, tab(60), amount_text(amount));
  next_line();
}

void find_retained_account() {
  retained_account = 0;
  for (int i = 1; i <= equity_count; ++i) {
    if (equity_accounts[i].size() >= 5 && equity_accounts[i][4] == 'R') {
      retained_account = i;
      return;
    }
  }
}

void print_income_and_expenses() {
  blank_line();
  print_items(tab(1), "Income");
  next_line();
  gross_income += print_year_totals(4);
  print_amount_line(15, "Gross Income", group_total);
  blank_line();
  blank_line();
  print_items(tab(1), "Expenses");
  next_line();
  total_expenses += print_year_totals(5);
  print_amount_line(15, "Total Expenses", group_total);
  blank_line();
  net_income = gross_income - total_expenses;
  print_amount_line(1, "NEXT INCOME OR LOSS BEFORE FEDERAL TAXES", net_income);
  blank_line();
}

void print_retained_earnings() {
  find_retained_account();
  Decimal previous = retained_account > 0 ? equity_balances[retained_account] : Decimal(0);
  print_amount_line(1, "PREVIOUS RETAINED EARNINGS", previous);
  blank_line();
  print_amount_line(5, "ADD: Income or loss, " + report_date, net_income);
  print_double_rule();
  print_amount_line(1, "RETAINED EARNINGS " + report_date, previous + net_income);
  // The last line ends the report: it is not counted, and the page is not
  // filled out.
  print_items(tab(60), std::string(amount_picture.size(), '='));
}

}  // namespace

void profit_and_loss() {
  fill_page(false);
  page_title = "Profit and Loss ";
  new_page();
  print_income_and_expenses();
  print_retained_earnings();
}
