// ZQ-GLSRT: the year's ledger sort and the general ledger.  Its
// program-wide state, in one place, and the routines its files share.  The
// run parameters, the company heading, the chart tables, the field-input
// variables and the report state are the common library's
// (common/library_state.h).
//
// The program runs once from start to end: the questions (master file name,
// transaction files), the gathering (every transaction entry split into
// sort records written to the work files "SORT1.$$$" to "SORT3.$$$"), the
// sort phase (each work file sorted in memory and written back with its end
// marker), the three-way merge and the general ledger that walks the chart,
// the master file and the merged records side by side.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/entries.h"
#include "common/fatal.h"
#include "common/library_state.h"

// ---- Sort records and work files ----
inline constexpr int sort_record_length = 22;    // every sort record is padded to this
inline constexpr int work_file_capacity = 1499;  // records per work file
inline constexpr int sort_table_size = 1500;     // texts in memory, positions 1..1500
inline constexpr int last_work_file = 3;
// The text shown as the head of a work file not in use or whose run has
// ended.  The merge does not compare it: a record may hold any byte, even
// above "z", and an ended run is marked in `head_ended` instead.
inline const std::string high_value(sort_record_length, 'z');
// A sort record held in memory: its text padded with blanks to the full
// length, held as three numbers of eight bytes each, the first byte the
// highest (the last number ends in two zero bytes), so that records compare
// as their bytes do as unsigned codes: the system's order for texts of one
// length.  With it the value of its amount (characters 11 on), which is the
// same for records of the same text.
struct SortRecord {
  std::array<std::uint64_t, 3> words{};
  Decimal amount;
  // The text padded or cut to the length, its amount read from it or given.
  static SortRecord of(std::string_view text);
  static SortRecord of(std::string_view text, const Decimal& amount);
  void copy_text(char* to) const;  // the 22 characters of the text
  // Word by word, the first that differs deciding.
  bool operator<(const SortRecord& other) const {
    if (words[0] != other.words[0]) return words[0] < other.words[0];
    if (words[1] != other.words[1]) return words[1] < other.words[1];
    return words[2] < other.words[2];
  }
};

// File numbers.  The chart, the run parameters and the company definition
// use file 1 before any other file is open; work file k is file k.
inline constexpr int setup_file_no = 1;
inline constexpr int transaction_file_no = 4;
inline constexpr int master_file_no = 5;

// ---- The state, reset to these start values by reset_ledger_sort_state() ----
struct LedgerSortState {
  // ---- Sort records and work files ----
  const char* step_marker = "";         // "AT 162" ...: the step under way
  int records_in_file = 0;              // written to the current work file
  int records_before = 0;               // written to the finished work files
  int work_file_no = 1;                 // the work file being filled, 1..3
  std::vector<std::string> sort_table;  // one work file in memory, 1..1500
  // The records of each work file as the gathering wrote them and as the
  // sort phase leaves them (what a read of the file gives back), kept so
  // that the sort and the merge need not read the files again.  Only while
  // `records_kept`: a run that starts from work files already on disk
  // reads them.
  std::array<std::vector<SortRecord>, 4> work_records;
  bool records_kept = false;
  // The merge's head of each work file while the records are kept: its
  // kept record read last, nullptr before the merge and once its run ended.
  std::array<const SortRecord*, 4> kept_heads{};

  // ---- The merge ----
  // The next unread record of work files 1..3 (see merge_head: a head that
  // is a kept record is not copied here).
  std::array<std::string, 4> merge_heads;
  std::array<bool, 4> head_ended{};  // the run of work file k has ended
  int exhausted_inputs = 0;          // work files whose run has ended
  // The last record delivered, "" = end of ledger: a view of the merge's
  // copy, until the next record is taken.
  std::string_view ledger_record;
  Decimal ledger_amount;  // its amount, for a record kept in memory

  // ---- The questions ----
  int transaction_file_count = 0;
  std::vector<std::string> transaction_files;  // as typed, 1..count
  std::string master_name;                     // as typed, up to 14 characters

  // ---- The general ledger ----
  // The master file's records of the chart's accounts, as the check of the
  // file read them (none when it did not read one for every account).
  std::vector<std::pair<std::string, Decimal>> master_records;
  std::string master_code;   // account code of the master record being handled
  Decimal running_balance;   // master amount plus every transaction listed
  std::string account_text;  // the chart entry printed after "Balance "
  bool half_line_open = false;
};
inline LedgerSortState ledger_sort_state;
// Puts this program's state and the library's back to their start values.
void reset_ledger_sort_state();

// The state under its names.
inline auto& step_marker = ledger_sort_state.step_marker;
inline auto& records_in_file = ledger_sort_state.records_in_file;
inline auto& records_before = ledger_sort_state.records_before;
inline auto& work_file_no = ledger_sort_state.work_file_no;
inline auto& sort_table = ledger_sort_state.sort_table;
inline auto& work_records = ledger_sort_state.work_records;
inline auto& records_kept = ledger_sort_state.records_kept;
inline auto& kept_heads = ledger_sort_state.kept_heads;
inline auto& merge_heads = ledger_sort_state.merge_heads;
inline auto& head_ended = ledger_sort_state.head_ended;
inline auto& exhausted_inputs = ledger_sort_state.exhausted_inputs;
inline auto& ledger_record = ledger_sort_state.ledger_record;
inline auto& ledger_amount = ledger_sort_state.ledger_amount;
inline auto& transaction_file_count = ledger_sort_state.transaction_file_count;
inline auto& transaction_files = ledger_sort_state.transaction_files;
inline auto& master_name = ledger_sort_state.master_name;
inline auto& master_records = ledger_sort_state.master_records;
inline auto& master_code = ledger_sort_state.master_code;
inline auto& running_balance = ledger_sort_state.running_balance;
inline auto& account_text = ledger_sort_state.account_text;
inline auto& half_line_open = ledger_sort_state.half_line_open;

// ---- Work files (sort.cc) ----
std::string work_file_name(int number);  // "SORT2.$$$"
void create_work_file(int number);
// Opens a work file for reading; a work file that the counters name and that
// does not exist ends the program with "OOPS, LOST COUNT OF SORT FILES".
void open_work_file(int number);
void sort_work_files();
// Sort records in the system's order of their texts; records of one text
// keep the order they had (their amounts may differ only in a test).
void sort_records(std::vector<SortRecord>& records);

// ---- Gathering (gathering.cc, splitting.cc) ----
void ask_transaction_files();
void gather_transactions();
void split_entries(std::string_view line);
void write_sort_record(std::string_view record);
// The same with the value of the record's amount, already read.
void write_sort_record(std::string_view record, const Decimal& amount);
void next_work_file();

// ---- The merge (merge.cc) ----
void open_merge();
void next_record();
// The head of work file `number`: its next unread record, or the high value.
std::string merge_head(int number);

// ---- The general ledger (general_ledger.cc) ----
void ask_master_name();
void open_master_file();
[[noreturn]] void general_ledger();

// ---- Start-up and ending (start_up.cc) ----
// The whole run after start_program: questions, gathering, sort, merge and
// the general ledger.
[[noreturn]] void ledger_sort_program();
// The program's own report of a run-time error: the common message, then for
// a code without a message of its own the heads of the three work files, the
// step under way and the last ledger record.
[[noreturn]] void fatal_error_report(const RunTimeError& error);
// Ends the program after one of its own messages, without returning to the
// menu: all files closed, exit status 1.
[[noreturn]] void end_after_message();
