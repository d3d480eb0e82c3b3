// The main loop of ZQ-MENU and its menu: the fields of the transaction are
// cleared, the menu is drawn, one key is read and carried out through the
// dispatch table.  ESC or Ctrl-C in any field abandons what is being done
// and comes back to the top of the loop.
#include "common/chart.h"
#include "common/print.h"
#include "common/run_parameters.h"
#include "common/screen.h"
#include "menu/menu_state.h"

namespace {

struct MenuLine {
  int row;
  int column;
  const char* text;
};

constexpr MenuLine menu_lines[] = {
    {1, 0, "ENTER THE NUMBER OF THE TYPE OF TRANSACTION"},
    {2, 4, "TRANSACTIONS"},
    {3, 0, "1.  CHECKS"},
    {4, 0, "2.  DEPOSITS"},
    {5, 0, "3.  ADJUSTMENTS"},
    {2, 34, "REPORTS"},
    {3, 30, "4.  LIST OF ACCOUNTS"},
    {4, 30, "5.  APPLY TRANSACTIONS/PRINT LEDGER"},
    {5, 30, "6.  YEAR END"},
    {6, 30, "7.  SORT YEARS LEDGER"},
    {7, 30, "8.  BALANCE SHEET,PROFIT/LOSS"},
    {9, 4, "PARAMETERS"},
    {9, 34, "MISC."},
    {10, 30, "F4  CURRENT ACCOUNT BALANCE"},
    {11, 30, "F10 END"},
};

void draw_menu() {
  set_output(Device::console);
  clear_screen();
  for (const MenuLine& line : menu_lines) {
    locate(line.row, line.column);
    print_line(line.text);
  }
  locate(10, 0);
  print_line("9.  CHECK ACCOUNT NO. " + checking_account);
  locate(11, 0);
  print_line("F1. CHANGE YEAR " + entry_year);
  locate(12, 0);
  print_line("F2  DRIVE " + accounting_drive);
  locate(13, 0);
  print_line("F3  FILES " + accounting_file);
  if (new_master_exists) {
    locate(16, 4);
    print_line("* Rember to rename your old master, new master, and transaction files!");
  }
}

// F2: another drive.  Its transaction file is another file, so the next
// save looks for its last record again instead of writing into the record
// found in the file of the old drive.
void change_drive() {
  ask_drive();
  last_record = 0;
}

// F3: another accounting file, with its chart and balances; the next save
// looks for the last record of its transaction file.  A checking account
// that the new chart does not hold as a plain asset account gives way to
// that chart's own.
void change_files() {
  ask_file_name();
  last_record = 0;
  load_chart(1);
  if (!is_checking_account(checking_account)) default_checking_account();
  load_current_balances();
}

// Menu choices 5 to 8: the report date, the run parameters and the current
// balances are written for the report program, which is then run.
void hand_over_to_report(int choice) {
  clear_screen();
  locate(1, 0);
  print_line("ENTER THE REPORT DATE");
  field_max = 20;
  read_field();
  report_date = field_text;
  run_mode = choice == 5 ? 1 : 2;
  write_run_parameters(4);
  write_current_balances();
  hand_over(choice == 7 ? "ZQ-GLSRT.EXE" : choice == 8 ? "ZQ-STMNT.EXE" : "ZQ-POSTG.EXE");
}

struct KeyAction {
  const char* key;
  void (*action)();
};

// The function keys, tested before the menu numbers.
constexpr KeyAction function_keys[] = {
    {";", ask_year},    {"<", change_drive}, {"=", change_files}, {">", show_account_balance},
    {"D", end_program},
};

// Menu choices 1 to 4: the three kinds of transaction and the account list.
constexpr void (*entry_actions[])() = {enter_check, enter_deposit, enter_adjustment,
                                       print_account_list};

// Clears the transaction being entered and its split lines.
void clear_transaction() {
  amount_picture = std::string(menu_picture);
  for (std::string* field :
       {&entry_kind, &pending_message, &check_no, &entry_date, &memorandum, &entry_amount,
        &single_charge, &record_text, &current_account, &saved_amount})
    field->clear();
  for (int k = 0; k <= 10; ++k) {
    split_accounts[k].clear();
    split_amounts[k].clear();
    splits[k].clear();
  }
  one_line_split = false;
}

}  // namespace

void main_menu() {
  for (;;) {
    draw_menu();
    field_max = 1;
    read_field();
    bool done = false;
    for (const KeyAction& k : function_keys) {
      if (field_text == k.key) {
        k.action();
        done = true;
        break;
      }
    }
    if (done) continue;
    if (text_less(field_text, "1") || text_less("9", field_text)) continue;
    const int choice = field_text[0] - '0';
    if (choice == 9) {
      ask_checking_account();
      continue;
    }
    if (choice <= 4) {
      menu_choice = choice;
      return;
    }
    hand_over_to_report(choice);
  }
}

void main_loop() {
  for (;;) {
    try {
      set_output(Device::console);
      split_count = 0;
      last_record = 0;
      for (;;) {
        clear_transaction();
        main_menu();
        entry_actions[menu_choice - 1]();
        set_output(Device::console);
        if (entry_kind == "4") break;
        save_transaction();
      }
    } catch (const BackToMenu&) {
    }
  }
}
