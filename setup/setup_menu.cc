// The set-up menu: the company's name and address (items 1-5), a new chart
// of accounts (item 6), F1 to write the company record, the chart and the
// first master file and go on to ZQ-MENU, and F10 to end without writing
// anything but the emptied run parameters.
#include <array>
#include <string>

#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "common/screen.h"
#include "setup/setup_state.h"

namespace {

// One company heading field: where it is kept, how wide it is, the prompt
// of its menu item and its line in the menu.
struct CompanyField {
  std::string* value;
  int width;
  const char* prompt;
  const char* menu_line;
};

const std::array<CompanyField, 6> company_fields = {{
    {nullptr, 0, "", ""},  // items count from 1
    {&company_name, 25, "ENTER THE COMPANY NAME", "1.  COMPANY NAME "},
    {&company_address, 25, "ENTER THE COMPANY ADDRESS", "2.  ADDRESS      "},
    {&company_city, 25, "ENTER THE COMPANY CITY", "3.  CITY         "},
    {&company_state, 25, "ENTER THE COMPANY STATE", "4.  STATE        "},
    {&company_zip, 10, "ENTER THE COMPANY ZIP CODE", "5.  ZIP          "},
}};

void show_menu() {
  clear_screen();
  if (!menu_message.empty()) {
    locate(0, 0);
    print_line(menu_message);
    menu_message.clear();
  }
  locate(1, 0);
  print_line("ENTER NO. TO CHANGE");
  for (int item = 1; item <= 5; ++item) {
    print_line(company_fields[item].menu_line + *company_fields[item].value);
  }
  print_line("6.  NEW ACCOUNTS");
  print_line("F1  UPDATE AND END");
  print_line("F10 END NO CHANGES");
}

// F1 after the start questions were left with ESC: the accounting files
// are asked now.  An existing company's record is read and shown in the
// menu before anything is written over it; a new company's file is created
// and F1 goes on.  Returns true when F1 may go on.
bool settle_company_file() {
  ask_drive();
  ask_file_name();
  return !open_company_file();
}

// F1: update and end.
void update_and_end() {
  if (!company_file_open && !settle_company_file()) return;
  const bool write_new_chart = chart_state == ChartState::complete;
  // A chart that was not entered, or was left part-way, never replaces the
  // stored chart and master file; without any stored chart there is
  // nothing ZQ-MENU could start on.
  if (!write_new_chart && !stored_chart_exists()) {
    menu_message = chart_state == ChartState::none
                       ? "NO CHART OF ACCOUNTS ON DISK - CHOOSE 6 FOR NEW ACCOUNTS"
                       : "CHART OF ACCOUNTS NOT COMPLETE - CHOOSE 6 FOR NEW ACCOUNTS";
    return;
  }
  write_record(1, 1, {company_name, company_address, company_city, company_state, company_zip});
  file_close(1);
  company_file_open = false;
  if (write_new_chart) write_chart();
  clear_screen();
  write_run_parameters(4);
  file_close_all();
  run_program("ZQ-MENU.EXE");
}

// F10: end, no changes.
[[noreturn]] void end_no_changes() {
  clear_screen();
  accounting_drive.clear();
  accounting_file.clear();
  write_run_parameters(4);
  file_close_all();
  stop_program(0);
}

// Items 1-5: one company field, asked on a cleared screen.
void ask_company_field(int item) {
  const CompanyField& field = company_fields[item];
  clear_screen();
  locate(12, 0);
  print_line(field.prompt);
  field_max = field.width;
  read_field();
  *field.value = field_text;
}

void change_company_field_1() { ask_company_field(1); }
void change_company_field_2() { ask_company_field(2); }
void change_company_field_3() { ask_company_field(3); }
void change_company_field_4() { ask_company_field(4); }
void change_company_field_5() { ask_company_field(5); }

// Menu items "1" to "6".
using MenuItem = void (*)();
const std::array<MenuItem, 7> menu_items = {
    nullptr,
    change_company_field_1,
    change_company_field_2,
    change_company_field_3,
    change_company_field_4,
    change_company_field_5,
    enter_chart,
};

void menu_pass() {
  show_menu();
  field_max = 1;
  read_field();
  if (field_text == ";") {
    update_and_end();
  } else if (field_text == "D") {
    end_no_changes();
  } else if (field_text.size() == 1 && field_text[0] >= '1' && field_text[0] <= '6') {
    menu_items[field_text[0] - '0']();
  }
}

}  // namespace

void ask_company_fields() {
  for (int item = 1; item <= 5; ++item) ask_company_field(item);
}

void setup_menu_loop() {
  for (;;) {
    try {
      menu_pass();
    } catch (const BackToMenu&) {
      // ESC or Ctrl-C: the activity is abandoned, the menu is shown again.
    }
  }
}
