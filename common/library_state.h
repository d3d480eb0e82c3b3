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

// ---- Keyboard entry (read_field, check_number, check_cents) ----
inline int field_max = 0;        // set by every caller before each read_field
inline std::string field_text;   // the entry; also the callers' scratch answer
inline int last_key = 0;         // code of the key that ended read_field
inline int too_long_shown = 0;   // 1 while "too long" stands on row 22
inline int entry_ok = 0;         // result of check_number, check_cents, look-ups

// How read_field treats ESC and Ctrl-C and row 23: in the menu programs
// (ZQ-MENU, ZQ-INITL) it blanks row 23 first and ESC abandons the activity
// (the exception BackToMenu); in the report programs ESC returns at once.
enum class FieldInputMode { menu_program, report_program };
inline FieldInputMode field_input_mode = FieldInputMode::menu_program;

// ---- Run parameters ("ZQ-.DEF", record 1) ----
inline std::string accounting_drive;  // "B:" or empty
inline std::string accounting_file;   // "ACME" or empty
inline std::string report_date;       // free text, at most 20 characters
inline int run_mode = 0;              // 1 posting run, 2 year end
// Set at start when "ZQ-.DEF" could not be read or written back: the
// drive question then says "DEFINITION FILE BAD".
inline bool run_parameter_file_bad = false;

// ---- Company heading (company definition file, record 1) ----
inline std::string company_name;
inline std::string company_address;
inline std::string company_city;
inline std::string company_state;
inline std::string company_zip;

// ---- Chart of accounts: five classes of entries and amounts ----
// Tables are indexed 1..count; index 0 (and month 0) exists but is unused.
inline int asset_count = 0;
inline int liability_count = 0;
inline int equity_count = 0;
inline int revenue_count = 0;
inline int expense_count = 0;
inline std::vector<std::string> asset_accounts;
inline std::vector<std::string> liability_accounts;
inline std::vector<std::string> equity_accounts;
inline std::vector<std::string> revenue_accounts;
inline std::vector<std::string> expense_accounts;
inline std::vector<Decimal> asset_balances;
inline std::vector<Decimal> liability_balances;
inline std::vector<Decimal> equity_balances;
using MonthAmounts = std::array<Decimal, 13>;  // months 1..12
inline std::vector<MonthAmounts> revenue_amounts;
inline std::vector<MonthAmounts> expense_amounts;

// ---- Report state (report frame) ----
inline bool report_to_printer = false;
inline int lines_per_page = 19;
inline int page_length = 20;
inline int continuous_forms = 0;
inline int line_count = 0;
inline int page_number = 1;
inline std::string page_title;
