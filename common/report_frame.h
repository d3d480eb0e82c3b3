// The report frame: the one small piece of code through which every printed
// report of the system goes.  It asks whether a report goes to the screen or
// to the printer and whether to pause between pages, counts every printed
// line, fills out each page to its fixed length (21 lines on the screen, 66
// on paper), pauses between pages, prints the page heading and lets the user
// stop the report with ESC at any line.
//
// The three report programs differ in a few texts, positions and constants;
// `report_style` holds those differences and each program (for ZQ-POSTG each
// of its two reports) sets it before the report starts.  Its defaults are
// those of ZQ-STMNT.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/library_state.h"
#include "common/print.h"

// The title line of each report.
enum class TitleLayout {
  transaction_ledger,  // column 15: "LIST OF TRANSACTIONS FOR " date, 20 blanks, "PAGE " n,
                       // then a blank line and the ledger's column headings
  balance_lists,       // column 12: page_title date, 20 blanks, "PAGE " n, then a blank
                       // line and "ACCOUNT" ... "AMOUNT"
  general_ledger,      // column 12: the date alone; column 67 "PAGE " n
  statements,          // column 12: page_title date; column 65 "PAGE " n
};

struct ReportStyle {
  std::string destination_question = "ENTER S TO PRINT ON SCREEN INSTEAD OF PRINTER";
  int destination_column = 1;
  int screen_lines_per_page = 19;
  // ZQ-GLSRT asks "PAUSE BETWEEN PAGES (Y/N)" on row 22 instead of
  // "CONTINOUS FORMS ?" on row 14, and shows no notice before printing.
  bool ledger_sort_questions = false;
  bool full_when_greater = false;   // page full at line_count > lines_per_page (else >=)
  bool fill_lines_counted = false;  // fill lines of new_page pass through count_line (ZQ-POSTG)
  int next_page_prompt_row = 23;
  bool continue_prompt_at_column_8 = false;  // "PRESS ANY KEY TO CONTINUE..." placed at (23, 8)
  TitleLayout title = TitleLayout::statements;
  // return_to_menu: ZQ-POSTG reads and discards waiting keys; ZQ-GLSRT
  // removes its work files and waits for a key first.
  bool discard_waiting_keys = false;
  // Files of the program's own that return_to_menu removes (ZQ-GLSRT's
  // work files), after closing every file and before its key.
  std::vector<std::string> work_files;
  // The picture of amount_text: the report picture, or ZQ-GLSRT's ledger picture.
  std::string_view amount_picture = report_picture;
};

inline ReportStyle report_style;

// Asks for the destination and, for the printer, whether to pause; sets
// report_to_printer, lines_per_page, page_length and continuous_forms.
void choose_output();
// Counts a printed line and services a waiting key (ESC twice aborts).
void count_line();
// After a body line: count_line, then new_page when the page is full.
void next_line();
// Fills out the page, pauses when asked to and prints the page heading.
void new_page();
// Prints the blank lines that fill out the current page (as new_page step 1)
// and sets line_count to 0; `counted` passes each through count_line.
void fill_page(bool counted);
// The report program's end path: runs ZQ-MENU; never returns.
[[noreturn]] void return_to_menu();

// The amount in the report's picture (report_style.amount_picture), as a
// print item (or, where a text is wanted, that text).
inline InPicture amount_text(Decimal amount) {
  return in_picture(report_style.amount_picture, amount);
}
// One empty line of the report, counted as a body line.
void blank_line();
