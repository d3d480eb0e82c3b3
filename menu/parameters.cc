// The parameter screens of the main menu: the year of entry dates (F1), the
// drive of the accounting files (F2), the accounting file name (F3).  The
// drive and file-name screens are also the questions of start-up.  Each
// screen starts over on a cleared screen when its answer is refused.
#include "common/print.h"
#include "common/screen.h"
#include "menu/menu_state.h"

namespace {

void show_title(const std::string& title) {
  clear_screen();
  locate(1, 0);
  print_line(title);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Any two digits "00" to "99", so that books of any year can be kept.
void ask_year() {
  for (;;) {
    show_title("ENTER YEAR");
    field_max = 2;
    read_field();
    if (field_text.size() == 2 && is_digit(field_text[0]) && is_digit(field_text[1])) {
      entry_year = field_text;
      return;
    }
  }
}

void ask_drive() {
  for (;;) {
    show_title("ENTER DRIVE FOR ACCOUNTING FILES");
    field_max = 1;
    read_field();
    const std::string drive = to_upper(field_text);
    if (drive.size() == 1 && drive[0] >= 'A' && drive[0] <= 'Z') {
      accounting_drive = drive + ":";
      return;
    }
  }
}

void ask_file_name() {
  for (;;) {
    show_title("ENTER THE ACCOUNTING FILE NAME");
    field_max = 8;
    read_field();
    if (!field_text.empty()) {
      accounting_file = to_upper(field_text);
      return;
    }
  }
}
