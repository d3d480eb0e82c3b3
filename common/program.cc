// Starting, stopping and running programs of the system.
#include "common/program.h"

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "common/books_lock.h"
#include "common/fatal.h"
#include "common/print.h"
#include "common/record_file.h"
#include "platform/platform.h"

void start_program(const std::string& program_name, FieldInputMode mode, void (*reset_state)()) {
  reset_state();
  platform::start(program_name);
  // A program stopped while writing (killed, the power gone) leaves its
  // temporary files, which the next start removes: here those of the
  // run-parameter file and the ledger sort's work files in the current
  // directory; those of the books when their lock is taken.
  std::vector<std::string> paths;
  for (const char* name : {"ZQ-", "SORT1", "SORT2", "SORT3"})
    if (auto path = platform::file_path(name)) paths.push_back(*path);
  platform::tidy_books(paths);
  field_input_mode = mode;
  start_books_lock();
}

int program_main(const std::string& program_name, FieldInputMode mode, void (*reset_state)(),
                 void (*run)(), void (*report)(const RunTimeError&)) {
  platform::prepare_memory();
  try {
    try {
      start_program(program_name, mode, reset_state);
      run();
      stop_program(0);
    } catch (const RunTimeError& error) {
      report(error);
    } catch (const std::bad_alloc&) {
      report(RunTimeError{"OM"});
    } catch (const std::exception& error) {
      report(RunTimeError{"UE", error.what()});
    } catch (...) {
      report(RunTimeError{"UE", "an exception of no known kind"});
    }
  } catch (...) {
    platform::exit_program(1);
  }
  return 1;
}

void run_program(const std::string& program_file) {
  file_close_all();
  hand_on_books_lock();
  platform::exec_program(program_file);
  raise_error("CM");
}

void fatal_error_handler(const RunTimeError& error) {
  print_error_message(error);
  // While a report goes to the printer the message is printed there; the
  // user at the screen is told too.
  if (current_output() == Device::printer) {
    set_output(Device::console);
    print_error_message(error);
  }
  try {
    file_close_all();
  } catch (const RunTimeError&) {
    // A file that cannot be written now stays as it was on disk.
  }
  stop_program(1);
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

void expect_large_blocks() { platform::expect_large_blocks(); }
