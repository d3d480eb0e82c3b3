// ZQ-STMNT: the financial statements.  It reads the master file into the
// chart's amount tables and prints, in one report, the balance sheet and the
// profit-and-loss statement with the retained earnings, then returns to the
// main menu.  Its program-wide state is here; the run parameters, company
// heading, chart tables and report state are the common library's
// (common/library_state.h).
#pragma once

#include <string>
#include <string_view>

#include "common/library_state.h"

// ---- Files ----
inline constexpr int parameter_file_no = 1;  // "ZQ-.DEF" and the company definition file
inline constexpr int chart_file_no = 2;
inline constexpr int master_file_no = 3;

// Every amount of both statements is printed with this picture.
inline constexpr std::string_view amount_picture = report_picture;

// ---- Balance sheet totals ----
inline Decimal group_total;
inline Decimal total_assets;
inline Decimal total_liabilities;
inline Decimal total_equity;
inline Decimal out_of_balance;

// ---- Profit and loss ----
inline Decimal year_total;      // one account's twelve months
inline Decimal gross_income;    // printed revenue year totals
inline Decimal total_expenses;  // printed expense year totals
inline Decimal net_income;
inline int retained_account = 0;  // equity position of the first type "R" account, 0 = none

// ---- Start-up and end (start_up.cc) ----
// The whole run after start_program: both statements, then the menu.
[[noreturn]] void statements_program();

// ---- The master file (statement_master.cc) ----
inline int master_record_number = 0;  // master records read so far
// Reads the master file into the amount tables, record by record in chart
// order.  A record whose account code is not the chart's account at that
// place ends the program with a message naming that account.
void read_statement_master();

// ---- The statements (balance_sheet.cc, profit_and_loss.cc) ----
void balance_sheet();
void profit_and_loss();
// The closing note on the screen, a key, and back to the main menu (start_up.cc).
[[noreturn]] void finish_statements();

// ---- Shared by both statements (statement_lines.cc) ----
// The zero threshold 0.005: an amount counts as zero when its absolute
// value is below it.
const Decimal& zero_threshold();
bool is_zero_amount(Decimal amount);
// The amount in the statements' picture.
std::string amount_text(Decimal amount);
// A line of "=" as long as the amount picture, at column 60.
void print_double_rule();
// One empty line of the report, counted as a body line.
void blank_line();
