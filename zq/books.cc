// Reading the books for zq through the library's record-file readers.
#include "zq/books.h"

#include <cstdio>

#include "common/chart.h"
#include "common/fatal.h"
#include "common/library_state.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "common/transaction_file.h"
#include "zq/zq.h"

namespace zq {

namespace {

// Fills the library's class tables from the chart and a master file, and cuts transaction files
// into entries. The readers share this one file number, so one file has to be closed before the
// next is opened; OpenForReading sees to that for the chart and the master file. read_chart has to
// run before read_master, which learns from the tables how many records to expect and which
// account code each must carry. Files that do not fit are reported as a Failure.
constexpr int work_file_no = 1;

// Closes the work file whatever happens while it is read.
struct OpenForReading {
  OpenForReading(const std::string& name, int record_length) {
    file_open(name, record_length, work_file_no);
    on_end_of_file(work_file_no);
  }
  // Runs also when a Failure leaves the reader, so the file number is free again for the next one.
  ~OpenForReading() { file_close(work_file_no); }
  OpenForReading(const OpenForReading&) = delete;
  OpenForReading& operator=(const OpenForReading&) = delete;
};

const char* const run_check = "; run 'zq check' for the details";

}  // namespace

std::string where(const std::string& file, int record_no) {
  return file + " record " + std::to_string(record_no);
}

void read_chart() {
  const std::string chart = accounting_name(".ACT");
  if (file_size(chart) == 0) {
    throw Failure{"the chart file " + chart + " is missing or empty: are these the books " +
                  books_name() + "? Give --books NAME for other books"};
  }
  for (int c = 1; c <= 5; ++c) create_class_tables(c, 0);
  OpenForReading open(chart, 0);
  int line = 0;
  try {
    for (int c = 1; c <= 5; ++c) {
      int count = 0;
      // Counted before the read, so that on an early end the message names the record that was
      // missing. With three assets, records 1 to 4 are the count and its accounts, and the
      // liability count is record 5.
      ++line;
      read_items(work_file_no, {&count});
      if (count < 0)
        throw Failure{where(chart, line) + ": a negative number of accounts" + run_check};
      create_class_tables(c, count);
      std::vector<std::string>& entries = class_accounts(c);
      for (int i = 1; i <= count; ++i) {
        ++line;
        read_items(work_file_no, {&entries[i]});
      }
    }
  } catch (const EndOfData&) {
    throw Failure{"the chart file " + chart + " ends at record " + std::to_string(line) +
                  " before the accounts it counts" + run_check};
  }
}

void read_master(const std::string& name) {
  if (file_size(name) == 0) throw Failure{"the master file " + name + " is missing or empty"};
  OpenForReading open(name, 0);
  int record = 0;
  // Reads the next record; its code must be that of the account `entry`.
  auto next = [&](const std::string& entry) {
    std::string code;
    Decimal amount;
    ++record;
    try {
      read_items(work_file_no, {&code, &amount});
    } catch (const EndOfData&) {
      throw Failure{"the master file " + name + " ends at record " + std::to_string(record) +
                    ", before the accounts of the chart" + run_check};
    }
    if (code != account_code(entry)) {
      throw Failure{where(name, record) + " holds account " + code + " where the chart has " +
                    account_code(entry) + ": the master file does not belong to this chart" +
                    run_check};
    }
    return amount;
  };
  for (int c = 1; c <= 3; ++c) {
    for (int i = 1; i <= class_count(c); ++i) class_balances(c)[i] = next(class_accounts(c)[i]);
  }
  // The month is the outer loop: all revenue and expense accounts for month 1, then all of them
  // for month 2. With 10 balance accounts, 4 revenue and 6 expense accounts, month 2 begins at
  // record 21.
  for (int m = 1; m <= 12; ++m) {
    for (int c = 4; c <= 5; ++c) {
      for (int i = 1; i <= class_count(c); ++i) class_amounts(c)[i][m] = next(class_accounts(c)[i]);
    }
  }
  std::string code;
  Decimal amount;
  // One read past the last expected record. Running into the end here is the good outcome; a
  // record that can be read is one too many.
  try {
    read_items(work_file_no, {&code, &amount});
  } catch (const EndOfData&) {
    return;
  }
  throw Failure{"the master file " + name + " holds more records than the chart needs (" +
                std::to_string(record) + ")" + run_check};
}

std::vector<std::string> cut_entries(const std::string& record_text) {
  std::vector<std::string> entries;
  std::string rest = record_text;
  while (!rest.empty() && rest[0] != ' ') {
    const std::size_t end = rest.find("**");
    if (end == std::string::npos) {
      // A tail without "**" is kept whole, so that the end test in read_transaction_file can
      // refuse it.
      entries.push_back(rest);
      break;
    }
    entries.push_back(rest.substr(0, end + 2));
    rest.erase(0, end + 2);
  }
  return entries;
}

std::vector<StoredEntry> read_transaction_file(const std::string& name) {
  if (file_size(name) == 0) throw Failure{"the transaction file " + name + " is missing or empty"};
  std::vector<StoredEntry> entries;
  const std::vector<std::string> records = read_transaction_records(name, work_file_no);
  for (int r = 1; r < static_cast<int>(records.size()); ++r) {
    const std::vector<std::string> cut = cut_entries(records[r]);
    for (std::size_t e = 0; e < cut.size(); ++e) {
      const std::string& entry = cut[e];
      char expected[8];
      std::snprintf(expected, sizeof expected, "%03zu", entry.size() % 1000);
      // The length test comes first because the comparisons need those positions to exist. Above
      // 999 the three-digit field could mislead: 1085 characters would give "085", the same as 85.
      if (entry.size() < 17 || entry.size() > 999 || entry.compare(5, 3, expected) != 0 ||
          entry.compare(entry.size() - 2, 2, "**") != 0) {
        throw Failure{
            where(name, r) + " entry " + std::to_string(e + 1) +
            " is damaged (its length field or its end \"**\" is wrong), so the posting run "
            "would read it wrongly" +
            run_check};
      }
      entries.push_back({entry, name, r, static_cast<int>(e + 1)});
    }
  }
  return entries;
}

}  // namespace zq
