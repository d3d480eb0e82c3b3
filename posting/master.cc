// The master file: the balance of every asset, liability and equity account
// and the twelve monthly amounts of every revenue and expense account, one
// record (account code, amount) per balance, in chart order: assets,
// liabilities, equity, then for each month the revenue accounts and the
// expense accounts.  `load_master` reads it into the class tables,
// `write_master` writes the new master file and the current-balances file.
//
// Reading realigns: a record whose code is not that of the account at its
// position belongs to a later account of the group (one group is a class,
// or one month of a class); the accounts passed over, inserted into the
// chart after the file was written, start at zero.  A record that finds no
// later account of its group has no place in it:
// - when it plainly opens a later group (a class still to be read, or for
//   revenue and expenses an account number below the one read before it,
//   the next month's first record), it is left for that group and the rest
//   of this group starts at zero;
// - otherwise it is the record of an account no longer in the chart: it is
//   passed over and the position takes the next record.
// So when accounts were added to the chart or removed from it after the
// master file was written, every record reaches its own account or none.
#include "common/chart.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "common/values.h"
#include "posting/posting_state.h"

namespace {

MasterRecord next_record() {
  if (record_waiting) {
    record_waiting = false;
    return waiting_record;
  }
  MasterRecord record;
  read_items(master_file_no, {&record.code, &record.amount});
  return record;
}

// True when a group of class `record_class` still follows the group being
// read (class `group_class`, month `month` for revenue and expenses).
bool later_group(int record_class, int group_class, int month) {
  if (record_class == 0 || class_count(record_class) == 0) return false;
  if (group_class <= 3) return record_class > group_class;
  if (record_class <= 3) return false;
  if (record_class == group_class) return month < 12;
  return group_class == 4 || month < 12;
}

// Reads one group of records into `group_amounts` (positions 1 to the
// class's count); returns the sum placed.
Decimal read_group(int group_class, int month) {
  const std::vector<std::string>& accounts = class_accounts(group_class);
  const int count = class_count(group_class);
  group_amounts.assign(count + 1, Decimal(0));
  Decimal placed = 0;
  std::string previous_number;
  int i = 1;
  while (i <= count) {
    const MasterRecord record = next_record();
    const std::string number = record.code.substr(0, 3);
    int place = i;
    while (place <= count && !has_code(accounts[place], record.code)) ++place;
    if (place > count) {
      const int record_class = code_class(record.code);
      bool opens_later = later_group(record_class, group_class, month);
      if (record_class == group_class) {
        opens_later = opens_later && !previous_number.empty() && text_less(number, previous_number);
      }
      if (!opens_later) {
        previous_number = number;
        continue;
      }
      record_waiting = true;
      waiting_record = record;
      break;
    }
    group_amounts[place] = record.amount;
    placed += record.amount;
    previous_number = number;
    i = place + 1;
  }
  return placed;
}

void read_balances(int account_class) {
  read_group(account_class, 0);
  std::vector<Decimal>& balances = class_balances(account_class);
  for (int i = 1; i <= class_count(account_class); ++i) balances[i] = group_amounts[i];
}

Decimal read_month(int account_class, int month) {
  const Decimal placed = read_group(account_class, month);
  std::vector<MonthAmounts>& amounts = class_amounts(account_class);
  for (int i = 1; i <= class_count(account_class); ++i) amounts[i][month] = group_amounts[i];
  return placed;
}

void write_records(int file_no) {
  for (int account_class = 1; account_class <= 3; ++account_class) {
    const std::vector<std::string>& accounts = class_accounts(account_class);
    const std::vector<Decimal>& balances = class_balances(account_class);
    for (int i = 1; i <= class_count(account_class); ++i) {
      write_record(file_no, {account_code(accounts[i]), balances[i]});
    }
  }
  for (int month = 1; month <= 12; ++month) {
    for (int account_class = 4; account_class <= 5; ++account_class) {
      const std::vector<std::string>& accounts = class_accounts(account_class);
      const std::vector<MonthAmounts>& amounts = class_amounts(account_class);
      for (int i = 1; i <= class_count(account_class); ++i) {
        write_record(file_no, {account_code(accounts[i]), amounts[i][month]});
      }
    }
  }
}

// The year-end changes: the year's result into every retained-earnings
// account, every revenue and expense amount to zero.
void close_books() {
  const Decimal result = revenue_total - expense_total;
  for (int i = 1; i <= equity_count; ++i) {
    if (mid(equity_accounts[i], 5, 1) == "R") equity_balances[i] += result;
  }
  for (int i = 1; i <= revenue_count; ++i) revenue_amounts[i] = MonthAmounts{};
  for (int i = 1; i <= expense_count; ++i) expense_amounts[i] = MonthAmounts{};
}

}  // namespace

void load_master() {
  file_open(accounting_name(".MRF"), 0, master_file_no);
  record_waiting = false;
  revenue_total = 0;
  expense_total = 0;
  for (int account_class = 1; account_class <= 3; ++account_class) read_balances(account_class);
  for (int month = 1; month <= 12; ++month) {
    revenue_total += read_month(4, month);
    expense_total += read_month(5, month);
  }
  file_close(master_file_no);
}

void write_master(int mode) {
  if (mode == 2) close_books();
  file_create(accounting_name(".NMF"), 0, master_file_no);
  write_records(master_file_no);
  file_close(master_file_no);
  file_create(accounting_name(".CUR"), 0, master_file_no);
  write_records(master_file_no);
  file_close(master_file_no);
}
