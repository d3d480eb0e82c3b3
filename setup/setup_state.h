// ZQ-INITL: the set-up program.  Its program-wide state, in one place, and
// the routines its files share.  The run parameters, the company heading
// fields, the chart tables and the field-input variables are the common
// library's (common/library_state.h); what is here belongs to set-up alone:
// whether the company definition file is open, how far the chart in memory
// got, and the working state of the chart entry.
#pragma once

#include <string>

#include "common/library_state.h"

// ---- Company definition file ----
// The company definition file is open as file 1 from the start (or from F1
// after the start questions were left with ESC) until F1 writes it.
inline bool company_file_open = false;

// ---- The chart in memory ----
// none: no chart was entered in this run (all counts 0);
// incomplete: enter_chart was left with ESC part-way;
// complete: enter_chart ran through all five classes.
enum class ChartState { none, incomplete, complete };
inline ChartState chart_state = ChartState::none;

// Shown on row 0 by the next drawing of the set-up menu, then emptied.
inline std::string menu_message;

// ---- Chart entry working state (chart_entry.cc) ----
inline int account_class = 1;         // class being entered, 1 to 5
inline int class_base = 100;          // 100, 200, ... 500: numbers base to base + 99
inline int previous_number = 99;      // last accepted number of the class
inline std::string number_form;       // "NNNA" (assets) or "NNN"
inline int account_index = 0;         // account i of the class
inline int accounts_in_class = 0;     // the class's confirmed count
inline bool retained_earnings_set = false;  // an equity account has type "R"
inline std::string account_text;      // the account entry being built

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
std::string build_account_entry();
std::string ask_opening_amount();
void ask_retained_account();
bool confirm(const std::string& value);  // "... CORRECT ? (Y/N)"

// ---- Writing the chart and the first master file (chart_file.cc) ----
void write_chart();
// True when the chart file and the master file of the accounting file both
// exist, so that F1 may keep them as they are.
bool stored_chart_exists();
