// ZQ-STMNT on damaged books: the chart, the master file, the company file
// or the run-parameter file (chosen by the first byte) is the fuzzer's
// bytes; the balance sheet and the profit and loss go to the printer.
#include <cstdint>
#include <string>

#include "common/program.h"
#include "fuzz/harness.h"
#include "statements/statements_state.h"

namespace {

// The program as its main runs it, but without main's net for exceptions
// other than run-time errors: here those are findings.
void run_program_whole() {
  start_program("ZQ-STMNT", FieldInputMode::report_program);
  statements_program();
}

const char* const targets[] = {"ACME.ACT", "ACME.MRF", "ACME.DEF", "ZQ-.DEF"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzz::begin_run("ZQ-STMNT", "PY\r", reset_statements_state);
  fuzz::put_books();
  fuzz::put_file("ZQ-.DEF", fuzz::run_parameter_record(2));
  fuzz::put_file(targets[data[0] % 4], data + 1, size - 1);
  fuzz::run_reader(run_program_whole);
  return 0;
}
