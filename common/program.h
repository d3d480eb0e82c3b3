// Starting, stopping and running programs of the system, and the date.
#pragma once

#include <string>

#include "common/library_state.h"

// First action of every program: starts the platform layer for that
// program name and sets how read_field behaves in it.
void start_program(const std::string& program_name, FieldInputMode mode);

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
