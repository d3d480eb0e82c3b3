// The run-parameter file "ZQ-.DEF" and the company definition file.
#include "common/run_parameters.h"

#include "common/books_lock.h"
#include "common/fatal.h"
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

namespace {

// A run-parameter file that cannot be read or written back: its values are
// dropped and the questions for the books are asked, under the message.
void forget_bad_run_parameters() {
  accounting_drive.clear();
  accounting_file.clear();
  report_date.clear();
  run_mode = 0;
  run_parameter_file_bad = true;
}

}  // namespace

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
  } catch (const RunTimeError& error) {
    // A record that ends before its fields ("RE") or holds a run mode
    // beyond the integers ("OV"): a damaged file, not a reason to stop
    // every start.  Other errors stay errors.
    if (error.code != "RE" && error.code != "OV") throw;
    file_close(1);
    forget_bad_run_parameters();
    return false;
  }
  // A record read from unquoted fields can be longer written back (the
  // quotes): it could never be written again.
  if (!record_fits(definition_record_length,
                   {accounting_drive, accounting_file, report_date, run_mode})) {
    forget_bad_run_parameters();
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
    if (run_parameter_file_bad) {
      locate(0, 0);
      print_text("DEFINITION FILE BAD");
    }
    field_max = 1;
    read_field();
    const std::string letter = to_upper(field_text);
    // An empty answer is below "A" in the system's string order.
    if (!text_less(letter, "A") && !text_less("Z", letter)) {
      accounting_drive = letter + ":";
      run_parameter_file_bad = false;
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
