// Small pieces shared by the balance sheet and the profit-and-loss
// statement: the zero threshold, the amount picture, the double rule under a
// total and the counted blank line.
#include "statements/statements_state.h"

#include "common/print.h"
#include "common/report_frame.h"

const Decimal& zero_threshold() {
  static const Decimal threshold = parse_number("0.005");
  return threshold;
}

bool is_zero_amount(Decimal amount) { return amount.abs() < zero_threshold(); }

std::string amount_text(Decimal amount) { return format_picture(amount_picture, amount); }

void print_double_rule() {
  print_items({tab(60), std::string(amount_picture.size(), '=')});
  next_line();
}

void blank_line() {
  print_items({});
  next_line();
}
