// Split charges and the balance rule.  A transaction that touches several
// accounts is entered as up to 10 split lines, each an account code and an
// amount; the amounts are signed changes of the accounts' balances.  The
// balance rule accepts a transaction when the amounts on asset and expense
// accounts equal those on liability, equity and revenue accounts plus the
// transaction's amount: for a check, the sum taken out of the checking
// account; for a deposit or an adjustment nothing, since the posting run
// posts only their lines.  A check charged to one account has a rule of
// its own; a check split over one line is that charge, and its line must
// carry the check amount.
#include <array>
#include <string>
#include <vector>

#include "common/print.h"
#include "common/screen.h"
#include "common/values.h"
#include "menu/menu_state.h"

namespace {

std::string split_text(const std::string& account, const std::string& amount) {
  return account + "=" + amount + "*";
}

// Blanks a row and leaves the cursor at its start.
void blank_row(int row) {
  locate(row, 0);
  clear_to_eol();
}

// Line k: its number and, when the line is not empty, its account code and
// amount; the amount counts in sub_total.
void print_split(int k) {
  if (splits[k].empty()) {
    print_items({k, "   "});
    return;
  }
  std::string amount = split_amount(splits[k]);
  print_items(
      {k, "   ",
       splits[k].substr(0, 4) + " " + format_picture(amount_picture, parse_number(amount))});
  sub_total += parse_number(amount);
}

// A whole-number answer from 1 to `highest` to a question on row 16.
int ask_count(const std::string& question, int highest) {
  while (true) {
    locate(16, 0);
    print_line(question);
    field_max = 2;
    read_field();
    int count = parse_number(field_text).to_integer();
    if (count >= 1 && count <= highest) return count;
  }
}

// A Y or N answer to a question on row 16: true for Y.
bool ask_yes_no(const std::string& question) {
  while (true) {
    field_max = 1;
    locate(16, 0);
    print_line(question);
    read_field();
    if (is_yes(field_text)) return true;
    if (is_no(field_text)) return false;
  }
}

// Account and amount of line k.
void ask_split_line(int k) {
  prompt_mode = 2;
  ask_account();
  split_accounts[k] = current_account;
  prompt_mode = 2;
  ask_amount();
  split_amounts[k] = entry_amount;
  splits[k] = split_text(split_accounts[k], split_amounts[k]);
}

// A split left with one line is stored as the transaction's single charge:
// a check carries its check amount, which the balance rule demands of the
// line, so that the checking account and the charged account move by the
// same sum; a deposit or an adjustment (under the "SET UP" exemption)
// carries the amount typed on the line.
void keep_one_line_charge() {
  one_line_split = entry_kind == "C" && split_count == 1;
  if (split_count != 1) return;
  const std::string& amount = entry_kind == "C" ? saved_amount : split_amounts[1];
  single_charge = split_text(split_accounts[1], amount);
}

// Review of the lines: all of them with the running totals, then changes
// line by line until the user answers N.
void review_splits() {
  while (true) {
    sub_total = 0;
    clear_screen();
    for (int k = 1; k <= split_count; ++k) show_split_line(k);
    if (!ask_yes_no("ANY CHANGES (Y/N)")) {
      entry_amount = saved_amount;
      keep_one_line_charge();
      return;
    }
    int w = 0;
    while (true) {
      locate(16, 0);
      print_line("WHICH ONE?       ");
      field_max = 2;
      read_field();
      Decimal line = parse_number(field_text);
      if (line >= 1 && line <= split_count) {
        w = line.to_integer();
        break;
      }
    }
    ask_split_line(w);
  }
}

void new_split() {
  while (true) {
    prompt_mode = 1;
    prepare_prompt();
    prompt_mode = 0;
    print_line("HOW MANY ACCOUNTS? (10 MAX) ");
    field_max = 2;
    read_field();
    split_count = parse_number(field_text).to_integer();
    if (split_count >= 1 && split_count <= 10) break;
  }
  saved_amount = entry_amount;
  sub_total = 0;
  for (int k = 1; k <= split_count; ++k) {
    ask_split_line(k);
    show_split_line(k);
  }
  review_splits();
}

// An existing split: its lines, the sub-total and the total, and the
// choice to change the number of lines before the review.
void existing_split() {
  saved_amount = entry_amount;
  while (true) {
    clear_screen();
    sub_total = 0;
    for (int k = 1; k <= split_count; ++k) {
      locate(k, 0);
      print_split(k);
    }
    locate(split_count + 3, 0);
    print_line("SUB   " + number_text(sub_total));
    locate(split_count + 4, 0);
    print_line("TOTAL " + saved_amount);
    if (!ask_yes_no("CHANGE THE # OF ACCTS? (Y/N) ")) {
      prompt_mode = 2;
      review_splits();
      return;
    }
    split_count = ask_count("HOW MANY? (10 MAX)            ", 10);
  }
}

}  // namespace

