// ZQ-MENU on damaged books: the chart, the master file (no current-balances
// file, so the balances are built from it), the current-balances file, the
// transaction file or the run-parameter file is the fuzzer's bytes (chosen
// by the first byte).  The keys save a check, look at two balances with F4
// and end with F10, which writes the current balances back.
#include <cstdint>
#include <string>

#include "common/program.h"
#include "fuzz/harness.h"
#include "menu/menu_state.h"

namespace {

// The program as its main runs it, but without main's net for exceptions
// other than run-time errors: here those are findings.
void run_program_whole() {
  start_program("ZQ-MENU", FieldInputMode::menu_program);
  menu_program();
}

const char* const targets[] = {"ACME.ACT", "ACME.MRF", "ACME.CUR", "ACME.TRF", "ZQ-.DEF"};

// The title, a check of 45.10 charged to 530, F4 on 100 and on 530 in
// January, F10.
const std::string keys =
    std::string("\r") + "11235\r0116\rPHONE CO\r45.10\rN530\rN" + ">100\r\r" + ">530\r1\r\r" + "D";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int choice = data[0] % 5;
  fuzz::begin_run("ZQ-MENU", keys, reset_menu_state);
  fuzz::put_books();
  fuzz::put_file(targets[choice], data + 1, size - 1);
  fuzz::run_reader(run_program_whole);
  return 0;
}
