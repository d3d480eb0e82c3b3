// The run-parameter file "ZQ-.DEF" and the company definition file.
#include "common/run_parameters.h"

#include "common/books_lock.h"
#include "common/print.h"
#include "common/record_file.h"
#include "common/screen.h"

std::string accounting_name(const std::string& extension) {
  // Whoever names a file of the books holds the books' lock (a program of
  // the system; zq takes it itself where it must).
  hold_books_lock();
  return accounting_drive + accounting_file + extension;
}

void read_run_parameters(int file_no, bool on_end) {
  file_open(run_parameter_file, definition_record_length, file_no);
  if (on_end) on_end_of_file(file_no);
  try {
    read_items(file_no, 1, {&accounting_drive, &accounting_file, &report_date, &run_mode});
  } catch (const EndOfData&) {
    file_close(file_no);
    throw;
  }
  file_close(file_no);
}

void write_run_parameters(int file_no) {
  file_open(run_parameter_file, definition_record_length, file_no);
  write_record(file_no, 1, {accounting_drive, accounting_file, report_date, run_mode});
  file_close(file_no);
}

void read_company_definition(int file_no) {
  file_open(accounting_name(".DEF"), definition_record_length, file_no);
  read_items(file_no, 1,
             {&company_name, &company_address, &company_city, &company_state, &company_zip});
  file_close(file_no);
}

bool read_start_parameters() {
  if (file_size(run_parameter_file) == 0) {
    file_create(run_parameter_file, definition_record_length, 1);
    file_close(1);
    return false;
  }
  try {
    read_run_parameters(1, true);
  } catch (const EndOfData&) {
    return false;
  }
  return true;
}

void show_question(const std::string& question) {
  clear_screen();
  locate(1, 0);
  print_line(question);
}

void ask_drive() {
  for (;;) {
    show_question("ENTER DRIVE FOR ACCOUNTING FILES");
    field_max = 1;
    read_field();
    const std::string letter = to_upper(field_text);
    // An empty answer is below "A" in the system's string order.
    if (!text_less(letter, "A") && !text_less("Z", letter)) {
      accounting_drive = letter + ":";
      return;
    }
  }
}

void ask_file_name() {
  for (;;) {
    show_question("ENTER THE ACCOUNTING FILE NAME");
    field_max = 8;
    read_field();
    if (!field_text.empty()) {
      accounting_file = to_upper(field_text);
      return;
    }
  }
}