// Enters a new split when the transaction has at most one line, otherwise
// edits the existing one.  Returns with entry_amount as it was on entry.
void edit_splits() {
  if (split_count <= 1) {
    new_split();
  } else {
    existing_split();
  }
}

// Shows line k and the running totals, and judges the lines 1 to k by the
// balance rule (its message stays pending for the next prompt).
void show_split_line(int k) {
  blank_row(k);
  print_split(k);
  blank_row(12);
  print_items(
      {(entry_kind == "C" ? "TOTAL " + saved_amount : std::string()) + "   NUMBER OF ACCOUNTS ",
       split_count});
  blank_row(11);
  print_line("SUB   " + number_text(sub_total));

  // The balance rule as if the transaction had only lines 1 to k and the
  // saved amount; the first line of a check is judged as its charge, and
  // the only line of a check split over one line as the one-line split.
  const bool one_line = entry_kind == "C" && split_count == 1;
  const std::string charge =
      entry_kind == "C" && k == 1 ? split_text(split_accounts[1], saved_amount) : single_charge;
  const BalanceVerdict verdict =
      judge_balance(entry_kind, memorandum, saved_amount, split_lines(k), one_line, charge);
  entry_ok = verdict.accepted ? 1 : 0;
  pending_message = verdict.message;
  imbalance = verdict.imbalance;

  blank_row(13);
  print_line("BALANCE " + format_picture(amount_picture, imbalance));
}

namespace {

// The amount the lines must balance: a check's amount; nothing for a
// deposit or an adjustment, whose amount field is shown and stored but not
// posted.
Decimal transaction_amount(const std::string& kind, const std::string& amount) {
  return kind == "C" ? parse_number(amount) : Decimal(0);
}

// A check charged to one account: not to a contra-asset; a liability,
// equity or revenue account is lowered, so the charge's amount is negated.
void judge_single_charge(BalanceVerdict& verdict) {
  verdict.accepted = true;
  const std::string& charge = verdict.charge;
  const char account_class = charge.empty() ? ' ' : charge[0];
  if (account_class == '1') {
    if (charge.size() < 4 || charge[3] != ' ') {
      verdict.accepted = false;
      verdict.message = "CAN'T WRITE A CHECK TO AN AMMORATIZATION ACOUNT";
    }
  } else if (account_class >= '2' && account_class <= '4') {
    verdict.charge = charge.substr(0, 5) + number_text(-parse_number(split_amount(charge))) + "*";
  }
}

}  // namespace

std::vector<SplitLine> split_lines(int count) {
  std::vector<SplitLine> lines;
  for (int k = 1; k <= count; ++k) lines.push_back({split_accounts[k], split_amounts[k]});
  return lines;
}

// The imbalance is always the difference between the transaction's amount
// and the lines, by the rule's signs, also where the rule needs no sums
// ("SET UP", a check's first line); the only line of a check split over one
// line is compared with the check amount as it is, since it is stored as
// the check's charge.
BalanceVerdict judge_balance(const std::string& kind, const std::string& memo,
                             const std::string& amount, const std::vector<SplitLine>& lines,
                             bool one_line_check, const std::string& charge) {
  BalanceVerdict verdict{false, std::string(78, ' '), Decimal(0), charge};
  std::array<Decimal, 6> totals;  // classes 1..5
  for (const SplitLine& line : lines) {
    if (line.account.empty() || line.account[0] < '1' || line.account[0] > '5') continue;
    totals[line.account[0] - '0'] += parse_number(line.amount);
  }
  const Decimal to_balance = transaction_amount(kind, amount);
  verdict.imbalance =
      (to_balance - totals[1] + totals[2] + totals[3] + totals[4] - totals[5]).abs();

  const int count = static_cast<int>(lines.size());
  if (kind == "C" && count < 2) {
    if (one_line_check) {
      verdict.imbalance = (to_balance - parse_number(lines.empty() ? "" : lines[0].amount)).abs();
      if (!(verdict.imbalance < parse_number("0.0001"))) {
        verdict.message = "ACCOUNTS DON'T BALANCE";
        return verdict;
      }
    }
    judge_single_charge(verdict);
    return verdict;
  }
  if (memo.substr(0, 6) == "SET UP") {
    verdict.accepted = true;
    return verdict;
  }
  if (count < 2) {
    verdict.message = "MUST HAVE MORE THAN 1 ACCOUNT";
    return verdict;
  }
  if (verdict.imbalance < parse_number("0.0001")) {
    verdict.accepted = true;
  } else {
    verdict.message = "ACCOUNTS DON'T BALANCE";
  }
  return verdict;
}

void check_balance() {
  const BalanceVerdict verdict =
      judge_balance(entry_kind, memorandum, entry_amount, split_lines(split_count), one_line_split,
                    single_charge);
  entry_ok = verdict.accepted ? 1 : 0;
  pending_message = verdict.message;
  imbalance = verdict.imbalance;
  single_charge = verdict.charge;
}

std::string split_amount(const std::string& split) {
  if (split.size() < 5) return "";
  std::string rest = split.substr(5);
  return rest.substr(0, rest.find('*'));
}
