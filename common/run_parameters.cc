// The run-parameter file "ZQ-.DEF" and the company definition file.
#include "common/run_parameters.h"

#include "common/record_file.h"

std::string accounting_name(const std::string& extension) {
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
