// The program-wide variables of the common library, in one place.  Every
// program of the system carries them: the field-input variables through
// which `read_field` and its callers talk, the run parameters and company
// heading shared by all programs, the chart tables filled by `load_chart`
// and the report state of the report frame.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/values.h"

// ---- The types of the state ----
// How read_field treats ESC and Ctrl-C and row 23: in the menu programs
// (ZQ-MENU, ZQ-INITL) it blanks row 23 first and ESC abandons the activity
// (the exception BackToMenu); in the report programs ESC returns at once.
enum class FieldInputMode { menu_program, report_program };
// One revenue or expense account's amounts by month.
using MonthAmounts = std::array<Decimal, 13>;  // months 1..12

// ---- The state, reset to these start values by reset_library_state() ----
struct LibraryState {
  // ---- Keyboard entry (read_field, check_number, check_cents) ----
  int field_max = 0;       // set by every caller before each read_field
  std::string field_text;  // the entry; also the callers' scratch answer
  int last_key = 0;        // code of the key that ended read_field
  int too_long_shown = 0;  // 1 while "too long" stands on row 22
  int entry_ok = 0;        // result of check_number, check_cents, look-ups
  FieldInputMode field_input_mode = FieldInputMode::menu_program;

  // ---- Run parameters ("ZQ-.DEF", record 1) ----
  std::string accounting_drive;  // "B:" or empty
  std::string accounting_file;   // "ACME" or empty
  std::string report_date;       // free text, at most 20 characters
  int run_mode = 0;              // 1 posting run, 2 year end
  // Set at start when "ZQ-.DEF" could not be read or written back: the
  // drive question then says "DEFINITION FILE BAD".
  bool run_parameter_file_bad = false;

  // ---- Company heading (company definition file, record 1) ----
  std::string company_name;
  std::string company_address;
  std::string company_city;
  std::string company_state;
  std::string company_zip;

  // ---- Chart of accounts: five classes of entries and amounts ----
  // Tables are indexed 1..count; index 0 (and month 0) exists but is unused.
  int asset_count = 0;
  int liability_count = 0;
  int equity_count = 0;
  int revenue_count = 0;
  int expense_count = 0;
  std::vector<std::string> asset_accounts;
  std::vector<std::string> liability_accounts;
  std::vector<std::string> equity_accounts;
  std::vector<std::string> revenue_accounts;
  std::vector<std::string> expense_accounts;
  std::vector<Decimal> asset_balances;
  std::vector<Decimal> liability_balances;
  std::vector<Decimal> equity_balances;
  std::vector<MonthAmounts> revenue_amounts;
  std::vector<MonthAmounts> expense_amounts;

  // ---- Report state (report frame) ----
  bool report_to_printer = false;
  int lines_per_page = 19;
  int page_length = 20;
  int continuous_forms = 0;
  int line_count = 0;
  int page_number = 1;
  std::string page_title;
  // The date of the balance lists' page title in place of report_date, when
  // not empty (ZQ-POSTG's monthly lists: "MONTH 3").
  std::string page_date;
};
inline LibraryState library_state;
// Puts the variables above, the report frame's style and the file-level state of the library and
// the platform layer back to their start values; a lock on the books held or handed on is given up.
void reset_library_state();

// The state under its names.
inline auto& field_max = library_state.field_max;
inline auto& field_text = library_state.field_text;
inline auto& last_key = library_state.last_key;
inline auto& too_long_shown = library_state.too_long_shown;
inline auto& entry_ok = library_state.entry_ok;
inline auto& field_input_mode = library_state.field_input_mode;
inline auto& accounting_drive = library_state.accounting_drive;
inline auto& accounting_file = library_state.accounting_file;
inline auto& report_date = library_state.report_date;
inline auto& run_mode = library_state.run_mode;
inline auto& run_parameter_file_bad = library_state.run_parameter_file_bad;
inline auto& company_name = library_state.company_name;
inline auto& company_address = library_state.company_address;
inline auto& company_city = library_state.company_city;
inline auto& company_state = library_state.company_state;
inline auto& company_zip = library_state.company_zip;
inline auto& asset_count = library_state.asset_count;
inline auto& liability_count = library_state.liability_count;
inline auto& equity_count = library_state.equity_count;
inline auto& revenue_count = library_state.revenue_count;
inline auto& expense_count = library_state.expense_count;
inline auto& asset_accounts = library_state.asset_accounts;
inline auto& liability_accounts = library_state.liability_accounts;
inline auto& equity_accounts = library_state.equity_accounts;
inline auto& revenue_accounts = library_state.revenue_accounts;
inline auto& expense_accounts = library_state.expense_accounts;
inline auto& asset_balances = library_state.asset_balances;
inline auto& liability_balances = library_state.liability_balances;
inline auto& equity_balances = library_state.equity_balances;
inline auto& revenue_amounts = library_state.revenue_amounts;
inline auto& expense_amounts = library_state.expense_amounts;
inline auto& report_to_printer = library_state.report_to_printer;
inline auto& lines_per_page = library_state.lines_per_page;
inline auto& page_length = library_state.page_length;
inline auto& continuous_forms = library_state.continuous_forms;
inline auto& line_count = library_state.line_count;
inline auto& page_number = library_state.page_number;
inline auto& page_title = library_state.page_title;
inline auto& page_date = library_state.page_date;
