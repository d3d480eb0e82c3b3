// The master file: the balance of every asset, liability and equity account
// and the twelve monthly amounts of every revenue and expense account, one
// record (account code, amount) per balance, in chart order: assets,
// liabilities, equity, then for each month the revenue accounts and the
// expense accounts.  `load_master` reads it into the class tables,
// `write_master` writes the new master file and the current-balances file.
//
// Reading realigns.  The file is cut into its groups first (one group is a
// class, or one month of a class): the records of classes 1, 2 and 3 stand
// in three runs, and what follows is twelve equal months, each the revenue
// records and then the expense records.  Within a group every record goes
// to the first account, from the position after the last one filled, that
// has its code; the accounts passed over, inserted into the chart after the
// file was written, start at zero, and a record that finds no such account
// (an account no longer in the chart) is passed over and posts nothing.
// Because the groups are cut by the file's own layout, a record never
// reaches another group: accounts added at the end of a class start at zero
// and accounts removed from it leave every other amount in its place and
// month.  A file that holds exactly the chart's records is read by position.
// A file that cannot be cut so (its end is missing) is the run-time error
// "EF", FILES ARE NOT THE EXPECTED LENGTH, before anything is written.
#include "common/chart.h"
#include "common/fatal.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "common/values.h"
#include "posting/posting_state.h"

