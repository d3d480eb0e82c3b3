// The company definition file (name + ".DEF") that holds the company's name
// and address for the report headings; set-up keeps it open as file 1.
#include "common/print.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "common/screen.h"
#include "common/values.h"
#include "setup/setup_state.h"

bool open_company_file() {
  const std::string name = accounting_name(".DEF");
  if (file_size(name) == 0) {
    file_create(name, definition_record_length, 1);
    company_file_open = true;
    return false;
  }
  file_open(name, definition_record_length, 1);
  company_file_open = true;
  read_items(1, 1, {&company_name, &company_address, &company_city, &company_state, &company_zip});
  return true;
}
