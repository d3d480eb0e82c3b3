// The gathering: the questions for the transaction files, then every
// transaction file in the order given, opened (or skipped, or replaced by
// another name when it does not exist) and read line by line, each line a
// record of the transaction file, whose entries become sort records in the
// work files.
#include "common/fatal.h"
#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/screen.h"
#include "common/values.h"
#include "ledger_sort/ledger_sort_state.h"

namespace {

void ask_file_count() {
  clear_screen();
  locate(14, 0);
  print_line("ENTER # OF TRANSACTION FILES");
  field_max = 2;
  read_field();
  while (parse_number(field_text) < Decimal(1)) {
    print_line("ENTER # OF TRANSACTION FILES");
    field_max = 2;
    read_field();
  }
  transaction_file_count = parse_number(field_text).to_integer();
}

// While no file of the name exists: "S" skips it (false), any other answer
// asks for a name to use instead.
bool find_transaction_file(std::string& name) {
  while (file_size(name) == 0) {
    field_max = 1;
    print_items({});
    locate(22, 0);
    print_line(name + " NOT FOUND, ENTER S TO SKIP");
    read_field();
    if (to_upper(field_text) == "S") return false;
    field_max = 14;
    print_items({});
    locate(22, 0);
    print_line("ENTER THE FILE");
    read_field();
    name = field_text;
  }
  return true;
}

void read_transaction_file(const std::string& name) {
  step_marker = "AT 5000";
  file_open(name, 0, transaction_file_no);
  print_line("OPENED " + name);
  on_end_of_file(transaction_file_no);
  for (int line_no = 1;; ++line_no) {
    step_marker = "AT 162";
    std::string_view line;  // a view of the open file's data
    try {
      read_items(transaction_file_no, {&line});
    } catch (const EndOfData&) {
      break;
    }
    try {
      split_entries(line);
    } catch (RunTimeError& error) {
      // A number out of range in an entry: say which file and line held it.
      if (error.detail.empty()) error.detail = "IN " + name + ", LINE " + std::to_string(line_no);
      throw;
    }
  }
  file_close(transaction_file_no);
}

}  // namespace

void ask_transaction_files() {
  ask_file_count();
  transaction_files.assign(1, "");
  for (int i = 1; i <= transaction_file_count; ++i) {
    clear_screen();
    locate(14, 0);
    print_items({"ENTER DRIVE: FILE NAME (B:TR0101.85) ", i, " OF ", transaction_file_count});
    field_max = 14;
    read_field();
    transaction_files.push_back(field_text);
  }
}

void gather_transactions() {
  // The work files' records kept in memory and the transaction files' texts
  // are the program's large tables.
  expect_large_blocks();
  create_work_file(1);
  for (auto& records : work_records) {
    records.clear();
    records.reserve(work_file_capacity);
  }
  records_kept = true;
  for (int i = 1; i <= transaction_file_count; ++i) {
    if (find_transaction_file(transaction_files[i])) read_transaction_file(transaction_files[i]);
  }
  print_items({"LOADED ", records_before + records_in_file, "RECORDS"});
  print_items({});
  print_items({});
}
