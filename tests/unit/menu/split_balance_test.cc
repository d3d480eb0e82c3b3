// The balance rule on its arguments (kind, memorandum, amount, split lines,
// single charge), and the split editor's running BALANCE figure: each line
// judged with the lines before it, the transaction itself left as it was.
// The figures are worked out by hand: a check's amount, less the asset and
// expense lines, plus the liability, equity and revenue lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values.h"
#include "menu/menu_state.h"
#include "platform/platform.h"
#include "test_support.h"

namespace {

const std::string blanks(78, ' ');

struct Transaction {
  const char* kind;
  const char* memo;
  const char* amount;
  std::vector<SplitLine> lines;
  bool one_line_check;
  const char* charge;
};

struct Verdict {
  bool accepted;
  const char* message;  // "" when accepted
  const char* figure;
  const char* charge;
};

struct JudgeCase {
  const char* what;
  Transaction transaction;
  Verdict verdict;
};

TEST(JudgeBalance, VerdictFigureAndChargeFromTheArguments) {
  reset_menu_state();
  const std::string wrong = "ACCOUNTS DON'T BALANCE";
  const std::string one = "MUST HAVE MORE THAN 1 ACCOUNT";
  const std::string contra = "CAN'T WRITE A CHECK TO AN AMMORATIZATION ACOUNT";
  const JudgeCase cases[] = {
      {"check over two expenses",
       {"C", "SUPPLY", "300.00", {{"510 ", "200.00"}, {"520 ", "100.00"}}, false, ""},
       {true, "", "0", ""}},
      // 700 - 200 (asset up) + -300 (liability down) - 200 (expense) = 0
      {"check buying, repaying and paying",
       {"C",
        "MIXED",
        "700.00",
        {{"150 ", "200.00"}, {"250 ", "-300.00"}, {"510 ", "200.00"}},
        false,
        ""},
       {true, "", "0", ""}},
      // 1000 - (-100) + -400 - 500 = 200
      {"check short by 200.00",
       {"C",
        "MIXED",
        "1000.00",
        {{"100 ", "-100.00"}, {"250 ", "-400.00"}, {"510 ", "500.00"}},
        false,
        ""},
       {false, wrong.c_str(), "200", ""}},
      {"amounts without decimals",
       {"C", "SUPPLY", "300", {{"510 ", "200"}, {"520 ", "100"}}, false, ""},
       {true, "", "0", ""}},
      // Only the classes 1 to 5 count.
      {"a line of no class counts for nothing",
       {"C", "SUPPLY", "100.00", {{"510 ", "100.00"}, {"610 ", "999.00"}, {"", "5.00"}}, false, ""},
       {true, "", "0", ""}},
      // A deposit's own amount counts for nothing: 0 - 250 + 250.
      {"deposit amount ignored",
       {"D", "SALES", "500.00", {{"100 ", "250.00"}, {"400 ", "250.00"}}, false, ""},
       {true, "", "0", ""}},
      // 0 + (-50) revenue - (-50) expense = 0
      {"adjustment between revenue and expense",
       {"P", "RECLASS", "", {{"400 ", "-50.00"}, {"510 ", "-50.00"}}, false, ""},
       {true, "", "0", ""}},
      // 0 - 9.99 + 10.00 = 0.01
      {"adjustment short by a cent",
       {"P", "CAPITAL", "", {{"300 ", "10.00"}, {"100 ", "9.99"}}, false, ""},
       {false, wrong.c_str(), "0.01", ""}},
      {"SET UP of one line",
       {"D", "SET UP", "", {{"100 ", "75.00"}}, false, ""},
       {true, "", "75", ""}},
      // 100 - 50 + 20 = 70, accepted all the same.
      {"SET UP check not balancing",
       {"C", "SET UP LOAN", "100.00", {{"100 ", "50.00"}, {"200 ", "20.00"}}, false, ""},
       {true, "", "70", ""}},
      {"deposit of one line",
       {"D", "SALES", "", {{"100 ", "75.00"}}, false, ""},
       {false, one.c_str(), "75", ""}},
      {"deposit of no line", {"D", "SALES", "", {}, false, ""}, {false, one.c_str(), "0", ""}},
      // A check charged to one account.
      {"check to an expense",
       {"C", "RENT", "45.00", {}, false, "520 =45.00*"},
       {true, "", "45", "520 =45.00*"}},
      {"check to equity, negated",
       {"C", "DRAWING", "45.00", {}, false, "300 =45.00*"},
       {true, "", "45", "300 =-45*"}},
      {"check to revenue, negated",
       {"C", "REFUND", "12.50", {}, false, "410 =12.50*"},
       {true, "", "12.5", "410 =-12.5*"}},
      {"check to a plain asset",
       {"C", "DEPOSIT", "60.00", {}, false, "120 =60.00*"},
       {true, "", "60", "120 =60.00*"}},
      {"check to a contra asset",
       {"C", "X", "10.00", {}, false, "150A=10.00*"},
       {false, contra.c_str(), "10", "150A=10.00*"}},
      // The first line of a split check: 380 - 250 still to place.
      {"first line of a split check",
       {"C", "SUPPLIES", "380.00", {{"150 ", "250.00"}}, false, "150 =380.00*"},
       {true, "", "130", "150 =380.00*"}},
      // A check split over one line: the line must carry the check amount.
      {"one-line check exact",
       {"C", "WATER", "80.00", {{"550 ", "80"}}, true, "550 =80.00*"},
       {true, "", "0", "550 =80.00*"}},
      {"one-line check short by a cent",
       {"C", "WATER", "80.00", {{"550 ", "79.99"}}, true, "550 =80.00*"},
       {false, wrong.c_str(), "0.01", "550 =80.00*"}},
      // The line is compared as it is, whatever its class's sign.
      {"one-line check to a liability",
       {"C", "BANK", "300.00", {{"250 ", "300.00"}}, true, "250 =300.00*"},
       {true, "", "0", "250 =-300*"}},
  };
  for (const JudgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Transaction& t = c.transaction;
    const BalanceVerdict verdict =
        judge_balance(t.kind, t.memo, t.amount, t.lines, t.one_line_check, t.charge);
    EXPECT_EQ(verdict.accepted, c.verdict.accepted);
    EXPECT_EQ(verdict.message, c.verdict.accepted ? blanks : std::string(c.verdict.message));
    EXPECT_EQ(verdict.imbalance, parse_number(c.verdict.figure));
    EXPECT_EQ(verdict.charge, c.verdict.charge);
  }
}

struct Editing {
  const char* kind;
  const char* memo;
  const char* saved;   // the transaction's amount as typed before the split
  const char* charge;  // single_charge while the split is edited
};

struct RunningCase {
  const char* what;
  Editing editing;
  std::vector<SplitLine> split;  // every line of the split
  // For each line k, the verdict on lines 1 to k.
  std::vector<std::pair<const char*, const char*>> shown;  // message ("" accepted), figure
};

TEST(RunningBalance, EachLineJudgedWithTheLinesBeforeIt) {
  test_support::TemporaryBooks books(reset_menu_state);
  const RunningCase cases[] = {
      // The first line of a check is judged as its charge: accepted, 300 - 100 to place.
      {"check in three lines",
       {"C", "SUPPLY", "300.00", "510 =300.00*"},
       {{"510 ", "100.00"}, {"520 ", "150.00"}, {"530 ", "50.00"}},
       {{"", "200"}, {"ACCOUNTS DON'T BALANCE", "50"}, {"", "0"}}},
      {"check whose first line is a contra asset",
       {"C", "X", "40.00", ""},
       {{"150A", "-40.00"}, {"510 ", "80.00"}},
       {{"CAN'T WRITE A CHECK TO AN AMMORATIZATION ACOUNT", "80"}, {"", "0"}}},
      // 0 - 120 = 120 off; then 0 - 120 + 120.
      {"deposit in two lines",
       {"D", "SALES", "", ""},
       {{"100 ", "120.00"}, {"400 ", "120.00"}},
       {{"MUST HAVE MORE THAN 1 ACCOUNT", "120"}, {"", "0"}}},
      // A split of one line is a one-line check: its line must be the amount.
      {"check split over one line",
       {"C", "WATER", "80.00", "550 =80.00*"},
       {{"550 ", "75.00"}},
       {{"ACCOUNTS DON'T BALANCE", "5"}}},
  };
  for (const RunningCase& c : cases) {
    SCOPED_TRACE(c.what);
    amount_picture = std::string(menu_picture);
    entry_kind = c.editing.kind;
    memorandum = c.editing.memo;
    saved_amount = c.editing.saved;
    entry_amount = "999.99";  // what the review shows meanwhile: not the split's amount
    single_charge = c.editing.charge;
    one_line_split = false;
    split_count = static_cast<int>(c.split.size());
    for (int k = 1; k <= split_count; ++k) {
      split_accounts[k] = c.split[k - 1].account;
      split_amounts[k] = c.split[k - 1].amount;
      splits[k] = split_accounts[k] + "=" + split_amounts[k] + "*";
    }
    sub_total = 0;
    for (int k = 1; k <= split_count; ++k) {
      SCOPED_TRACE("line " + std::to_string(k));
      show_split_line(k);
      const auto& [message, figure] = c.shown[k - 1];
      EXPECT_EQ(entry_ok, message[0] == '\0' ? 1 : 0);
      EXPECT_EQ(pending_message, message[0] == '\0' ? blanks : std::string(message));
      EXPECT_EQ(imbalance, parse_number(figure));
      // Row 13 shows the figure.
      const std::string screen = platform::screen_text();
      std::size_t row = 0;
      for (int skip = 0; skip < 13; ++skip) row = screen.find('\n', row) + 1;
      const std::string row13 = screen.substr(row, screen.find('\n', row) - row);
      ASSERT_EQ(row13.rfind("BALANCE ", 0), 0u) << row13;
      const std::string shown = row13.substr(row13.find_first_not_of(' ', 8));
      EXPECT_EQ(parse_number(shown), parse_number(figure)) << row13;
      // The transaction stays as it was.
      EXPECT_EQ(split_count, static_cast<int>(c.split.size()));
      EXPECT_EQ(entry_amount, "999.99");
      EXPECT_EQ(single_charge, c.editing.charge);
      EXPECT_FALSE(one_line_split);
    }
  }
}

}  // namespace