namespace {

void open_master_file() {
  file_open(accounting_name(".MRF"), 0, master_file_no);
  on_end_of_file(master_file_no);
}

// The next record of the open master file; false at its end.
bool next_master_record(MasterRecord& record) {
  try {
    read_items(master_file_no, {&record.code, &record.amount});
  } catch (const EndOfData&) {
    return false;
  }
  return true;
}

// Reads every record of the master file into master_records.  The table
// is made at the size of a file written for this chart before it is filled
// (a table that grows is copied and touches new memory at every step); a
// file of another size only makes it grow or leaves room unused.
void read_master_records() {
  master_records.clear();
  master_records.reserve(static_cast<std::size_t>(class_count(1) + class_count(2) + class_count(3) +
                                                  12 * (class_count(4) + class_count(5))));
  open_master_file();
  MasterRecord record;
  while (next_master_record(record)) master_records.push_back(record);
}

// Reads a master file that begins with exactly the chart's records, in
// order, straight into the class tables, every record into the account at
// its own place; the rest of the file is read and passed over.  False at
// the first record that is not the chart's (or when the file ends before
// the chart's records do): the tables then hold some of the file's
// amounts, and the realigning read sets every one of them again.
bool read_by_position() {
  open_master_file();
  MasterRecord record;
  for (int account_class = 1; account_class <= 3; ++account_class) {
    const std::vector<std::string>& accounts = class_accounts(account_class);
    std::vector<Decimal>& balances = class_balances(account_class);
    for (int i = 1; i <= class_count(account_class); ++i) {
      if (!next_master_record(record) || !has_code(accounts[i], record.code)) return false;
      balances[i] = record.amount;
    }
  }
  for (int month = 1; month <= 12; ++month) {
    for (int account_class = 4; account_class <= 5; ++account_class) {
      const std::vector<std::string>& accounts = class_accounts(account_class);
      std::vector<MonthAmounts>& amounts = class_amounts(account_class);
      for (int i = 1; i <= class_count(account_class); ++i) {
        if (!next_master_record(record) || !has_code(accounts[i], record.code)) return false;
        amounts[i][month] = record.amount;
      }
    }
  }
  while (next_master_record(record)) {
  }
  return true;
}

// Closes the master file; the records read from it go with it.
void close_master_file() {
  master_records.clear();
  file_close(master_file_no);
}

// The group ranges of a file written for another chart, from its own layout.
// A record whose code has no class digit counts in the class of the record
// before it.
void file_groups(GroupRange (&balances)[4], GroupRange (&months)[13][6]) {
  const std::size_t total = master_records.size();
  std::vector<int> classes(total);
  int previous = 1;
  for (std::size_t k = 0; k < total; ++k) {
    const int record_class = code_class(master_records[k].code);
    classes[k] = record_class == 0 ? previous : record_class;
    previous = classes[k];
  }
  std::size_t k = 0;
  for (int account_class = 1; account_class <= 3; ++account_class) {
    balances[account_class].begin = k;
    while (k < total && classes[k] <= account_class) ++k;
    balances[account_class].end = k;
  }
  const std::size_t rest = total - k;
  if (rest % 12 != 0) raise_error("EF");
  const std::size_t month_length = rest / 12;
  if (month_length == 0 && revenue_count + expense_count > 0) raise_error("EF");
  std::size_t revenue_length = 0;
  while (revenue_length < month_length && classes[k + revenue_length] != 5) ++revenue_length;
  for (int month = 1; month <= 12; ++month) {
    months[month][4] = {k, k + revenue_length};
    months[month][5] = {k + revenue_length, k + month_length};
    for (int account_class = 4; account_class <= 5; ++account_class) {
      for (std::size_t j = months[month][account_class].begin; j < months[month][account_class].end;
           ++j) {
        if (classes[j] != account_class) raise_error("EF");
      }
    }
    k += month_length;
  }
}

// Places the records of one group into `group_amounts` (positions 1 to the
// class's count; the accounts no record reaches hold zero).
void place_group(int account_class, GroupRange range) {
  const std::vector<std::string>& accounts = class_accounts(account_class);
  const int count = class_count(account_class);
  group_amounts.assign(count + 1, Decimal(0));
  int i = 1;
  for (std::size_t k = range.begin; k < range.end; ++k) {
    const MasterRecord& record = master_records[k];
    int position = i;
    while (position <= count && !has_code(accounts[position], record.code)) ++position;
    if (position > count) continue;
    group_amounts[position] = record.amount;
    i = position + 1;
  }
}

void write_records(int file_no) {
  for (int account_class = 1; account_class <= 3; ++account_class) {
    const std::vector<std::string>& accounts = class_accounts(account_class);
    const std::vector<Decimal>& balances = class_balances(account_class);
    for (int i = 1; i <= class_count(account_class); ++i) {
      write_record(file_no, {mid_view(accounts[i], 1, 4), balances[i]});
    }
  }
  for (int month = 1; month <= 12; ++month) {
    for (int account_class = 4; account_class <= 5; ++account_class) {
      const std::vector<std::string>& accounts = class_accounts(account_class);
      const std::vector<MonthAmounts>& amounts = class_amounts(account_class);
      for (int i = 1; i <= class_count(account_class); ++i) {
        write_record(file_no, {mid_view(accounts[i], 1, 4), amounts[i][month]});
      }
    }
  }
}

// The year-end changes: the year's result into every retained-earnings
// account, every revenue and expense amount to zero.
void close_books() {
  const Decimal result = year_total(4) - year_total(5);
  for (int i = 1; i <= equity_count; ++i) {
    if (mid(equity_accounts[i], 5, 1) == "R") equity_balances[i] += result;
  }
  for (int i = 1; i <= revenue_count; ++i) revenue_amounts[i] = MonthAmounts{};
  for (int i = 1; i <= expense_count; ++i) expense_amounts[i] = MonthAmounts{};
}

// Reads the master file and places its records into the class tables: by
// position when it holds the chart's records, else realigned.
void place_master_records() {
  if (read_by_position()) return;
  file_close(master_file_no);
  read_master_records();
  GroupRange balances[4];
  GroupRange months[13][6];
  file_groups(balances, months);
  for (int account_class = 1; account_class <= 3; ++account_class) {
    place_group(account_class, balances[account_class]);
    std::vector<Decimal>& amounts = class_balances(account_class);
    for (int i = 1; i <= class_count(account_class); ++i) amounts[i] = group_amounts[i];
  }
  for (int month = 1; month <= 12; ++month) {
    for (int account_class = 4; account_class <= 5; ++account_class) {
      place_group(account_class, months[month][account_class]);
      std::vector<MonthAmounts>& amounts = class_amounts(account_class);
      for (int i = 1; i <= class_count(account_class); ++i) amounts[i][month] = group_amounts[i];
    }
  }
}

}  // namespace

Decimal year_total(int account_class) {
  const std::vector<MonthAmounts>& amounts = class_amounts(account_class);
  Decimal total = 0;
  for (int month = 1; month <= 12; ++month) {
    Decimal month_total = 0;
    for (int i = 1; i <= class_count(account_class); ++i) month_total += amounts[i][month];
    total += month_total;
  }
  return total;
}

void load_master() {
  try {
    place_master_records();
  } catch (...) {
    close_master_file();
    throw;
  }
  close_master_file();
}

void write_master(int mode) {
  if (mode == 2) close_books();
  file_create(accounting_name(".NMF"), 0, master_file_no);
  write_records(master_file_no);
  file_create(accounting_name(".CUR"), 0, current_file_no);
  write_same_records(master_file_no, current_file_no);
  // Both or neither: a full disk or a stop leaves the old new master file
  // and current-balances file together, never one of each run.
  file_close_together({master_file_no, current_file_no});
}
