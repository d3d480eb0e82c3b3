// The work files "SORT1.$$$" to "SORT3.$$$" and the sort phase: each work
// file in use, the last one first, is read into the sort table, sorted and
// written back in ascending order followed by its end marker, the empty
// string.  Only one work file is in memory at a time.
#include "common/fatal.h"
#include "common/print.h"
#include "common/record_file.h"
#include "common/values.h"
#include "ledger_sort/ledger_sort_state.h"

namespace {

// Reads work file `number` into the sort table from position 1; returns the
// number of records read.
int load_sort_table(int number) {
  step_marker = "AT 2020";
  open_work_file(number);
  on_end_of_file(number);
  sort_table.assign(sort_table_size + 1, "");
  int n = 0;
  while (true) {
    std::string record;
    try {
      read_items(number, {&record});
    } catch (const EndOfData&) {
      break;
    }
    if (n == sort_table_size) raise_error("BS");  // beyond the sort table
    sort_table[++n] = record;
  }
  file_close(number);
  return n;
}

void sort_table_records(int n) {
  step_marker = "AT 2140";
  sort_texts(sort_table, 1, std::size_t(n));
}

void rewrite_work_file(int number, int n) {
  step_marker = "AT 5400";
  file_create_work(work_file_name(number), 0, number);
  for (int i = 1; i <= n; ++i) write_record(number, {sort_table[i]});
  write_record(number, {""});
  file_close(number);
}

}  // namespace

std::string work_file_name(int number) { return "SORT" + std::to_string(number) + ".$$$"; }

void create_work_file(int number) {
  step_marker = "AT 5200";
  file_create_work(work_file_name(number), 0, number);
}

void open_work_file(int number) {
  try {
    file_open(work_file_name(number), 0, number);
  } catch (const RunTimeError& error) {
    if (error.code != "OE") throw;
    print_line("OOPS, LOST COUNT OF SORT FILES");
    end_after_message();
  }
}

void sort_work_files() {
  step_marker = "AT 2000";
  file_close(work_file_no);
  for (int number = work_file_no; number >= 1; --number) {
    int n = load_sort_table(number);
    sort_table_records(n);
    rewrite_work_file(number, n);
  }
}
