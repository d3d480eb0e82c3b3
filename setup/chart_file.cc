// Storing a new chart of accounts: the chart file (name + ".ACT", each
// class's count and entries in turn) and the first master file (name +
// ".MRF": the opening balances of assets, liabilities and equity, then
// twelve months of zero amounts for revenue and expenses).
#include <string>

#include "common/chart.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "setup/setup_state.h"

namespace {

constexpr int chart_file_no = 1;
constexpr int master_file_no = 2;

// Created when it does not exist, otherwise opened and written from its start.
void open_for_writing(const std::string& name, int file_no) {
  if (file_size(name) == 0) {
    file_create(name, 0, file_no);
  } else {
    file_open(name, 0, file_no);
  }
}

// Month 1 writes the class's count and entries to the chart file; every
// month writes one zero master record per account.
void write_month_class(int account_class, int month) {
  const std::vector<std::string>& entries = class_accounts(account_class);
  const int count = class_count(account_class);
  if (month == 1) write_record(chart_file_no, {count});
  for (int i = 1; i <= count; ++i) {
    if (month == 1) write_record(chart_file_no, {entries[i]});
    write_record(master_file_no, {account_code(entries[i]), 0});
  }
}

}  // namespace

void write_chart() {
  open_for_writing(accounting_name(".ACT"), chart_file_no);
  open_for_writing(accounting_name(".MRF"), master_file_no);
  for (int class_no = 1; class_no <= 3; ++class_no) {
    const std::vector<std::string>& entries = class_accounts(class_no);
    const std::vector<Decimal>& balances = class_balances(class_no);
    const int count = class_count(class_no);
    write_record(chart_file_no, {count});
    for (int i = 1; i <= count; ++i) {
      write_record(chart_file_no, {entries[i]});
      write_record(master_file_no, {account_code(entries[i]), balances[i]});
    }
  }
  for (int month = 1; month <= 12; ++month) {
    write_month_class(4, month);
    write_month_class(5, month);
  }
  // The chart and its master file are replaced as one: a stop at any moment
  // leaves both old or both new, never a chart beside another chart's
  // master file.
  file_close_together({chart_file_no, master_file_no});
}

bool stored_chart_exists() {
  return file_size(accounting_name(".ACT")) > 0 && file_size(accounting_name(".MRF")) > 0;
}
