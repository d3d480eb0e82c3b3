// The field-input routine and the amount checks: the keys typed and the
// entry, the key that ended it, row 23 and the "too long" message.
#include <gtest/gtest.h>

#include "common/screen.h"
#include "test_support.h"

namespace {

using test_support::TemporaryBooks;

// The row is read cell by cell and its trailing blanks are cut. On a blank row the search returns
// npos, npos + 1 wraps to 0, and the erase leaves "".
std::string row(int r) {
  std::string text;
  for (int c = 0; c < 80; ++c) text += platform::cell_at(r, c).character;
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Here last is the code of the key that ended the field, and row23 is the row after read_field
// returns, without trailing blanks.
struct FieldCase {
  FieldInputMode mode;
  int max;
  std::string keys;
  std::string entry;
  int last;
  std::string row23;
};

// A backspace on an empty entry does nothing, and code 24 takes back one character: "12", code 24,
// "34" gives "134". With a maximum of 1 the key itself ends the field, without Enter. Some
// literals are split because a hex escape would swallow a following "a" or "3" as another digit.
TEST(ReadField, EntriesFromKeys) {
  const FieldCase cases[] = {
      {FieldInputMode::menu_program, 8, "\r", "", 13, ""},
      {FieldInputMode::menu_program, 1, "x", "x", 'x', "x<"},
      {FieldInputMode::menu_program, 1, ";", ";", ';', ";<"},
      {FieldInputMode::menu_program, 4,
       "\b\x7f"
       "ab\bc\r",
       "ac", 13, ""},
      {FieldInputMode::menu_program, 8, "a\"*b c\x01\r", "ab c", 13, ""},
      {FieldInputMode::menu_program, 3,
       "12\x18"
       "34\r",
       "134", 13, ""},
      {FieldInputMode::report_program, 1, "\x1b", "", 27, " <"},
      {FieldInputMode::report_program, 5, "ab\x03", "ab", 3, "ab   <"},
  };
  for (const FieldCase& c : cases) {
    TemporaryBooks books;
    field_input_mode = c.mode;
    books.keys(c.keys);
    field_max = c.max;
    read_field();
    EXPECT_EQ(field_text, c.entry) << c.keys;
    EXPECT_EQ(last_key, c.last) << c.keys;
    EXPECT_EQ(row(23), c.row23) << c.keys;
  }
  field_input_mode = FieldInputMode::menu_program;
}

// The same two keys, Esc and code 3, return normally in report_program mode and are left in
// last_key.
TEST(ReadField, EscapeInTheMenuProgramsAbandonsTheActivity) {
  TemporaryBooks books;
  field_input_mode = FieldInputMode::menu_program;
  books.keys("ab\x1b");
  field_max = 5;
  EXPECT_THROW(read_field(), BackToMenu);
  books.keys("\x03");
  EXPECT_THROW(read_field(), BackToMenu);
}

TEST(ReadField, TooLongIsRefusedAndTheMessageGoesWithTheNextKey) {
  TemporaryBooks books;
  field_input_mode = FieldInputMode::menu_program;
  // Set after the books are made, because their constructor unsets ZQ_SCREEN.
  setenv("ZQ_SCREEN", (books.dir / "SCREEN.LOG").c_str(), 1);
  books.keys("1234x\r");
  field_max = 3;
  read_field();
  unsetenv("ZQ_SCREEN");
  EXPECT_EQ(field_text, "123");
  EXPECT_EQ(too_long_shown, 0);
  EXPECT_EQ(row(22), "");
  // The screen at each wait: after the fourth key "too long" stands on row
  // 22 and the entry is still 123; the fifth key takes it away and is
  // refused in its turn.
  std::string log = test_support::read_file(books.dir / "SCREEN.LOG");
  std::vector<std::string> frames;
  for (std::size_t at = log.find("=== "); at != std::string::npos;) {
    // Searching from at + 4 steps over the current marker; from at itself it would be found again
    // and the loop would not end.
    std::size_t next = log.find("=== ", at + 4);
    frames.push_back(log.substr(at, next == std::string::npos ? next : next - at));
    at = next;
  }
  // One frame for each of the six keys; an assertion, since the lines below index up to 5.
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_NE(frames[3].find("\n\n123<\n"), std::string::npos) << frames[3];
  EXPECT_NE(frames[4].find("\ntoo long\n123<\n"), std::string::npos) << frames[4];
  EXPECT_NE(frames[5].find("\ntoo long\n123<\n"), std::string::npos) << frames[5];
}

TEST(Checks, NumberAndCents) {
  const struct {
    const char* text;
    int number;
    int cents;
  } cases[] = {
      {"12.50", 1, 1}, {"-5", 1, 1},  {"+", 1, 1},    {"1..2", 1, 1},
      {"", 1, 0},      {"1-2", 0, 1}, {" 1", 0, 1},   {"12A", 0, 1},
      {".50", 1, 1},   {"125", 1, 1}, {"12.5", 1, 0}, {"12.500", 1, 0},
  };
  for (const auto& c : cases) {
    field_text = c.text;
    check_number();
    EXPECT_EQ(entry_ok, c.number) << c.text;
    // Both checks write entry_ok, so each result is read before the next call. "1-2" fails the
    // first and passes the second.
    check_cents();
    EXPECT_EQ(entry_ok, c.cents) << c.text;
  }
}

}  // namespace
