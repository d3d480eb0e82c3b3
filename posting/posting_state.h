// ZQ-POSTG: the posting run (transaction ledger, new master file, balance
// lists) and the year-end close.  Its program-wide state, in one place, and
// the routines its files share.  The chart tables with their balances and
// monthly amounts, the run parameters, the company heading and the report
// state are the common library's (common/library_state.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/entries.h"
#include "common/library_state.h"

// ---- File numbers ----
inline constexpr int transaction_file_no = 1;  // open from start-up to the end of the ledger
inline constexpr int chart_file_no = 2;
inline constexpr int master_file_no = 3;   // master file, then the new master file
inline constexpr int current_file_no = 4;  // the current-balances file written beside it

// ---- Reading the master file (master.cc) ----
struct MasterRecord {
  std::string_view code;  // a view of the master file's data, open while it is read
  Decimal amount;
};
// Where each group of the file lies in master_records: its first record and
// one past its last.  Group 1-3: that class's balances; for revenue and
// expenses one group per month.
struct GroupRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// ---- The state, reset to these start values by reset_posting_state() ----
struct PostingState {
  // ---- Reading the master file (master.cc) ----
  std::vector<MasterRecord> master_records;  // every record of the file, in order, while read
  std::vector<Decimal> group_amounts;        // one group's amounts, positions 1..count

  // ---- The transaction ledger ----
  // One sort key per transaction entry (common/entries.h): year, month, day,
  // the kind and the four characters after it, record number, entry number.
  std::vector<EntryKey> entry_keys;  // entry_keys[0] is unused
  int entry_key_count = 0;
  // The text of every record of the transaction file, as views of the open
  // file's data; record_texts[0] is unused.
  std::vector<std::string_view> record_texts;

  // ---- Posting (post_entry.cc) ----
  // The chart tables as the posting rules see them, with the positions of the
  // accounts of each account code; indexed at the first entry.
  EntryBooks posting_books;
  bool code_positions_built = false;

  // ---- Balance lists ----
  std::vector<Decimal> ytd_revenue;  // per revenue account, months listed
  std::vector<Decimal> ytd_expense;  // per expense account, months listed

  // ---- The parts of one transaction entry (entry_text.cc) ----
  // The ledger lists an entry and the posting run then posts the same entry
  // from these parts, read once.
  EntryParts parsed_parts;
};
inline PostingState posting_state;
// Puts this program's state and the library's back to their start values.
void reset_posting_state();

// The state under its names.
inline auto& master_records = posting_state.master_records;
inline auto& group_amounts = posting_state.group_amounts;
inline auto& entry_keys = posting_state.entry_keys;
inline auto& entry_key_count = posting_state.entry_key_count;
inline auto& record_texts = posting_state.record_texts;
inline auto& posting_books = posting_state.posting_books;
inline auto& code_positions_built = posting_state.code_positions_built;
inline auto& ytd_revenue = posting_state.ytd_revenue;
inline auto& ytd_expense = posting_state.ytd_expense;
inline auto& parsed_parts = posting_state.parsed_parts;

// ---- The parts of one transaction entry (entry_text.cc) ----
// Reads the parts of `entry` into parsed_parts: views of the entry's text.
const EntryParts& entry_parts(std::string_view entry);

// ---- Start-up (start_up.cc) ----
// The whole run after start_program: the posting run or the year-end close.
[[noreturn]] void posting_program();

// ---- The posting run (posting_run.cc) ----
[[noreturn]] void posting_run();

// ---- Master file (master.cc) ----
void load_master();
void write_master(int mode);
// The year's total of a revenue (4) or expense (5) class: each month's
// amounts added in chart order, the months in order.  Just after load_master
// it is the sum of the amounts the master file placed in an account (the
// accounts no record reached hold zero, and adding a zero changes no sum).
Decimal year_total(int account_class);

// ---- Posting (post_entry.cc) ----
void post_entry(std::string_view entry, const EntryParts& parts);

// ---- Transaction ledger (ledger.cc) ----
int load_entry_keys();
void sort_entry_keys(int n);
// The entry a key names (its text was found when the keys were made).
std::string_view fetch_entry(const EntryKey& key);
void list_entry(int item_no, const EntryParts& parts);
void use_ledger_style();

// ---- Balance lists (balance_lists.cc) ----
void list_balances();

// ---- Year-end close (year_end.cc) ----
void close_year();
