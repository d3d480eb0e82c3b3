// Run-time errors and the fatal-error handler.  Every failure that a program
// does not check for itself (a full disk, a file shorter than expected, a
// missing program file, ...) is a run-time error with a two-letter code.  It
// travels as the exception RunTimeError up to the one place in each program
// that catches it, where `fatal_error_handler` (common/program.h) reports it,
// closes all files and ends the program.
#pragma once

#include <string>

struct RunTimeError {
  std::string code;         // "DW", "CM", "EF", "ME", "OM", "RE", "OE", "ER", ...
  std::string detail = {};  // what else is known, in words ("" when nothing)
  std::string file = {};    // the file, by the name the program gave it ("" when none)
  int record = 0;           // the record (a sequential file's line) from 1; 0 when none
};

[[noreturn]] void raise_error(const std::string& code);
// The run-time error of a file, and of one of its records when `record` > 0.
[[noreturn]] void raise_file_error(const std::string& code, const std::string& file,
                                   int record = 0);

// Where the error happened, as the screen shows it: "B:ACME.MRF RECORD 12",
// "B:ACME.MRF", or "" when the error names no file.
std::string error_place(const RunTimeError& error);

// Prints the error's message on the current output device and ends the line;
// on the screen the place follows when the row has room for it, unless the
// error has a detail, which is printed on a line of its own below.  Leaves the
// whole report (code, message, place, detail) for standard error, where it
// goes when the program ends, after the terminal is restored.
void print_error_message(const RunTimeError& error);

// The message of an error code: "NO SPACE ON DISK" for "DW" and the other
// five with a message of their own, "FATAL ERROR " and the code otherwise.
std::string error_message(const std::string& code);

// True when the code has a message of its own (the six named ones).
bool error_has_message(const std::string& code);
