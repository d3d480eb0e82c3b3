// Starting, stopping and running programs of the system, and the date.
#pragma once

#include <string>

#include "common/fatal.h"
#include "common/library_state.h"

// Prints the message of the error on the current output device and ends the
// line (and the detail, when known, on a line of its own), closes all files
// and stops the program with exit status 1.
[[noreturn]] void fatal_error_handler(const RunTimeError& error);

// The whole of every program's main: starts the program under that name
// from its start values (start_program), runs `run` (which ends the program itself), and gives
// every error that escapes it to `report`: a run-time error as it is, lack of memory as "OM", any
// other exception as "UE".  Should the report itself fail, the terminal is restored and the program
// ends with status 1 all the same.
int program_main(const std::string& program_name, FieldInputMode mode, void (*reset_state)(),
                 void (*run)(), void (*report)(const RunTimeError&) = fatal_error_handler);

// First action of every program: starts the platform layer for that
// program name and sets how read_field behaves in it.
// `reset_state` puts the program's state and the library's back to their
// start values; reset_library_state when the program has no state of its own.
void start_program(const std::string& program_name, FieldInputMode mode,
                   void (*reset_state)() = reset_library_state);

// Closes all files and runs the program file (e.g. "ZQ-MENU.EXE"); does not
// return.  A missing program file is the run-time error "CM".
[[noreturn]] void run_program(const std::string& program_file);
// Closes all files and ends the program with exit status 0 (orderly stop)
// or 1 (stop after an error message).
[[noreturn]] void stop_program(int status = 0);
// The system date as "YYMMDD".
std::string today();
// Flushes the disk system so that the user may change diskettes.
void disk_reset();
// A job that allocates large tables starts (the general ledger's gathering
// of the sort records): they cost few page faults from here on (the
// platform layer's expect_large_blocks).  Reading a large file does the
// same by itself.
void expect_large_blocks();
