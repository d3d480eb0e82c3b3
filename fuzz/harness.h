// What every fuzz target of the file readers shares.  Each target runs one
// reader of the system (the chart loader, the master file reader, ...) on
// bytes from libFuzzer written as the file it reads, beside the other files
// of a real set of books.  A reader may refuse bad data with a run-time
// error or with one of its own messages that end the program: both are the
// system's answer and end the run quietly.  Anything else (a crash, a
// sanitizer report, another exception, a hang, an exit) is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Thrown in place of ending the program or running another one: the harness
// links platform::exit_program and platform::exec_program to throw this.
struct ProgramEnded {
  int status;
};

// Starts a run of the reader of program `program`: a fresh books directory
// as the current directory (made once, emptied each run), every file of the
// library closed, every program-wide variable at its starting value
// (`reset_state`: the program's reset; the library's alone when none), the
// printer going nowhere, the books drive A: with the
// accounting file name ACME, and `keys` on standard input followed by some
// Enter, ESC and F10 keys, so that a program that waits for the user goes on
// and then ends.  A program whose keys run out ends quietly.
void begin_run(const char* program, const std::string& keys = "", void (*reset_state)() = nullptr);

// The run-parameter file "ZQ-.DEF" for the books A:ACME with that run mode.
std::string run_parameter_record(int run_mode);

// The e2e books: the chart, master file and company file of ACME, a
// transaction file of two entries, all written into the books directory.
void put_books();

// Writes `size` bytes as the books file `name` (ACME.ACT, ZQ-.DEF, ...).
void put_file(const std::string& name, const std::uint8_t* data, std::size_t size);
void put_file(const std::string& name, const std::string& bytes);
// Copies a file of the real books from the source tree, `from` relative to
// tests/e2e (for example "books/acme/ACME.ACT"), as `name`.
void put_book_file(const std::string& name, const std::string& from);
// The bytes of a books file; empty when it does not exist.
std::string file_bytes(const std::string& name);

// Runs the reader: its own way of refusing data (a run-time error, a
// message that ends the program) ends it quietly; anything else goes on to
// libFuzzer.  Then every file is closed.
template <class Reader>
void run_reader(Reader reader);

// Closes every file the reader left open (a file written is put on disk in
// the books directory, which is emptied at the next run).
void close_files();

}  // namespace fuzz

#include "common/fatal.h"

namespace fuzz {
// True while a reader runs: an exit of the program then ends the reader.
extern bool in_reader;
}  // namespace fuzz

template <class Reader>
void fuzz::run_reader(Reader reader) {
  in_reader = true;
  try {
    reader();
  } catch (const RunTimeError&) {
  } catch (const ProgramEnded&) {
  }
  in_reader = false;
  close_files();
}
