// ZQ-INITL on damaged books: the run-parameter file, the company file, the
// chart or the master file of stored books (chosen by the first byte) is
// the fuzzer's bytes.  The keys change the company's name and zip code and
// store it with F1, or (second half of the first byte's values) enter a
// new chart and store it with F1.
#include <cstdint>
#include <string>

#include "common/program.h"
#include "fuzz/harness.h"
#include "setup/setup_state.h"

namespace {

void run_program_whole() {
  start_program("ZQ-INITL", FieldInputMode::menu_program);
  setup_program();
}

const char* const targets[] = {"ZQ-.DEF", "SHOP.DEF", "SHOP.ACT", "SHOP.MRF"};
// The stored books of an end-to-end case of set-up, from tests/e2e.
const char* const books[] = {"books/shop-run-parameters/ZQ-.DEF", "books/shop-company/SHOP.DEF",
                             "cases/setup/new_chart_replaces_stored/before/SHOP.ACT",
                             "cases/setup/new_chart_replaces_stored/before/SHOP.MRF"};

// The keys of two end-to-end cases: the company changed, or a new chart.
const std::string company_keys = "ashop\r545403\r4\r;";
const std::string chart_keys =
    "61\rY101\rcBANK\rY750.25\rY1\rY201\rlNOTE\rY-5.00\rY2\rY301\rrRETAINED\rY855.25\rY302\r"
    "DRAWINGS\rY-100.00\rY1\rY401\rFEES\rY1\rY501\rPOSTAGE\rY;";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int choice = data[0] % 4;
  const bool new_chart = data[0] % 8 >= 4;
  fuzz::begin_run("ZQ-INITL", new_chart ? chart_keys : company_keys, reset_setup_state);
  for (int k = 0; k < 4; ++k) fuzz::put_book_file(targets[k], books[k]);
  fuzz::put_file(targets[choice], data + 1, size - 1);
  fuzz::run_reader(run_program_whole);
  return 0;
}
