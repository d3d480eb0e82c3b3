// The balance sheet: assets grouped by account type into current, fixed and
// intangible assets (contra assets indented), liabilities into short-term and
// long-term, then equity with the year's result to date, the totals of both
// sides and, when they differ by more than 0.005, the amount by which the
// accounts are out of balance.  Amounts print with the sign they have in the
// master file; accounts whose balance counts as zero are neither printed nor
// added.
#include "statements/statements_state.h"

#include <array>
#include <string_view>

#include "common/print.h"
#include "common/report_frame.h"

namespace {

struct AccountGroup {
  char account_type;
  const char* heading;
  const char* total_line;
};

constexpr std::array<AccountGroup, 3> asset_groups{{
    {'C', "Current Assets", "Total Current Assets"},
    {'F', "Fixed Assets", "Total Fixed Assets"},
    {'I', "Intangible Assets", "Total Intangible Assets"},
}};

constexpr std::array<AccountGroup, 2> liability_groups{{
    {'S', "Short Term Liabilities", "Total Short Term Liabilities"},
    {'L', "Long Term Liabilities", "Total Long Term Liabilities"},
}};

char entry_position(const std::string& entry, std::size_t position) {
  return entry.size() >= position ? entry[position - 1] : ' ';
}

std::string_view description(const std::string& entry) {
  return entry.size() > 5 ? std::string_view(entry).substr(5, 25) : std::string_view();
}

// An account line: the description at column `column`, the balance at 40.
void print_account(const std::string& entry, int column, Decimal balance) {
  print_items(tab(column), description(entry), tab(40), amount_text(balance));
  next_line();
}

void print_total(std::string_view text, Decimal amount) {
  print_items(tab(15), text, tab(60), amount_text(amount));
  next_line();
}

bool in_group(const std::string& entry, Decimal balance, const AccountGroup& group) {
  return entry_position(entry, 5) == group.account_type && !is_zero_amount(balance);
}

bool group_has_accounts(const std::vector<std::string>& accounts,
                        const std::vector<Decimal>& balances, int count,
                        const AccountGroup& group) {
  for (int i = 1; i <= count; ++i)
    if (in_group(accounts[i], balances[i], group)) return true;
  return false;
}

// One asset or liability group, left out entirely when none of its
// accounts has a balance; contra assets (mark "A") stand at column 10.
void print_group(const std::vector<std::string>& accounts, const std::vector<Decimal>& balances,
                 int count, const AccountGroup& group, bool indent_contra, Decimal& side_total) {
  if (!group_has_accounts(accounts, balances, count, group)) return;
  print_items(tab(1), group.heading);
  next_line();
  group_total = 0;
  for (int i = 1; i <= count; ++i) {
    if (!in_group(accounts[i], balances[i], group)) continue;
    bool contra = indent_contra && entry_position(accounts[i], 4) == 'A';
    print_account(accounts[i], contra ? 10 : 5, balances[i]);
    group_total += balances[i];
    side_total += balances[i];
  }
  print_total(group.total_line, group_total);
  blank_line();
}

void print_assets() {
  print_items(tab(37), "ASSETS");
  next_line();
  blank_line();
  for (const auto& group : asset_groups)
    print_group(asset_accounts, asset_balances, asset_count, group, true, total_assets);
  print_items(tab(1), "TOTAL ASSETS", tab(60), amount_text(total_assets));
  next_line();
  print_double_rule();
}

void print_liabilities() {
  blank_line();
  print_items(tab(29), "LIABILITIES AND EQUITY");
  next_line();
  blank_line();
  for (const auto& group : liability_groups)
    print_group(liability_accounts, liability_balances, liability_count, group, false,
                total_liabilities);
  print_total("Total Liabilities", total_liabilities);
}

// The year's result to date, as the profit-and-loss statement reports it:
// the year totals of the revenue accounts less those of the expense
// accounts, each left out when it counts as zero.
Decimal result_to_date() {
  Decimal income = 0;
  for (int i = 1; i <= revenue_count; ++i) {
    const Decimal& year = year_amount(4, i);
    if (!is_zero_amount(year)) income += year;
  }
  Decimal expenses = 0;
  for (int i = 1; i <= expense_count; ++i) {
    const Decimal& year = year_amount(5, i);
    if (!is_zero_amount(year)) expenses += year;
  }
  return income - expenses;
}

// Every equity account with a balance, whatever its account type, and
// then, until the year-end close has carried it into retained earnings,
// the year's result to date, which belongs to equity as well.
void print_equity() {
  print_items(tab(1), "Equity");
  next_line();
  group_total = 0;
  for (int i = 1; i <= equity_count; ++i) {
    if (is_zero_amount(equity_balances[i])) continue;
    print_account(equity_accounts[i], 5, equity_balances[i]);
    group_total += equity_balances[i];
    total_equity += equity_balances[i];
  }
  const Decimal result = result_to_date();
  if (!is_zero_amount(result)) {
    print_items(tab(5), "Income or loss to date", tab(40), amount_text(result));
    next_line();
    group_total += result;
    total_equity += result;
  }
  print_total("Total Equity", group_total);
  blank_line();
}

void print_balance_totals() {
  print_items(tab(1), "TOTAL LIABILITIES AND EQUITY", tab(60),
              amount_text(total_liabilities + total_equity));
  next_line();
  print_double_rule();
  out_of_balance = total_assets - total_liabilities - total_equity;
  // A difference of exactly 0.005 is not reported.
  if (out_of_balance.abs() > zero_threshold()) {
    print_items(tab(1), "ACCOUNTS OUT OF BALANCE BY ", tab(60), amount_text(out_of_balance));
    next_line();
  }
  blank_line();
}

}  // namespace

void balance_sheet() {
  page_title = "Balance Sheet ";
  new_page();
  print_assets();
  print_liabilities();
  print_equity();
  print_balance_totals();
}
