// The realignment of ZQ-POSTG's master file, as a table: a master file
// written for one chart read into another (accounts inserted, removed,
// added at the end, a code that stands twice), and a file cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/chart.h"
#include "common/fatal.h"
#include "common/values.h"
#include "posting/posting_state.h"
#include "test_support.h"

namespace {

using test_support::TemporaryBooks;
using test_support::write_file;

// Indexed by the class number itself, so classes[0] stays empty. An entry's first four characters
// are its code, blank included: "100 CCASH" has the code "100 ".
struct Chart {
  std::vector<std::string> classes[6];  // account entries of classes 1..5
};

// The amount goes in as given, without quotes: "100 " and "5" give "100 ",5 and CR LF.
std::string record(const std::string& code, const std::string& amount) {
  return "\"" + code + "\"," + amount + "\r\n";
}

// The chart file: each class's count, then its entries.
std::string chart_file(const Chart& chart) {
  std::string text;
  // A class without accounts still writes its count, 0, so the counts of the later classes keep
  // their places.
  for (int c = 1; c <= 5; ++c) {
    text += std::to_string(chart.classes[c].size()) + "\r\n";
    for (const std::string& entry : chart.classes[c]) text += "\"" + entry + "\"\r\n";
  }
  return text;
}

// A master file for `chart`: the balances, then twelve months of revenue
// and expense amounts; month m's amount of an account is its base times m.
std::string master_file(const Chart& chart, const std::vector<std::string> balances[4],
                        const std::vector<int> bases[6]) {
  // A record holds a code and an amount but no month, so the order of the records alone says which
  // month an amount belongs to. `balances` and `bases` need an element for each account of the
  // chart's classes, as they are indexed by its positions.
  std::string text;
  for (int c = 1; c <= 3; ++c)
    for (std::size_t i = 0; i < chart.classes[c].size(); ++i)
      text += record(chart.classes[c][i].substr(0, 4), balances[c][i]);
  // Revenue comes before expenses within each month: bases {3, 4} and {6, 8} give 6, 8, 12, 16 for
  // month 2. An account's amounts differ from month to month, so one read into the wrong month
  // shows.
  for (int month = 1; month <= 12; ++month)
    for (int c = 4; c <= 5; ++c)
      for (std::size_t i = 0; i < chart.classes[c].size(); ++i)
        text += record(chart.classes[c][i].substr(0, 4), std::to_string(bases[c][i] * month));
  return text;
}

// `balances` and `bases` run parallel to the accounts of `written`, the expected values to those
// of `read`. Indexes that a table doesn't use hold empty lists.
struct RealignCase {
  const char* what;
  Chart written;  // the chart the master file was written for
  std::vector<std::string> balances[4];
  std::vector<int> bases[6];
  Chart read;                            // the chart it is read with
  std::vector<std::string> expected[4];  // balances of classes 1..3 after reading
  std::vector<int> expected_bases[6];    // month m of revenue/expense account i: base times m
};

// The first empty list is the unused class 0. Its master file has 6 balances and 12 times 4
// monthly amounts, 54 records.
const Chart two_of_each{{{},
                         {"100 CCASH", "110 CBANK"},
                         {"200 SPAYABLE", "210 SLOAN"},
                         {"300 CCAPITAL", "350 RRETAINED"},
                         {"400 SALES", "410 FEES"},
                         {"500 RENT", "510 WAGES"}}};

TEST(Realignment, RecordsFindTheirAccountsInAnotherChart) {
  // The six balances all differ, so one that lands in another account shows. With 105 inserted,
  // for example, the 7 of account 110 has to move from the second place to the third.
  const RealignCase cases[] = {
      {"the same chart: read by position",
       two_of_each,
       {{}, {"5", "7"}, {"11", "13"}, {"17", "19"}},
       {{}, {}, {}, {}, {3, 4}, {6, 8}},
       two_of_each,
       {{}, {"5", "7"}, {"11", "13"}, {"17", "19"}},
       {{}, {}, {}, {}, {3, 4}, {6, 8}}},
      {"an asset and an expense inserted: they start at zero, the others keep theirs",
       two_of_each,
       {{}, {"5", "7"}, {"11", "13"}, {"17", "19"}},
       {{}, {}, {}, {}, {3, 4}, {6, 8}},
       {{{},
         {"100 CCASH", "105 CPETTY", "110 CBANK"},
         {"200 SPAYABLE", "210 SLOAN"},
         {"300 CCAPITAL", "350 RRETAINED"},
         {"400 SALES", "410 FEES"},
         {"500 RENT", "505 POWER", "510 WAGES"}}},
       {{}, {"5", "0", "7"}, {"11", "13"}, {"17", "19"}},
       {{}, {}, {}, {}, {3, 4}, {6, 0, 8}}},
      {"the last liability and the last revenue removed: nothing moves into another class or month",
       two_of_each,
       {{}, {"5", "7"}, {"11", "13"}, {"17", "19"}},
       {{}, {}, {}, {}, {3, 4}, {6, 8}},
       {{{},
         {"100 CCASH", "110 CBANK"},
         {"200 SPAYABLE"},
         {"300 CCAPITAL", "350 RRETAINED"},
         {"400 SALES"},
         {"500 RENT", "510 WAGES"}}},
       {{}, {"5", "7"}, {"11"}, {"17", "19"}},
       {{}, {}, {}, {}, {3}, {6, 8}}},
      {"an equity account added at the end of its class starts at zero",
       two_of_each,
       {{}, {"5", "7"}, {"11", "13"}, {"17", "19"}},
       {{}, {}, {}, {}, {3, 4}, {6, 8}},
       {{{},
         {"100 CCASH", "110 CBANK"},
         {"200 SPAYABLE", "210 SLOAN"},
         {"300 CCAPITAL", "350 RRETAINED", "390 CDRAWING"},
         {"400 SALES", "410 FEES"},
         {"500 RENT", "510 WAGES"}}},
       {{}, {"5", "7"}, {"11", "13"}, {"17", "19", "0"}},
       {{}, {}, {}, {}, {3, 4}, {6, 8}}},
      {"the first asset removed: its record posts nothing",
       two_of_each,
       {{}, {"5", "7"}, {"11", "13"}, {"17", "19"}},
       {{}, {}, {}, {}, {3, 4}, {6, 8}},
       {{{},
         {"110 CBANK"},
         {"200 SPAYABLE", "210 SLOAN"},
         {"300 CCAPITAL", "350 RRETAINED"},
         {"400 SALES", "410 FEES"},
         {"500 RENT", "510 WAGES"}}},
       {{}, {"7"}, {"11", "13"}, {"17", "19"}},
       {{}, {}, {}, {}, {3, 4}, {6, 8}}},
  };
  for (const RealignCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Made inside the loop, so one row's books are gone before the next row's are set up.
    TemporaryBooks books(reset_posting_state);
    accounting_file = "ACME";
    // The chart on disk is the one to read with, while the master file below follows the chart it
    // was written for; this difference is what the row tests.
    write_file(books.dir / "ACME.ACT", chart_file(c.read));
    write_file(books.dir / "ACME.MRF", master_file(c.written, c.balances, c.bases));
    // The chart has to be loaded first, since the master's records are placed in its accounts.
    load_chart(chart_file_no);
    load_master();
    for (int k = 1; k <= 3; ++k) {
      const std::vector<Decimal>& got = class_balances(k);
      // A wrong count ends the whole test here, before the loop could index past the expected
      // values. Loaded accounts count from 1, the expected lists from 0.
      ASSERT_EQ(class_count(k), static_cast<int>(c.expected[k].size())) << "class " << k;
      for (int i = 1; i <= class_count(k); ++i)
        EXPECT_EQ(number_text(got[i]), number_text(parse_number(c.expected[k][i - 1])))
            << "class " << k << " account " << i;
    }
    // Summed from the expected amounts, not the loaded ones, so the totals are checked
    // independently. Months 1 to 12 add up to 78: revenue bases 3 and 4 give 546, and 234 once
    // account 410 is removed.
    Decimal revenue = 0, expenses = 0;
    for (int k = 4; k <= 5; ++k) {
      const std::vector<MonthAmounts>& got = class_amounts(k);
      ASSERT_EQ(class_count(k), static_cast<int>(c.expected_bases[k].size())) << "class " << k;
      for (int i = 1; i <= class_count(k); ++i)
        for (int month = 1; month <= 12; ++month) {
          // An inserted account has base 0 and so expects zero in all twelve months.
          const int expected = c.expected_bases[k][i - 1] * month;
          EXPECT_EQ(number_text(got[i][month]), number_text(Decimal(expected)))
              << "class " << k << " account " << i << " month " << month;
          (k == 4 ? revenue : expenses) += Decimal(expected);
        }
    }
    // The year's totals are those of the amounts placed in an account.
    EXPECT_EQ(number_text(year_total(4)), number_text(revenue));
    EXPECT_EQ(number_text(year_total(5)), number_text(expenses));
  }
}

TEST(Realignment, AFileThatCannotBeCutIntoTwelveMonthsIsErrorEF) {
  TemporaryBooks books(reset_posting_state);
  accounting_file = "ACME";
  // Chart and master file agree here, so the missing record is the one thing that can cause the
  // error.
  write_file(books.dir / "ACME.ACT", chart_file(two_of_each));
  const std::vector<std::string> balances[4] = {{}, {"5", "7"}, {"11", "13"}, {"17", "19"}};
  const std::vector<int> bases[6] = {{}, {}, {}, {}, {3, 4}, {6, 8}};
  std::string master = master_file(two_of_each, balances, bases);
  // Code 510 stands in all twelve months, hence the search from the end. The cut falls between
  // records and leaves 47 monthly amounts, which twelve doesn't divide.
  master.resize(master.rfind("\"510 \""));  // the last record of month 12 is missing
  write_file(books.dir / "ACME.MRF", master);
  load_chart(chart_file_no);
  try {
    load_master();
    // Without this, a load that returned normally would pass the test.
    ADD_FAILURE() << "a short master file was read";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code, "EF");
  }
}

}  // namespace
