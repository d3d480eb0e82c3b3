// The report frame: destination and pause questions, line counting with the
// ESC abort, page fill, the pause between pages and the page heading.  One
// piece of code for the three report programs; `report_style` holds what
// differs between them.
#include "common/report_frame.h"

#include <cstdio>

#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/screen.h"
#include "platform/platform.h"

namespace {

// Callers test field_text for a letter answer or last_key for ESC (27) after this returns.
void read_one_key() {
  field_max = 1;
  read_field();
}

// Prints a text centred from print column (80 - L) / 2, and counts it.
void centred_line(const std::string& text) {
  // A text of 30 characters starts at column 25. The size is made an int first, so a text longer
  // than 80 gives a negative number rather than a huge unsigned one, and column 1 is used.
  const int column = (80 - static_cast<int>(text.size())) / 2;
  print_items(tab(column < 1 ? 1 : column), text);
  count_line();
}

// Uses count_line and not next_line: a full page there would call new_page, which calls this
// again. The first two layouts take four lines of the page, the others two.
void title_lines() {
  switch (report_style.title) {
    case TitleLayout::transaction_ledger:
      print_items(tab(15), "LIST OF TRANSACTIONS FOR ", report_date, "                    PAGE ",
                  page_number);
      count_line();
      print_line(" ");
      count_line();
      print_items("ITEM DATE     TRANSACTION MEMORANDUM", tab(54), "ACCOUNT        AMOUNT");
      count_line();
      print_line(" ");
      count_line();
      break;
    case TitleLayout::balance_lists:
      print_items(tab(12), page_title, page_date.empty() ? report_date : page_date,
                  "                    PAGE ", page_number);
      count_line();
      print_line(" ");
      count_line();
      print_items("ACCOUNT", tab(58), "AMOUNT");
      count_line();
      print_line(" ");
      count_line();
      break;
    case TitleLayout::general_ledger:
      print_items(tab(12), report_date, tab(67), "PAGE ", page_number);
      count_line();
      print_items();
      count_line();
      break;
    case TitleLayout::statements:
      print_items(tab(12), page_title, report_date, tab(65), "PAGE ", page_number);
      count_line();
      print_items();
      count_line();
      break;
  }
}

}  // namespace

void choose_output() {
  clear_screen();
  locate(14, report_style.destination_column);
  print_line(report_style.destination_question);
  read_one_key();
  // Any answer other than S, an empty one included, selects the printer.
  if (to_upper(field_text) == "S") {
    report_to_printer = false;
    lines_per_page = report_style.screen_lines_per_page;
    page_length = 20;
    continuous_forms = 0;
  } else {
    report_to_printer = true;
    lines_per_page = 55;
    page_length = 65;
    for (;;) {
      clear_screen();
      if (report_style.ledger_sort_questions) {
        locate(22, 0);
        print_line("PAUSE BETWEEN PAGES (Y/N)");
      } else {
        locate(14, 1);
        print_line("CONTINOUS FORMS ?");
      }
      read_one_key();
      const std::string answer = to_upper(field_text);
      if (answer == "Y") {
        // The two questions are opposites: Y to a pause gives 0, Y to continuous forms gives 1.
        // new_page pauses on 0.
        continuous_forms = report_style.ledger_sort_questions ? 0 : 1;
        break;
      }
      if (answer == "N") {
        continuous_forms = report_style.ledger_sort_questions ? 1 : 0;
        break;
      }
    }
  }
  if (!report_style.ledger_sort_questions) {
    locate(14, 0);
    print_line("AFTER PRINTING STARTS, PRESS ESC FOR CHANCE TO ABORT");
    read_one_key();
  }
}

// A waiting key is taken here, and unless it is ESC the report simply goes on. The prompt goes to
// the console so that it does not land on the paper, and the printer is selected again afterwards.
void count_line() {
  ++line_count;
  if (!platform::key_waiting()) return;
  set_output(Device::console);
  locate(23, 8);
  read_one_key();
  if (last_key == 27) {
    if (report_style.continue_prompt_at_column_8) locate(23, 8);
    print_line("PRESS ANY KEY TO CONTINUE, ESC TO ABORT\a");
    read_one_key();
    if (last_key == 27) return_to_menu();
  }
  if (report_to_printer) set_output(Device::printer);
}

void next_line() {
  count_line();
  const bool full =
      report_style.full_when_greater ? line_count > lines_per_page : line_count >= lines_per_page;
  if (full) new_page();
}

// Brings the page to page_length + 1 lines: on paper, 55 printed lines and page_length 65 give 11
// more, 66 in all. An untouched page gets none, so the first heading is not preceded by blanks.
void fill_page(bool counted) {
  if (line_count <= 0) return;
  const int first = line_count;
  // count_line raises line_count in this loop, so the loop runs on its own counter; a key can also
  // stop the report here.
  if (counted) {
    for (int v = first; v <= page_length; ++v) {
      print_items();
      count_line();
    }
  } else {
    print_empty_lines(page_length - first + 1);
  }
  line_count = 0;
}

void new_page() {
  fill_page(report_style.fill_lines_counted);
  if (continuous_forms == 0) {
    set_output(Device::console);
    locate(report_style.next_page_prompt_row, 8);
    print_line("PRESS ANY KEY FOR THE NEXT PAGE OR ESC TO EXIT\a");
    read_one_key();
    if (last_key == 27) return_to_menu();
  }
  if (report_to_printer) set_output(Device::printer);
  // The company lines head the first page only, and they count towards its length.
  if (page_number <= 1) {
    centred_line(company_name);
    centred_line(company_address);
    centred_line(company_city + ", " + company_state + "  " + company_zip);
    print_items();
    count_line();
  }
  title_lines();
  // Raised only after title_lines has printed the current number.
  ++page_number;
}

void return_to_menu() {
  set_output(Device::console);
  if (!report_style.work_files.empty()) {
    // The work files are only read by now; closing them first keeps them
    // from being written back.
    file_close_all();
    for (const std::string& name : report_style.work_files) {
      if (auto path = platform::file_path(name)) platform::remove_work_file(*path);
    }
    read_one_key();
  }
  if (report_style.discard_waiting_keys) {
    while (platform::key_waiting()) platform::wait_key();
  }
  // Without work files this is the first close, and it puts written files on disk before the menu
  // starts.
  file_close_all();
  run_program("ZQ-MENU.EXE");
}

// Goes through next_line, so a blank line that fills the page brings up the next heading.
void blank_line() {
  print_items();
  next_line();
}
