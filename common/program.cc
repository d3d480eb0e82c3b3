// Starting, stopping and running programs of the system.
#include "common/program.h"

#include "common/books_lock.h"
#include "common/fatal.h"
#include "common/record_file.h"
#include "platform/platform.h"

void start_program(const std::string& program_name, FieldInputMode mode) {
  platform::start(program_name);
  // A program stopped while writing (killed, the power gone) leaves its
  // work for the next start: a replacement of several files is finished,
  // temporary files are removed.
  platform::tidy_books();
  field_input_mode = mode;
  start_books_lock();
}

void run_program(const std::string& program_file) {
  file_close_all();
  hand_on_books_lock();
  platform::exec_program(program_file);
  raise_error("CM");
}

void stop_program(int status) {
  try {
    file_close_all();
  } catch (const RunTimeError&) {
    status = 1;
  }
  platform::exit_program(status);
}

std::string today() { return platform::today(); }

void disk_reset() { platform::disk_reset(); }
