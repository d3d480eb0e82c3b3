// Pieces of the platform layer that its own files share.
#pragma once

#include <string>

namespace platform {

void clear_cells();
void ring_bell();

// The terminal of interactive runs (terminal.cc).
bool interactive();
void terminal_start();
void terminal_show();                 // shows the in-memory screen
int terminal_wait_key();              // a key in the system's codes
int terminal_poll_key();              // -1 when no key is waiting
void terminal_end(bool keep_screen);  // keep_screen: leave the screen readable

// The screen log of scripted runs (system.cc).
void log_frame();
// The directory of the running program file, ending in "/"; "" when it
// cannot be found.
std::string program_directory();

// The printer (printer.cc).
void printer_flush();  // hands on what is gathered
void printer_close();
bool printer_has_failed();  // the printer failed during this run
void printer_start();       // a fresh printer at the start of a program

}  // namespace platform
