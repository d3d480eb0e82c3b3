// ZQ-MENU: the start program of the system.  Its program-wide state, in one
// place, and the routines its files share.  The chart tables, the current
// balances (the amount tables of the chart) and the field-input variables
// are the common library's (common/library_state.h).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/entries.h"
#include "common/library_state.h"
#include "common/transaction_file.h"

// ---- The state, reset to these start values by reset_menu_state() ----
struct MenuState {
  // ---- Parameters ----
  std::string entry_year;                 // two digits, used in every entry date
  std::string checking_account = "100 ";  // account code checks are drawn on (a plain asset)
  bool new_master_exists = false;         // the new master file existed at start-up

  // ---- The transaction being entered ----
  int menu_choice = 0;
  std::string entry_kind;       // "C" check, "D" deposit, "P" adjustment, "4" account list
  std::string amount_picture;   // "###,######.##", set at the top of each pass
  std::string pending_message;  // shown on row 0 by the next prompt, then emptied
  std::string check_no;
  std::string entry_date;  // MM/DD/YY
  std::string memorandum;
  std::string entry_amount;
  std::string single_charge;    // account code "=" amount "*"
  std::string record_text;      // the last record of the transaction file
  std::string current_account;  // account code accepted by the last ask_account
  int prompt_mode = 0;          // 0, 1 or 2 (prepare_prompt)
  int last_record = 0;          // last record of the transaction file, 0 = unknown
  int found_index = 0;          // index in its class table of the account found last

  // ---- Split charges and the balance rule ----
  int split_count = 0;
  std::array<std::string, 11> split_accounts;  // lines 1..10
  std::array<std::string, 11> split_amounts;
  std::array<std::string, 11> splits;
  std::string saved_amount;
  Decimal sub_total;
  Decimal imbalance;  // the BALANCE figure of the last judgement
  // A check whose split was left with one line: it is stored with the check
  // amount, as a single charge, and the balance rule demands that the line's
  // amount be the check amount.
  bool one_line_split = false;

  // ---- Current balances ----
  // The chart tables and the current balances as the posting rules see them;
  // indexed anew after every load of the balances, when first posted to
  // (a start whose balances file holds them whole posts nothing).
  EntryBooks current_books;
  bool current_books_indexed = false;
  // The current-balances file known to hold the balances in memory, and the
  // state of the transaction file that its last line names ("" when no file
  // is known so): a write that would put the same on disk is left out.
  std::string balances_file_known;
  TransactionFileState balances_file_state;
};
inline MenuState menu_state;
// Puts this program's state and the library's back to their start values.
void reset_menu_state();

// The state under its names.
inline auto& entry_year = menu_state.entry_year;
inline auto& checking_account = menu_state.checking_account;
inline auto& new_master_exists = menu_state.new_master_exists;
inline auto& menu_choice = menu_state.menu_choice;
inline auto& entry_kind = menu_state.entry_kind;
inline auto& amount_picture = menu_state.amount_picture;
inline auto& pending_message = menu_state.pending_message;
inline auto& check_no = menu_state.check_no;
inline auto& entry_date = menu_state.entry_date;
inline auto& memorandum = menu_state.memorandum;
inline auto& entry_amount = menu_state.entry_amount;
inline auto& single_charge = menu_state.single_charge;
inline auto& record_text = menu_state.record_text;
inline auto& current_account = menu_state.current_account;
inline auto& prompt_mode = menu_state.prompt_mode;
inline auto& last_record = menu_state.last_record;
inline auto& found_index = menu_state.found_index;
inline auto& split_count = menu_state.split_count;
inline auto& split_accounts = menu_state.split_accounts;
inline auto& split_amounts = menu_state.split_amounts;
inline auto& splits = menu_state.splits;
inline auto& saved_amount = menu_state.saved_amount;
inline auto& sub_total = menu_state.sub_total;
inline auto& imbalance = menu_state.imbalance;
inline auto& one_line_split = menu_state.one_line_split;
inline auto& current_books = menu_state.current_books;
inline auto& current_books_indexed = menu_state.current_books_indexed;
inline auto& balances_file_known = menu_state.balances_file_known;
inline auto& balances_file_state = menu_state.balances_file_state;

// ---- Start-up, chaining and the end (start_up.cc) ----
// The whole run after start_program: the title, the books, the main loop.
[[noreturn]] void menu_program();
void hand_over(const std::string& program_file);  // closes all files, runs it
[[noreturn]] void end_program();                  // F10

// ---- The main loop and the menu (main_menu.cc) ----
[[noreturn]] void main_loop();
void main_menu();  // returns only for choices 1-4, with menu_choice set

// ---- Parameter screens (parameters.cc, checking_account.cc) ----
void ask_year();
void ask_checking_account();
// True when `code` is an asset account of the chart that is not a contra account.
bool is_checking_account(const std::string& code);
// "100 " when the chart has that asset account, else its first plain asset account.
void default_checking_account();

// ---- Current balances (current_balances.cc, account_balance.cc) ----
void load_current_balances();
void write_current_balances();
// After a save: `transactions` is the transaction file's state as the save
// left it.
void update_current_balances(const std::string& entry, const TransactionFileState& transactions);
void show_account_balance();

// ---- Transaction entry (entry.cc) ----
void enter_check();
void enter_deposit();
void enter_adjustment();
void save_transaction();
std::string build_entry();          // builds, numbers and writes the entry; returns it
int place_entry(int entry_length);  // the entry's number in its record
void prepare_prompt();
void ask_amount();
// The last day of month 1-12 (0 for any other month); February has 29 days
// when the entry year is divisible by 4.
int days_in_month(int month);

// ---- Account look-up and list (lookup.cc) ----
void ask_account();
void find_account();
void find_account_by_name();
void choose_class();
void list_accounts();
void print_account_list();

// ---- Split charges (splits.cc) ----
void edit_splits();
void show_split_line(int k);
// One line of a split: its account code and its amount as typed.
struct SplitLine {
  std::string account;
  std::string amount;
};
// What the balance rule makes of a transaction.
struct BalanceVerdict {
  bool accepted = false;
  std::string message;  // why it is refused; 78 blanks (which clear row 0) when accepted
  Decimal imbalance;    // the BALANCE figure under the lines
  std::string charge;   // the single charge, negated on a liability, equity or revenue account
};
// The balance rule on a transaction of `kind` ("C", "D", "P") with that
// memorandum and amount, split into `lines`, or charged to `charge` (account
// code "=" amount "*") when a check has fewer than two lines.
// `one_line_check`: a check whose split was left with one line, which must
// carry the check amount.
BalanceVerdict judge_balance(const std::string& kind, const std::string& memo,
                             const std::string& amount, const std::vector<SplitLine>& lines,
                             bool one_line_check, const std::string& charge);
// Lines 1 to `count` of the split being entered.
std::vector<SplitLine> split_lines(int count);
// The balance rule on the transaction being entered: sets entry_ok,
// pending_message, imbalance and single_charge from judge_balance.
void check_balance();
// The amount text of a split or of the single charge: its characters from
// position 6 up to "*".
std::string split_amount(const std::string& split);
