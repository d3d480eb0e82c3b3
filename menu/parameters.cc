// The year of entry dates (F1): a parameter screen of the main menu.  The
// drive (F2) and file-name (F3) screens are those of the start-up questions
// (common/run_parameters), and the checking account (9) is asked through the
// account look-up.
#include "common/run_parameters.h"
#include "common/screen.h"
#include "menu/menu_state.h"

// Any two digits "00" to "99", so that books of any year can be kept.
void ask_year() {
  for (;;) {
    show_question("ENTER YEAR");
    field_max = 2;
    read_field();
    if (field_text.size() == 2 && is_digit(field_text[0]) && is_digit(field_text[1])) {
      entry_year = field_text;
      return;
    }
  }
}
