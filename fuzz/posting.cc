// ZQ-POSTG on damaged books: one file of the books (the chart, the master
// file, the transaction file, the company file or the run-parameter file)
// is the fuzzer's bytes, the others are those of a real set of books.  The
// first byte chooses the file and the run: a posting run (transaction
// ledger, new master file, balance lists) or the year-end close.  The
// reports go to the printer on continuous forms.
#include <cstdint>
#include <string>

#include "common/program.h"
#include "fuzz/harness.h"
#include "posting/posting_state.h"

namespace {

// The program as its main runs it, but without main's net for exceptions
// other than run-time errors: here those are findings.
void run_program_whole() {
  start_program("ZQ-POSTG", FieldInputMode::report_program);
  posting_program();
}

const char* const targets[] = {"ACME.ACT", "ACME.MRF", "ACME.TRF", "ACME.DEF", "ZQ-.DEF"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int choice = data[0] % 5;
  const int mode = (data[0] / 5) % 2 + 1;
  // Printer, continuous forms, the notice about ESC.
  fuzz::begin_run("ZQ-POSTG", "PY\r", reset_posting_state);
  fuzz::put_books();
  fuzz::put_file("ZQ-.DEF", fuzz::run_parameter_record(mode));
  fuzz::put_file(targets[choice], data + 1, size - 1);
  fuzz::run_reader(run_program_whole);
  return 0;
}
