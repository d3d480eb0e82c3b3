// ZQ-STMNT: the financial statements.  It reads the master file into the
// chart's amount tables and prints, in one report, the balance sheet and the
// profit-and-loss statement with the retained earnings, then returns to the
// main menu.  Its program-wide state is here; the run parameters, company
// heading, chart tables and report state are the common library's
// (common/library_state.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/library_state.h"

// ---- Files ----
inline constexpr int parameter_file_no = 1;  // "ZQ-.DEF" and the company definition file
inline constexpr int chart_file_no = 2;
inline constexpr int master_file_no = 3;

// Every amount of both statements is printed with this picture.
inline constexpr std::string_view amount_picture = report_picture;

// ---- Start-up and end (start_up.cc) ----
// The whole run after start_program: both statements, then the menu.
[[noreturn]] void statements_program();

// ---- The state, reset to these start values by reset_statements_state() ----
struct StatementsState {
  // ---- Balance sheet totals ----
  Decimal group_total;
  Decimal total_assets;
  Decimal total_liabilities;
  Decimal total_equity;
  Decimal out_of_balance;

  // ---- Profit and loss ----
  Decimal year_total;      // one account's twelve months
  Decimal gross_income;    // printed revenue year totals
  Decimal total_expenses;  // printed expense year totals
  Decimal net_income;
  int retained_account = 0;  // equity position of the first type "R" account, 0 = none

  // ---- The master file (statement_master.cc) ----
  int master_record_number = 0;  // master records read so far
  // The twelve months of each revenue and expense account added up, month 1
  // first (1..count), once for both statements.
  std::vector<Decimal> revenue_years;
  std::vector<Decimal> expense_years;
};
inline StatementsState statements_state;
// Puts this program's state and the library's back to their start values.
void reset_statements_state();

// The state under its names.
inline auto& group_total = statements_state.group_total;
inline auto& total_assets = statements_state.total_assets;
inline auto& total_liabilities = statements_state.total_liabilities;
inline auto& total_equity = statements_state.total_equity;
inline auto& out_of_balance = statements_state.out_of_balance;
inline auto& year_total = statements_state.year_total;
inline auto& gross_income = statements_state.gross_income;
inline auto& total_expenses = statements_state.total_expenses;
inline auto& net_income = statements_state.net_income;
inline auto& retained_account = statements_state.retained_account;
inline auto& master_record_number = statements_state.master_record_number;
inline auto& revenue_years = statements_state.revenue_years;
inline auto& expense_years = statements_state.expense_years;

// ---- The master file (statement_master.cc) ----
// Reads the master file, record by record in chart order: the balances
// into the amount tables, the revenue and expense months into their year
// totals.  A record whose account code is not the chart's account at that
// place ends the program with a message naming that account.
void read_statement_master();
// The year total of revenue (class 4) or expense (class 5) account `i`.
const Decimal& year_amount(int account_class, int i);

// ---- The statements (balance_sheet.cc, profit_and_loss.cc) ----
void balance_sheet();
void profit_and_loss();
// The closing note on the screen, a key, and back to the main menu (start_up.cc).
[[noreturn]] void finish_statements();

// ---- Shared by both statements (statement_lines.cc) ----
// The zero test, the amount in the statements' picture (amount_text) and the
// counted blank line (blank_line) are the library's (values.h, report_frame.h).
// A line of "=" as long as the amount picture, at column 60.
void print_double_rule();
