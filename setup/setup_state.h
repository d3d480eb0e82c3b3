// ZQ-INITL: the set-up program.  Its program-wide state, in one place, and
// the routines its files share.  The run parameters, the company heading
// fields, the chart tables and the field-input variables are the common
// library's (common/library_state.h); what is here belongs to set-up alone:
// whether the company definition file is open, how far the chart in memory
// got, and the working state of the chart entry.
#pragma once

#include <string>

#include "common/library_state.h"

// ---- The chart in memory ----
// none: no chart was entered in this run (all counts 0);
// incomplete: enter_chart was left with ESC part-way;
// complete: enter_chart ran through all five classes.
enum class ChartState { none, incomplete, complete };

// ---- The state, reset to these start values by reset_setup_state() ----
struct SetupState {
  // ---- Company definition file ----
  // The company definition file is open as file 1 from the start (or from F1
  // after the start questions were left with ESC) until F1 writes it.
  bool company_file_open = false;

  // ---- The chart in memory ----
  ChartState chart_state = ChartState::none;
  // Shown on row 0 by the next drawing of the set-up menu, then emptied.
  std::string menu_message;

  // ---- Chart entry working state (chart_entry.cc) ----
  int account_class = 1;               // class being entered, 1 to 5
  int class_base = 100;                // 100, 200, ... 500: numbers base to base + 99
  int previous_number = 99;            // last accepted number of the class
  std::string number_form;             // "NNNA" (assets) or "NNN"
  int account_index = 0;               // account i of the class
  int accounts_in_class = 0;           // the class's confirmed count
  bool retained_earnings_set = false;  // an equity account has type "R"
  std::string account_text;            // the account entry being built
};
inline SetupState setup_state;
// Puts this program's state and the library's back to their start values.
void reset_setup_state();

// The state under its names.
inline auto& company_file_open = setup_state.company_file_open;
inline auto& chart_state = setup_state.chart_state;
inline auto& menu_message = setup_state.menu_message;
inline auto& account_class = setup_state.account_class;
inline auto& class_base = setup_state.class_base;
inline auto& previous_number = setup_state.previous_number;
inline auto& number_form = setup_state.number_form;
inline auto& account_index = setup_state.account_index;
inline auto& accounts_in_class = setup_state.accounts_in_class;
inline auto& retained_earnings_set = setup_state.retained_earnings_set;
inline auto& account_text = setup_state.account_text;

// ---- Start-up (start_up.cc) ----
// The whole run after start_program: the start questions, then the menu.
[[noreturn]] void setup_program();

// ---- The company definition file (company_file.cc) ----
// Creates the company definition file when it does not exist (returns
// false) or opens it and reads record 1 into the company fields (returns
// true).  Either way it stays open as file 1.
bool open_company_file();

// ---- The set-up menu (setup_menu.cc) ----
[[noreturn]] void setup_menu_loop();
void ask_company_fields();  // all five, for a new company

// ---- Chart-of-accounts entry (chart_entry.cc) ----
void enter_chart();
// Checks an account number answer for the class whose numbers run from
// `base` to `base` + 99, after the number `previous`.  Returns the message for
// a refused answer, or "" with `number` set to the 4-character number and
// contra mark.
std::string check_account_number(std::string answer, int base, int previous, std::string& number);
std::string build_account_entry();
std::string ask_opening_amount();
void ask_retained_account();
bool confirm(const std::string& value);  // "... CORRECT ? (Y/N)"

// ---- Writing the chart and the first master file (chart_file.cc) ----
void write_chart();
// True when the chart file and the master file of the accounting file both
// exist, so that F1 may keep them as they are.
bool stored_chart_exists();
