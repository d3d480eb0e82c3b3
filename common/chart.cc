// The chart of accounts: the five class tables and `load_chart`, which reads
// them from the chart file.
#include "common/chart.h"

#include <algorithm>

#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "common/screen.h"

int& class_count(int account_class) {
  switch (account_class) {
    case 1:
      return asset_count;
    case 2:
      return liability_count;
    case 3:
      return equity_count;
    case 4:
      return revenue_count;
    default:
      return expense_count;
  }
}

std::vector<std::string>& class_accounts(int account_class) {
  switch (account_class) {
    case 1:
      return asset_accounts;
    case 2:
      return liability_accounts;
    case 3:
      return equity_accounts;
    case 4:
      return revenue_accounts;
    default:
      return expense_accounts;
  }
}

std::vector<Decimal>& class_balances(int account_class) {
  switch (account_class) {
    case 1:
      return asset_balances;
    case 2:
      return liability_balances;
    default:
      return equity_balances;
  }
}

std::vector<MonthAmounts>& class_amounts(int account_class) {
  return account_class == 4 ? revenue_amounts : expense_amounts;
}

void create_class_tables(int account_class, int count, bool month_tables) {
  const std::size_t size = static_cast<std::size_t>(std::max(count, 0)) + 1;
  class_count(account_class) = count;
  class_accounts(account_class).assign(size, std::string());
  if (account_class <= 3)
    class_balances(account_class).assign(size, Decimal());
  else if (month_tables)
    class_amounts(account_class).assign(size, MonthAmounts{});
  else
    class_amounts(account_class).clear();
}

std::string account_code(const std::string& entry) { return entry.substr(0, 4); }

namespace {

constexpr int largest_class = 99;  // set-up takes at most 99 accounts a class

// The end of a chart that cannot be read whole: the last count and the last
// entry that could be read, then the program stops.
[[noreturn]] void chart_damaged(const PrintPart& last_count, const std::string& last_entry) {
  print_items({"THE LAST NUMBER OF ACCOUNTS WAS ", last_count});
  print_line("THE LAST ACCOUNT WAS " + last_entry);
  file_close_all();
  stop_program(1);
}

}  // namespace

void load_chart(int file_no, bool month_tables) {
  const std::string chart = accounting_name(".ACT");
  if (file_size(chart) == 0) {
    clear_screen();
    print_line("FILE NOT FOUND " + accounting_drive + accounting_file);
    file_close_all();
    stop_program(1);
  }
  for (int c = 1; c <= 5; ++c) create_class_tables(c, 0, month_tables);
  file_open(chart, 0, file_no);
  on_end_of_file(file_no);
  int last_count = 0;
  std::string last_entry;
  try {
    for (int c = 1; c <= 5; ++c) {
      // A count outside 0 to 99 cannot be a class of this system: the chart
      // is damaged, whatever follows it.
      std::string count_text;
      read_items(file_no, {&count_text});
      bool in_range = true;
      const int count = integer_value(count_text, in_range);
      if (!in_range) {
        std::string digits;
        for (char ch : count_text)
          if (ch != ' ') digits += ch;
        chart_damaged(parse_number(digits), last_entry);
      }
      last_count = count;
      if (count < 0 || count > largest_class) chart_damaged(count, last_entry);
      create_class_tables(c, count, month_tables);
      auto& entries = class_accounts(c);
      for (int i = 1; i <= count; ++i) {
        read_items(file_no, {&entries[i]});
        last_entry = entries[i];
      }
    }
  } catch (const EndOfData&) {
    chart_damaged(last_count, last_entry);
  }
  file_close(file_no);
}
