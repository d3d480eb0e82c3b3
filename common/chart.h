// The chart of accounts: five classes (assets 100-199, liabilities 200-299,
// equity 300-399, revenue 400-499, expenses 500-599), each a table of
// account entries and a table of amounts.  An account entry is one string:
// number (3 digits), contra mark (" " or "A"), for classes 1-3 the account
// type, then the description; its first 4 characters are the account code.
// The chart file (".ACT") holds each class's count and entries in turn.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/library_state.h"

// Per-class access, class 1 to 5.
int& class_count(int account_class);
std::vector<std::string>& class_accounts(int account_class);
std::vector<Decimal>& class_balances(int account_class);      // classes 1-3
std::vector<MonthAmounts>& class_amounts(int account_class);  // classes 4-5
// Creates the class's entry and amount tables anew for `count` accounts,
// with empty entries and zero amounts.  Without `month_tables` the month
// amounts of revenue and expenses are left empty (no entries at all), for a
// program that keeps none.
void create_class_tables(int account_class, int count, bool month_tables = true);

// The account code of an entry: its first 4 characters.
std::string account_code(const std::string& entry);
// True when `code` is the account code of `entry` (master and balance
// records are checked so, one a record).
inline bool is_account_code(std::string_view code, std::string_view entry) {
  if (entry.size() >= 4) return code.size() == 4 && std::memcmp(code.data(), entry.data(), 4) == 0;
  return code == entry;
}

// Loads the chart file (accounting_drive + accounting_file + ".ACT") as file
// `file_no` into the five counts and tables, with every amount zero.  A
// missing chart file or one that ends early ends the program with its
// message (status 1).  `month_tables` as for create_class_tables.
void load_chart(int file_no, bool month_tables = true);
