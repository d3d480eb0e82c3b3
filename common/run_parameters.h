// The run-parameter file "ZQ-.DEF" that passes the drive, the accounting
// file name, the report date and the run mode from one program to the next,
// and the company definition file (".DEF") with the report headings.  Both
// are fixed-length record files of 254 bytes; only record 1 is used.
#pragma once

#include <string>

#include "common/library_state.h"

inline const std::string run_parameter_file = "ZQ-.DEF";
inline constexpr int definition_record_length = 254;

// accounting_drive + accounting_file + extension, e.g. "B:ACME.MRF".
std::string accounting_name(const std::string& extension);

// Opens "ZQ-.DEF" as `file_no`, reads record 1 into the four run parameters
// and closes it.  The file must exist.  With `on_end` set a file that ends
// before the record is read throws EndOfData (file left closed).
void read_run_parameters(int file_no, bool on_end = false);
// Opens "ZQ-.DEF" as `file_no`, writes record 1 from the four run
// parameters and closes it.
void write_run_parameters(int file_no);
// Start of ZQ-MENU and ZQ-INITL: reads record 1 of "ZQ-.DEF" as file 1,
// creating the file empty when it is missing.  False when no record could
// be read, so that the drive and the file name must be asked.
bool read_start_parameters();

// A question screen of the parameters: cleared, the question on row 1.
void show_question(const std::string& question);

// The questions for the books, on a cleared screen each and asked again
// until answered: the drive (a letter, taken at the first key) and the
// accounting file name (1 to 8 characters, upper-cased).
void ask_drive();
void ask_file_name();

// Opens the company definition file as `file_no`, reads record 1 into the
// five company fields and closes it.
void read_company_definition(int file_no);
