// ZQ-MENU: the start program of the system.  Its program-wide state, in one
// place, and the routines its files share.  The chart tables, the current
// balances (the amount tables of the chart) and the field-input variables
// are the common library's (common/library_state.h).
#pragma once

#include <array>
#include <string>

#include "common/entries.h"
#include "common/library_state.h"

// ---- Parameters ----
inline std::string entry_year;               // two digits, used in every entry date
inline std::string checking_account = "100 ";  // account code checks are drawn on (a plain asset)
inline bool new_master_exists = false;       // the new master file existed at start-up

// ---- The transaction being entered ----
inline int menu_choice = 0;
inline std::string entry_kind;       // "C" check, "D" deposit, "P" adjustment, "4" account list
inline std::string amount_picture;   // "###,######.##", set at the top of each pass
inline std::string pending_message;  // shown on row 0 by the next prompt, then emptied
inline std::string check_no;
inline std::string entry_date;       // MM/DD/YY
inline std::string memorandum;
inline std::string entry_amount;
inline std::string single_charge;    // account code "=" amount "*"
inline std::string record_text;      // the last record of the transaction file
inline std::string current_account;  // account code accepted by the last ask_account
inline int prompt_mode = 0;          // 0, 1 or 2 (prepare_prompt)
inline int last_record = 0;          // last record of the transaction file, 0 = unknown
inline int found_index = 0;          // index in its class table of the account found last

// ---- Split charges and the balance rule ----
inline int split_count = 0;
inline std::array<std::string, 11> split_accounts;  // lines 1..10
inline std::array<std::string, 11> split_amounts;
inline std::array<std::string, 11> splits;
inline std::string saved_amount;
inline Decimal sub_total;
inline std::array<Decimal, 6> class_totals;  // classes 1..5
inline Decimal imbalance;
// A check whose split was left with one line: it is stored with the check
// amount, as a single charge, and the balance rule demands that the line's
// amount be the check amount.
inline bool one_line_split = false;

// ---- Current balances ----
// The chart tables and the current balances as the posting rules see them;
// indexed anew at every load of the balances.
inline EntryBooks current_books;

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
void update_current_balances(const std::string& entry);
void show_account_balance();

// ---- Transaction entry (entry.cc) ----
void enter_check();
void enter_deposit();
void enter_adjustment();
void save_transaction();
std::string build_entry();            // builds, numbers and writes the entry; returns it
int place_entry(int entry_length);    // the entry's number in its record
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
void check_balance();
void check_single_charge();
