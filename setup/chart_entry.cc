// Entry of a new chart of accounts, class by class: the number of accounts
// of each class, then for each account its number, account type,
// description and (assets, liabilities, equity) opening amount, each
// confirmed with "CORRECT ? (Y/N)".  One equity account becomes the
// retained-earnings account.  Everything goes into the chart tables in
// memory; write_chart stores it on F1.
#include <array>
#include <string>

#include "common/chart.h"
#include "common/print.h"
#include "common/screen.h"
#include "common/values.h"
#include "setup/setup_state.h"

namespace {

const std::array<const char*, 6> class_headings = {
    "",
    "ENTERING ASSET ACCOUNTS",
    "ENTERING LIABILITY ACCOUNTS",
    "ENTERING EQUITY ACCOUNTS",
    "ENTERING REVENUE ACCOUNTS",
    "ENTERING EXPENSE ACCOUNTS",
};

const std::string blank_row(79, ' ');

void show_message(const std::string& message) {
  locate(0, 0);
  print_line(message);
}

// The class's number of accounts, 1 to 99, confirmed.
int ask_account_count() {
  for (;;) {
    locate(14, 0);
    print_line("HOW MANY ");
    field_max = 2;
    read_field();
    const Decimal count = parse_number(field_text);
    if (count < 1 || count > 100) continue;
    if (confirm(field_text)) return count.to_integer();
  }
}

// The account number and contra mark of account i.
std::string ask_account_number() {
  for (;;) {
    locate(13, 0);
    print_items({account_index, " OF ", accounts_in_class, " ACCOUNTS"});
    locate(14, 0);
    print_line("ENTER ACCOUNT # - FORM = " + number_form + std::string(26, ' '));
    field_max = static_cast<int>(number_form.size());
    read_field();
    std::string number;
    const std::string message =
        check_account_number(field_text, class_base, previous_number, number);
    if (message.empty()) {
      show_message(blank_row);
      return number;
    }
    show_message(message);
  }
}

// Asks one character with `prompt` until it is one of `allowed`.
std::string ask_type(const std::string& prompt, const std::string& allowed) {
  for (;;) {
    locate(14, 0);
    print_line(prompt);
    field_max = 1;
    read_field();
    const std::string type = to_upper(field_text);
    if (type.size() == 1 && allowed.find(type) != std::string::npos) return type;
  }
}

// The account type of the account being built, by its class digit.
std::string ask_account_type() {
  switch (account_text[0]) {
    case '1':
      return ask_type(
          "ENTER ASSET TYPE, CURRENT, FIXED, OR INTANGIBLE " + account_text + std::string(5, ' '),
          "CFI");
    case '2':
      return ask_type("ENTER LIABILITY TYPE, SHORT OR LONG " + account_text + std::string(20, ' '),
                      "SL");
    case '3': {
      if (retained_earnings_set) return " ";
      locate(14, 0);
      print_line("ENTER EQUITY TYPE, IF RETAINED EARNINGS " + account_text + std::string(12, ' '));
      field_max = 1;
      read_field();
      if (to_upper(field_text) != "R") return " ";
      retained_earnings_set = true;
      return "R";
    }
    default:
      return "";
  }
}

// One class of the chart: heading, count, then every account.
void enter_class() {
  clear_screen();
  locate(12, 0);
  print_line(class_headings[account_class]);
  accounts_in_class = ask_account_count();
  create_class_tables(account_class, accounts_in_class);
  class_count(account_class) = accounts_in_class;
  previous_number = class_base - 1;
  for (account_index = 1; account_index <= accounts_in_class; ++account_index) {
    class_accounts(account_class)[account_index] = build_account_entry();
    if (account_class <= 3) {
      class_balances(account_class)[account_index] = parse_number(ask_opening_amount());
    }
  }
}

}  // namespace

bool confirm(const std::string& value) {
  locate(15, 0);
  print_line(value + " CORRECT ? (Y/N)");
  field_max = 1;
  read_field();
  const bool accepted = is_yes(field_text);
  locate(15, 0);
  print_line(blank_row);
  return accepted;
}

void enter_chart() {
  chart_state = ChartState::incomplete;
  retained_earnings_set = false;
  for (account_class = 1; account_class <= 5; ++account_class) {
    class_base = account_class * 100;
    number_form = account_class == 1 ? "NNNA" : "NNN";
    enter_class();
    if (account_class == 3 && !retained_earnings_set) ask_retained_account();
  }
  chart_state = ChartState::complete;
}

std::string build_account_entry() {
  for (;;) {
    const bool retained_before = retained_earnings_set;
    account_text = ask_account_number();
    account_text += ask_account_type();
    locate(14, 0);
    print_line("ENTER ACCOUNT DESCRIPTION  " + account_text + std::string(24, ' '));
    field_max = 25;
    read_field();
    account_text += field_text;
    show_message(blank_row);
    if (confirm(account_text)) {
      previous_number = parse_number(account_text).to_integer();
      return account_text;
    }
    // A rejected account is asked anew from its number; a retained-earnings
    // type it was given goes with it, so the next equity account is asked
    // for its type again.
    retained_earnings_set = retained_before;
  }
}

std::string ask_opening_amount() {
  for (;;) {
    locate(14, 0);
    print_line("AMOUNT (XXXXX.XX) FOR ACCOUNT " + account_text + std::string(16, ' '));
    field_max = 10;
    read_field();
    check_number();
    if (entry_ok != 1) continue;
    check_cents();
    if (entry_ok != 1) continue;
    const std::string amount = field_text;
    if (!confirm(amount)) continue;
    // A contra asset carries its balance as a negative amount.
    if (account_text[0] == '1' && account_text[3] == 'A') {
      return number_text(-parse_number(amount).abs());
    }
    return amount;
  }
}

void ask_retained_account() {
  for (;;) {
    std::string answer;
    do {
      locate(14, 0);
      print_line("ENTER ACCOUNT # TO BE USED FOR RETAINED EARNINGS ");
      field_max = 3;
      read_field();
      answer = field_text;
    } while (answer.size() != 3);
    for (int i = 1; i <= equity_count; ++i) {
      std::string& entry = equity_accounts[i];
      if (entry.compare(0, 3, answer) == 0) {
        entry[4] = 'R';
        retained_earnings_set = true;
        return;
      }
    }
    show_message("NOT A VALID EQUITY ACCOUNT " + answer);
  }
}

std::string check_account_number(std::string answer, int base, int previous, std::string& number) {
  const std::string bad_format = "BAD FORMAT" + std::string(39, ' ');
  if (parse_number(answer).is_zero()) return bad_format;
  const Decimal leading = parse_number(answer.substr(0, 3));
  if (leading < base || leading > base + 99) {
    return "ACCT MUST BE " + number_text(base) + " TO " + number_text(base + 99) +
           std::string(9, ' ');
  }
  if (answer.size() < 4) {
    answer += ' ';
  } else {
    answer = to_upper(answer);
    if (answer[3] != ' ' && answer[3] != 'A') return bad_format;
  }
  // The account number is three digits: a number such as 1E2 reads as 100
  // but would give the account a code that no account number matches.
  if (!is_digit(answer[0]) || !is_digit(answer[1]) || !is_digit(answer[2])) return bad_format;
  if (parse_number(answer) < previous) {
    return "ACCT MUST BE GREATER THAN PREVIOUS - " + number_text(previous);
  }
  number = answer;
  return "";
}
