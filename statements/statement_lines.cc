// Small pieces shared by the balance sheet and the profit-and-loss
// statement: the double rule under a total.
#include "statements/statements_state.h"

#include "common/print.h"
#include "common/report_frame.h"

void print_double_rule() {
  print_items(tab(60), std::string(amount_picture.size(), '='));
  next_line();
}
