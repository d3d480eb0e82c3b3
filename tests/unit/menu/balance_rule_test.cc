// The rules of transaction entry in ZQ-MENU, as tables: the balance rule
// with its figure (checks, one-line checks, deposits whose amount counts for
// nothing, "SET UP"), the days of each month, the account look-up and the
// checking account.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/chart.h"
#include "common/values.h"
#include "menu/menu_state.h"

namespace {

// One row of the balance table. set_transaction loads the fields from kind to charge into the
// menu's shared variables; the rest is what check_balance must leave there.
struct RuleCase {
  const char* what;
  const char* kind;
  const char* memo;
  const char* amount;                                      // entry_amount
  bool one_line;                                           // a check split over one line
  std::vector<std::pair<const char*, const char*>> lines;  // account, amount
  const char* charge;                                      // single_charge before the rule
  bool accepted;
  const char* message;  // pending_message when refused
  const char* figure;   // imbalance; nullptr where no figure is shown
  // An empty string means the charge is not compared for this row, not that it must be empty.
  const char* charge_after;
};

// check_balance takes no arguments, so the row goes in through shared variables. The menu state is
// reset only once, before the loop, so empty values are assigned too, or a row would inherit them
// from the one before.
void set_transaction(const RuleCase& c) {
  entry_kind = c.kind;
  memorandum = c.memo;
  entry_amount = c.amount;
  one_line_split = c.one_line;
  split_count = static_cast<int>(c.lines.size());
  // The split arrays are used from 1. Clearing beyond split_count keeps the second line of one row
  // from lingering behind a later row of one line.
  for (int k = 1; k <= 10; ++k) {
    split_accounts[k].clear();
    split_amounts[k].clear();
    splits[k].clear();
  }
  for (int k = 1; k <= split_count; ++k) {
    split_accounts[k] = c.lines[k - 1].first;
    split_amounts[k] = c.lines[k - 1].second;
    // Same form as single_charge: "510 " and "200.00" give "510 =200.00*".
    splits[k] = split_accounts[k] + "=" + split_amounts[k] + "*";
  }
  // Set anew for each row because the rule may rewrite it: "250 =300.00*" becomes "250 =-300*" for
  // a check to a liability.
  single_charge = c.charge;
}

TEST(BalanceRule, AcceptsRefusesAndShowsWhatIsStillToPlace) {
  reset_menu_state();
  const RuleCase cases[] = {
      {"deposit of two lines",
       "D",
       "SALES",
       "",
       false,
       {{"100 ", "200.00"}, {"400 ", "200.00"}},
       "",
       true,
       "",
       "0",
       ""},
      {"check split in two",
       "C",
       "SUPPLY",
       "300.00",
       false,
       {{"510 ", "200.00"}, {"520 ", "100.00"}},
       "",
       true,
       "",
       "0",
       ""},
      {"check split short by 50.00",
       "C",
       "SUPPLY",
       "300.00",
       false,
       {{"510 ", "200.00"}, {"520 ", "50.00"}},
       "",
       false,
       "ACCOUNTS DON'T BALANCE",
       "50",
       ""},
      {"short by a cent",
       "C",
       "SUPPLY",
       "300.00",
       false,
       {{"510 ", "200.00"}, {"520 ", "99.99"}},
       "",
       false,
       "ACCOUNTS DON'T BALANCE",
       "0.01",
       ""},
      {"check paying a liability and an expense",
       "C",
       "BANK",
       "500.00",
       false,
       {{"250 ", "-450.00"}, {"510 ", "50.00"}},
       "",
       true,
       "",
       "0",
       ""},
      // A deposit's or an adjustment's own amount counts for nothing.
      {"deposit amount 100.00, lines 100.00 and 0.00",
       "D",
       "SALES",
       "100.00",
       false,
       {{"100 ", "100.00"}, {"400 ", "0.00"}},
       "",
       false,
       "ACCOUNTS DON'T BALANCE",
       "100",
       ""},
      {"deposit amount 100.00, lines 100.00 and 100.00",
       "D",
       "SALES",
       "100.00",
       false,
       {{"100 ", "100.00"}, {"400 ", "100.00"}},
       "",
       true,
       "",
       "0",
       ""},
      {"adjustment amount 5.00, lines balance",
       "P",
       "DEPRECIATION",
       "5.00",
       false,
       {{"150A", "-75.00"}, {"520 ", "75.00"}},
       "",
       true,
       "",
       "0",
       ""},
      // "SET UP" passes without sums, the figure is shown all the same.
      {"SET UP deposit of one line",
       "D",
       "SET UP OPENING CASH",
       "",
       false,
       {{"110 ", "50.00"}},
       "110 =*",
       true,
       "",
       "50",
       "110 =*"},
      {"SET UP adjustment not balancing",
       "P",
       "SET UP",
       "",
       false,
       {{"150A", "-50.00"}, {"300 ", "20.00"}},
       "",
       true,
       "",
       "70",
       ""},
      {"set up in lower case",
       "D",
       "set up petty cash",
       "",
       false,
       {{"110 ", "50.00"}},
       "",
       false,
       "MUST HAVE MORE THAN 1 ACCOUNT",
       "50",
       ""},
      // A check split over one line: its line must carry the check amount.
      {"one-line check short",
       "C",
       "TOWN WATER",
       "80.00",
       true,
       {{"550 ", "75.00"}},
       "550 =80.00*",
       false,
       "ACCOUNTS DON'T BALANCE",
       "5",
       "550 =80.00*"},
      {"one-line check over",
       "C",
       "TOWN WATER",
       "80.00",
       true,
       {{"550 ", "85.5"}},
       "550 =80.00*",
       false,
       "ACCOUNTS DON'T BALANCE",
       "5.5",
       "550 =80.00*"},
      {"one-line check exact",
       "C",
       "TOWN WATER",
       "80.00",
       true,
       {{"550 ", "80"}},
       "550 =80.00*",
       true,
       "",
       "0",
       "550 =80.00*"},
      {"one-line check to a liability",
       "C",
       "CITY BANK",
       "300.00",
       true,
       {{"250 ", "300.00"}},
       "250 =300.00*",
       true,
       "",
       "0",
       "250 =-300*"},
      {"one-line check to a contra asset",
       "C",
       "X",
       "10.00",
       true,
       {{"150A", "10.00"}},
       "150A=10.00*",
       false,
       "CAN'T WRITE A CHECK TO AN AMMORATIZATION ACOUNT",
       "0",
       "150A=10.00*"},
      // A check charged to one account balances by construction; the figure
      // for its first split line is what the other lines must still carry.
      {"single charge to an expense",
       "C",
       "RENT",
       "450.00",
       false,
       {},
       "510 =450.00*",
       true,
       "",
       nullptr,
       "510 =450.00*"},
      {"first line of a split check",
       "C",
       "SUPPLIES",
       "380.00",
       false,
       {{"510 ", "250.00"}},
       "510 =380.00*",
       true,
       "",
       "130",
       "510 =380.00*"},
      {"single charge to revenue, negated",
       "C",
       "REFUND",
       "20.00",
       false,
       {},
       "400 =20.00*",
       true,
       "",
       nullptr,
       "400 =-20*"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    set_transaction(c);
    check_balance();
    EXPECT_EQ(entry_ok, c.accepted ? 1 : 0);
    // An accepted entry leaves 78 blanks in pending_message rather than an empty string, so a
    // comparison with "" would fail.
    EXPECT_EQ(pending_message, c.accepted ? std::string(78, ' ') : std::string(c.message));
    if (c.figure != nullptr) {
      // Both sides are numbers, so the spelling of the figure does not matter, but the comparison
      // is exact: 300.00 - 200.00 - 99.99 must equal the parsed "0.01".
      EXPECT_EQ(imbalance, parse_number(c.figure));
    }
    if (c.charge_after[0] != '\0') {
      EXPECT_EQ(single_charge, c.charge_after);
    }
  }
}

TEST(EntryDates, DaysOfEachMonth) {
  reset_menu_state();
  const int days[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (const char* year : {"85", "83", "99"}) {
    entry_year = year;
    for (int month = 1; month <= 12; ++month)
      EXPECT_EQ(days_in_month(month), days[month]) << year << " " << month;
  }
  // Years have two digits, and "00" counts as a leap year too. April is checked to show that the
  // extra day stays in February.
  for (const char* year : {"84", "88", "00", "96"}) {
    entry_year = year;
    EXPECT_EQ(days_in_month(2), 29) << year;
    EXPECT_EQ(days_in_month(4), 30) << year;
  }
  EXPECT_EQ(days_in_month(0), 0);
  EXPECT_EQ(days_in_month(13), 0);
}

// An asset entry starts with its four-character code, the fourth place blank or "A" for a contra
// account, followed by one letter and the description.
struct ChartCase {
  const char* what;
  std::vector<std::string> assets;
  const char* default_account;
};

// Replaces the asset chart. Accounts count from 1, so an empty entry fills slot 0 and asset_count
// leaves it out.
void use_assets(const std::vector<std::string>& assets) {
  asset_count = static_cast<int>(assets.size());
  asset_accounts.assign(1, "");
  asset_accounts.insert(asset_accounts.end(), assets.begin(), assets.end());
}

TEST(CheckingAccount, DefaultOfTheChart) {
  reset_menu_state();
  // Code "100 " wins wherever it stands in the list; failing that, the first account with a blank
  // fourth place is taken, so 150A is passed over for "160 ". With no plain asset the answer is
  // still "100 ", although the chart lacks it.
  const ChartCase cases[] = {
      {"account 100", {"100 CCHECKING", "110 CPETTY CASH"}, "100 "},
      {"account 100 after others", {"110 CPETTY CASH", "100 CCHECKING"}, "100 "},
      {"bank 101", {"101 CBANK", "120 CRECEIVABLES"}, "101 "},
      {"a contra account first", {"150AFACCUM DEPRECIATION", "160 FLAND"}, "160 "},
      {"only 100A", {"100AFCONTRA", "120 CRECEIVABLES"}, "120 "},
      {"no plain asset", {"150AFACCUM DEPRECIATION"}, "100 "},
      {"no assets", {}, "100 "},
  };
  for (const ChartCase& c : cases) {
    SCOPED_TRACE(c.what);
    use_assets(c.assets);
    // No chart in the table holds this code, so a default that was not written would show up as a
    // mismatch.
    checking_account = "999 ";
    default_checking_account();
    EXPECT_EQ(checking_account, c.default_account);
  }
}

TEST(CheckingAccount, OnlyPlainAssetsOfTheChart) {
  reset_menu_state();
  use_assets({"101 CBANK", "150 FEQUIPMENT", "150AFACCUM DEPRECIATION"});
  // The code must match on all four characters, so "101" without its blank is refused. "100 " is
  // refused because this chart lacks it.
  const std::pair<const char*, bool> cases[] = {
      {"101 ", true},  {"150 ", true},  {"150A", false}, {"100 ", false},
      {"200 ", false}, {"510 ", false}, {"101", false},  {"", false},
  };
  for (const auto& [code, accepted] : cases) EXPECT_EQ(is_checking_account(code), accepted) << code;
}

TEST(AccountLookup, CodesAndDescriptions) {
  reset_menu_state();
  use_assets({"100 CCHECKING ACCOUNT", "150 FOFFICE EQUIPMENT", "150AFACCUM DEPRECIATION"});
  // Classes 2 to 4 keep only their filler slot 0, so a match can come only from the assets or the
  // expenses.
  for (int c = 2; c <= 4; ++c) {
    class_count(c) = 0;
    class_accounts(c).assign(1, "");
  }
  class_count(5) = 2;
  class_accounts(5) = {"", "510 RENT", "530 OFFICE SUPPLIES"};
  struct LookupCase {
    const char* answer;  // as ask_account hands it on (3 characters get a blank)
    const char* found;   // account code, "" when not found
    int index;
  };
  // Positions count from 1 in the whole entry, code included. "530 OFFICE SUPPLIES" has 19
  // characters, so the last start searched is 19 - 4 = 15: "PLIES" starts there and is found,
  // "LIES" starts at 16 and is not.
  const LookupCase cases[] = {
      {"510 ", "510 ", 1},   {"5100", "", 0},  // the fourth character is the contra mark
      {"150a", "150A", 3},                     // the chart's spelling
      {"150 ", "150 ", 2},   {"600 ", "", 0},  // no class 6
      {"OFFICE", "530 ", 2},                   // expenses are searched before assets
      {"office", "530 ", 2}, {"ACCUM", "150A", 3},
      {"PLIES", "530 ", 2},  // starts at the entry's length minus 4
      {"LIES", "", 0},       // starts one place later: not searched
      {"ENT ", "", 0},       // the blank is dropped; ENT only near the ends
      {"0FF", "", 0},        // 0 first: a description search
      {"", "", 0},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.answer);
    // field_text carries the answer in and the account code out: "office" comes back as "530 ". It
    // and found_index are set for each row so that an earlier match cannot pass for this one.
    field_text = c.answer;
    found_index = 0;
    find_account();
    EXPECT_EQ(entry_ok, c.found[0] != '\0' ? 1 : 0);
    if (c.found[0] != '\0') {
      EXPECT_EQ(field_text, c.found);
      EXPECT_EQ(found_index, c.index);
    }
  }
}

}  // namespace
