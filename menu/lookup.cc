// The account look-up and the account lists.  Wherever the program needs an
// account it asks with one prompt: the answer may be an account code, a
// piece of an account's description, or L for a list of a class first.
// Menu choice 4 prints the accounts of one class on the printer.
#include <string>

#include "common/chart.h"
#include "common/print.h"
#include "common/screen.h"
#include "common/values.h"
#include "menu/menu_state.h"

namespace {

const char* const class_lines[] = {"1.  ASSETS", "2.  LIABILITES", "3.  EQUITY", "4.  REVENUE",
                                   "5.  EXPENSES"};

const char* const list_headings[] = {"LIST OF ASSET ACCOUNTS", "LIST OF LIABILITY ACCOUNTS",
                                     "LIST OF EQUITY ACCOUNTS", "LIST OF REVENUE ACCOUNTS",
                                     "LIST OF EXPENSE ACCOUNTS"};

// The classes in the order a description search looks through them.
constexpr int name_search_order[] = {5, 1, 2, 3, 4};

// An account as the lists show it: its code, a blank and up to `width`
// characters from position 5 (type letter and description for classes 1-3,
// the description for classes 4 and 5).
std::string list_piece(const std::string& entry, int width) {
  std::string piece = entry.size() > 4 ? entry.substr(4, width) : "";
  return account_code(entry) + " " + piece;
}

// Two accounts to a line: the left one, the zone separator when asked for,
// the column 31 and the right one when it exists.
void print_pair(int account_class, int i, int last, int width, bool zone) {
  const std::vector<std::string>& accounts = class_accounts(account_class);
  std::string left = list_piece(accounts[i], width);
  if (i + 1 > last) {
    if (zone) {
      print_items({left, comma, tab(31)});
    } else {
      print_items({left, tab(31)});
    }
    return;
  }
  std::string right = list_piece(accounts[i + 1], width);
  if (zone) {
    print_items({left, comma, tab(31), right});
  } else {
    print_items({left, tab(31), right});
  }
}

void wait_for_key() {
  field_max = 1;
  read_field();
}

// The pause at the end of a list.  The prompt stays on the bottom row, out
// of the way of the entry row; when the list itself has run down to the
// bottom, one more line is ended first, so that its last line does not
// stand on the entry row that read_field blanks.
void end_of_list(bool list_printed) {
  if (list_printed && get_cursor() / 256 == 24) print_items({});
  print_text("PRESS ENTER TO CONTINUE");
  wait_for_key();
}

// The expenses: entries 1 to 21 two to a line with 25 characters each,
// a pause, then the rest two to a line with 30 characters each.
void list_expenses() {
  const int count = class_count(5);
  const int first_part_end = count < 21 ? count : 21;
  for (int i = 1; i <= first_part_end; i += 2) print_pair(5, i, first_part_end, 25, false);
  print_text("  PRESS ENTER FOR REMAINING EXPENSES ");
  wait_for_key();
  print_items({});
  for (int i = 22; i <= count; i += 2) print_pair(5, i, count, 30, false);
}

// The screen list of one class, then a pause.
void show_class_list(int account_class) {
  clear_screen();
  const int count = class_count(account_class);
  const std::vector<std::string>& accounts = class_accounts(account_class);
  if (account_class == 1) {
    for (int i = 1; i <= count; i += 2) print_pair(1, i, count, 30, true);
  } else if (account_class == 5) {
    list_expenses();
  } else {
    for (int i = 1; i <= count; ++i) print_line(list_piece(accounts[i], 30));
  }
  end_of_list(account_class == 5 ? count > 21 : count > 0);
}

// The text, in upper case, stands in the entry at a start position from 4
// (the contra mark) up to the entry's length minus 4.
bool entry_holds(const std::string& entry, const std::string& text) {
  const std::string upper_entry = to_upper(entry);
  const int last_start = static_cast<int>(entry.size()) - 4;
  for (int p = 4; p <= last_start; ++p) {
    if (upper_entry.substr(p - 1, text.size()) == text) return true;
  }
  return false;
}

}  // namespace

// Asks until a valid account is given; sets current_account, found_index
// and single_charge.  With prompt_mode 2 the screen is kept, also for the
// repetitions after a refused answer.
void ask_account() {
  while (true) {
    field_max = 8;
    const bool keep_screen = prompt_mode == 2;
    if (!keep_screen) prompt_mode = 1;
    prepare_prompt();
    prompt_mode = 0;
    print_line("ACCOUNT #, OR L TO LIST ACOUNTS #'S                   ");
    read_field();
    if (field_text == "L" || field_text == "l") {
      list_accounts();
      continue;
    }
    if (field_text.size() == 3) field_text += " ";
    find_account();
    if (entry_ok != 1) {
      pending_message = " INVALID ACCOUNT # " + field_text;
      if (keep_screen) prompt_mode = 2;
      continue;
    }
    current_account = field_text;
    single_charge = current_account + "=" + entry_amount + "*";
    return;
  }
}

// Looks field_text up: by code when it begins with a class digit 1-5, by
// description when it begins with anything but a digit (or with 0).  When
// found, field_text becomes the account code as the chart spells it.
void find_account() {
  entry_ok = 0;
  if (field_text.empty()) return;
  const char first = field_text[0];
  const int account_class = first >= '0' && first <= '9' ? first - '0' : 0;
  if (account_class == 0) {
    find_account_by_name();
    return;
  }
  if (account_class > 5 || field_text.size() != 4) return;
  const std::string code = to_upper(field_text);
  const std::vector<std::string>& accounts = class_accounts(account_class);
  for (int i = 1; i <= class_count(account_class); ++i) {
    if (account_code(accounts[i]) == code) {
      entry_ok = 1;
      found_index = i;
      field_text = account_code(accounts[i]);
      return;
    }
  }
}

// The first entry, expenses first, then assets, liabilities, equity and
// revenue, that holds the text from its contra mark on.
void find_account_by_name() {
  if (field_text.size() == 4 && field_text.back() == ' ') field_text.pop_back();
  const std::string text = to_upper(field_text);
  for (int account_class : name_search_order) {
    const std::vector<std::string>& accounts = class_accounts(account_class);
    for (int i = 1; i <= class_count(account_class); ++i) {
      if (entry_holds(accounts[i], text)) {
        field_text = account_code(accounts[i]);
        entry_ok = 1;
        found_index = i;
        return;
      }
    }
  }
}

// The class menu; leaves the chosen digit "1" to "5" in field_text.
void choose_class() {
  while (true) {
    clear_screen();
    for (int row = 1; row <= 5; ++row) {
      locate(row, 0);
      print_line(class_lines[row - 1]);
    }
    field_max = 1;
    locate(16, 0);
    print_line("WHICH ONE?       ");
    read_field();
    if (!text_less(field_text, "1") && !text_less("5", field_text)) return;
  }
}

void list_accounts() {
  choose_class();
  show_class_list(field_text[0] - '0');
}

// Menu choice 4: the accounts of one class on the printer, under the
// class's heading and a line holding one blank.
void print_account_list() {
  entry_kind = std::string(1, '4');  // the account list, not a transaction
  choose_class();
  const int account_class = field_text[0] - '0';
  clear_screen();
  locate(1, 0);
  print_line("TURN ON PRINTER");
  set_output(Device::printer);
  print_line(list_headings[account_class - 1]);
  print_line(" ");
  const std::vector<std::string>& accounts = class_accounts(account_class);
  for (int i = 1; i <= class_count(account_class); ++i) print_line(list_piece(accounts[i], 30));
}
