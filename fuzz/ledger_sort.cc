// ZQ-GLSRT on damaged books.  The first byte chooses:
// - 0 to 4: the chart, the master file named for the ledger, the posted
//   transaction file, the company file or the run-parameter file is the
//   fuzzer's bytes; the program runs whole (gathering, sort, merge, the
//   general ledger on the printer);
// - 5 to 10: the work files "SORT1.$$$" to "SORT3.$$$" (one to three of
//   them, the parts of the input between bytes 255) are the fuzzer's bytes,
//   read by the sort phase and then merged into the general ledger, or
//   merged as they stand, as after a sort phase.
#include <cstdint>
#include <string>

#include "common/chart.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/report_frame.h"
#include "common/run_parameters.h"
#include "fuzz/harness.h"
#include "ledger_sort/ledger_sort_state.h"

namespace {

// The program as its main runs it, but without main's net for exceptions
// other than run-time errors: here those are findings.
void run_program_whole() {
  start_program("ZQ-GLSRT", FieldInputMode::report_program);
  ledger_sort_program();
}

const char* const targets[] = {"ACME.ACT", "ACME.MRF", "ACME.TRF", "ACME.DEF", "ZQ-.DEF"};

// Printer without pauses, the master file, one transaction file.
const std::string keys =
    "PN"
    "ACME.MRF\r"
    "1\r"
    "ACME.TRF\r";

// The state the program's start leaves for the sort phase and the merge.
void start_with_work_files(int work_files) {
  load_chart(setup_file_no);
  read_company_definition(setup_file_no);
  report_style = ReportStyle{};
  report_style.screen_lines_per_page = 16;
  report_style.ledger_sort_questions = true;
  report_style.full_when_greater = true;
  report_style.next_page_prompt_row = 22;
  report_style.continue_prompt_at_column_8 = true;
  report_style.title = TitleLayout::general_ledger;
  report_style.work_files = {work_file_name(1), work_file_name(2), work_file_name(3)};
  report_style.amount_picture = ledger_picture;
  for (int k = 1; k <= last_work_file; ++k) merge_heads[k] = high_value;
  records_before = records_in_file = 0;
  work_file_no = work_files;
  master_name = "ACME.MRF";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int choice = data[0] % 11;
  fuzz::begin_run("ZQ-GLSRT", keys, reset_ledger_sort_state);
  fuzz::put_books();
  fuzz::put_file("ZQ-.DEF", fuzz::run_parameter_record(2));
  if (choice < 5) {
    fuzz::put_file(targets[choice], data + 1, size - 1);
    fuzz::run_reader(run_program_whole);
    return 0;
  }
  const int work_files = (choice - 5) % 3 + 1;
  const bool sorted_first = choice < 8;
  std::size_t at = 1;
  for (int k = 1; k <= work_files; ++k) {
    std::size_t end = at;
    while (end < size && data[end] != 255) ++end;
    if (k == work_files) end = size;
    fuzz::put_file(work_file_name(k), data + at, end - at);
    at = end < size ? end + 1 : size;
  }
  fuzz::run_reader([&] {
    start_with_work_files(work_files);
    report_to_printer = true;
    continuous_forms = 1;
    lines_per_page = 55;
    page_length = 65;
    if (sorted_first) sort_work_files();
    open_merge();
    general_ledger();
  });
  return 0;
}
