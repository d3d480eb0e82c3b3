// The account balance lists, printed from the balances in memory after the
// posting run or the year-end close: assets, liabilities and equity as of
// the report date; for each month with revenue that month's revenue by
// account and then the year's revenue by account; the same for expenses.
// Each list starts on a new page and ends with a total; accounts whose
// amount is zero are left out.  The pages are numbered from 1 again and the
// first one carries the company heading.
#include "common/chart.h"
#include "common/print.h"
#include "common/report_frame.h"
#include "common/screen.h"
#include "common/values.h"
#include "posting/posting_state.h"

namespace {

void account_line(const std::string& entry, Decimal amount) {
  print_items(mid_view(entry, 1, 4), " ", mid_view(entry, 5, 30), tab(52),
              in_picture(report_picture, amount));
  next_line();
}

void total_lines(Decimal total) {
  print_line(" ");
  next_line();
  print_items("TOTAL", tab(52), in_picture(report_picture, total));
  next_line();
}

void start_list(const std::string& title) {
  page_title = title;
  line_count = 0;
  new_page();
}

void list_class_balances(int account_class, const std::string& title) {
  start_list(title);
  const std::vector<std::string>& accounts = class_accounts(account_class);
  const std::vector<Decimal>& balances = class_balances(account_class);
  Decimal total = 0;
  for (int i = 1; i <= class_count(account_class); ++i) {
    if (!is_zero_amount(balances[i])) account_line(accounts[i], balances[i]);
    total += balances[i];
  }
  total_lines(total);
  fill_page(true);
}

// One list per month whose amounts do not add up to zero, its pages titled
// with the month (page_date) instead of the report date; each listed
// amount is added to the account's year-to-date figure.
void list_months(int account_class, const std::string& title, std::vector<Decimal>& ytd) {
  const std::vector<std::string>& accounts = class_accounts(account_class);
  const std::vector<MonthAmounts>& amounts = class_amounts(account_class);
  const int count = class_count(account_class);
  for (int month = 1; month <= 12; ++month) {
    Decimal month_total = 0;
    for (int i = 1; i <= count; ++i) month_total += amounts[i][month];
    if (is_zero_amount(month_total)) continue;
    page_title = title;
    line_count = 0;
    page_date = "MONTH " + number_text(month);
    new_page();
    bool left_out_nonzero = false;
    for (int i = 1; i <= count; ++i) {
      const Decimal amount = amounts[i][month];
      if (is_zero_amount(amount)) {
        left_out_nonzero = left_out_nonzero || !amount.is_zero();
        continue;
      }
      ytd[i] += amount;
      account_line(accounts[i], amount);
    }
    // The total of the listed amounts: the month's total, unless an amount
    // left out was not exactly zero (adding a zero changes no sum).
    Decimal month_sum = month_total;
    if (left_out_nonzero) {
      month_sum = 0;
      for (int i = 1; i <= count; ++i) {
        if (!is_zero_amount(amounts[i][month])) month_sum += amounts[i][month];
      }
    }
    total_lines(month_sum);
    fill_page(true);
  }
}

// The year's figures by account; returns their total.
Decimal summary_lines(int account_class, const std::vector<Decimal>& ytd) {
  const std::vector<std::string>& accounts = class_accounts(account_class);
  Decimal total = 0;
  for (int i = 1; i <= class_count(account_class); ++i) {
    if (!is_zero_amount(ytd[i])) account_line(accounts[i], ytd[i]);
    total += ytd[i];
  }
  return total;
}

void use_balance_list_style() {
  report_style.title = TitleLayout::balance_lists;
  report_style.full_when_greater = true;
}

}  // namespace

void list_balances() {
  use_balance_list_style();
  fill_page(true);
  ytd_revenue.assign(revenue_count + 1, Decimal(0));
  ytd_expense.assign(expense_count + 1, Decimal(0));
  page_number = 1;

  list_class_balances(1, "LIST OF ASSETS AS OF ");
  list_class_balances(2, "LIST OF LIABLITIES AS OF ");
  list_class_balances(3, "LIST OF EQUITY AS OF ");

  list_months(4, "LIST OF REVENUE FOR ", ytd_revenue);
  page_date.clear();
  start_list("SUMMARY OF REVENUE TO ");
  total_lines(summary_lines(4, ytd_revenue));
  fill_page(true);

  list_months(5, "LIST OF EXPENSES FOR ", ytd_expense);
  page_date.clear();
  start_list("SUMMARY OF EXPENSES TO ");
  const Decimal expense_sum = summary_lines(5, ytd_expense);
  print_line(" ");
  next_line();
  print_items("TOTAL", tab(52), in_picture(report_picture, expense_sum));

  if (continuous_forms == 0) {
    print_line(" ");
    set_output(Device::console);
    field_max = 1;
    read_field();
  }
}
