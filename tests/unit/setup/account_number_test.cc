// The account-number check of ZQ-INITL's chart entry, as a table: the
// number must lie in its class's hundred, be three digits with a blank or
// "A" (contra) after them, and not be below the previous number.
#include <gtest/gtest.h>

#include <string>

#include "setup/setup_state.h"

namespace {

struct NumberCase {
  const char* answer;
  int class_base;
  int previous;
  const char* message;  // "" when accepted
  const char* number;   // the number and contra mark when accepted
};

TEST(AccountNumber, ClassRangeFormAndOrder) {
  const std::string bad_format = "BAD FORMAT" + std::string(39, ' ');
  const std::string assets_range = "ACCT MUST BE 100 TO 199" + std::string(9, ' ');
  const std::string expenses_range = "ACCT MUST BE 500 TO 599" + std::string(9, ' ');
  const NumberCase cases[] = {
      {"100", 100, 99, "", "100 "},
      {"199", 100, 99, "", "199 "},
      {"150A", 100, 99, "", "150A"},
      {"150a", 100, 99, "", "150A"},
      {"150 ", 100, 99, "", "150 "},
      {"150A", 100, 150, "", "150A"},  // the contra account beside its account
      {"0", 100, 99, bad_format.c_str(), ""},
      {"", 100, 99, bad_format.c_str(), ""},
      {"ABC", 100, 99, bad_format.c_str(), ""},
      {"150X", 100, 99, bad_format.c_str(), ""},
      {"1E2", 100, 99, bad_format.c_str(), ""},  // reads as 100, but is no account number
      {"200", 100, 99, assets_range.c_str(), ""},
      {"099", 100, 99, assets_range.c_str(), ""},
      {"420", 500, 499, expenses_range.c_str(), ""},
      {"140", 100, 150, "ACCT MUST BE GREATER THAN PREVIOUS - 150", ""},
      {"510", 500, 499, "", "510 "},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string("answer \"") + c.answer + "\", class from " +
                 std::to_string(c.class_base) + ", previous " + std::to_string(c.previous));
    std::string number = "unchanged";
    EXPECT_EQ(check_account_number(c.answer, c.class_base, c.previous, number), c.message);
    EXPECT_EQ(number, *c.message ? std::string("unchanged") : std::string(c.number));
  }
}

}  // namespace
