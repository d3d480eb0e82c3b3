// Which accounting files set-up works on: the drive and accounting file
// name questions, and the company definition file (name + ".DEF") that
// holds the company's name and address for the report headings.
#include "common/print.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "common/screen.h"
#include "common/values.h"
#include "setup/setup_state.h"

void ask_drive() {
  for (;;) {
    clear_screen();
    locate(1, 0);
    print_line("ENTER DRIVE FOR ACCOUNTING FILES");
    field_max = 1;
    read_field();
    std::string letter = to_upper(field_text);
    // An empty answer is below "A" in the system's string order.
    if (!text_less(letter, "A") && !text_less("Z", letter)) {
      accounting_drive = letter + ":";
      return;
    }
  }
}

void ask_file_name() {
  for (;;) {
    clear_screen();
    locate(1, 0);
    print_line("ENTER THE ACCOUNTING FILE NAME");
    field_max = 8;
    read_field();
    if (!field_text.empty()) {
      accounting_file = to_upper(field_text);
      return;
    }
  }
}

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
