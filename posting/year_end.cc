// The year-end close: the master file of the finished year becomes the
// opening master of the next.  The year's result (revenue less expenses)
// goes into every retained-earnings account (equity type "R"), every revenue
// and expense amount becomes zero, and the result is written as the new
// master file and the current-balances file and listed under the date
// "NEW YEAR".  The transaction file is not read.
#include "common/print.h"
#include "posting/posting_state.h"

void close_year() {
  load_master();
  print_line("WRITING NEW MASTER WITH ZEROED REVENUE AND EXPENSES.");
  print_line("PROFIT/LOSS WILL BE TRANSFERED TO RETAINED EARNINGS");
  write_master(2);
  if (report_to_printer) set_output(Device::printer);
  list_balances();
  set_output(Device::console);
}
