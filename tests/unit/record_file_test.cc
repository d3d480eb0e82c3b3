// Record files: the bytes written (record syntax, CR LF, fixed records, code
// 26 filling the last 128-byte block), fields read back, the end of data and
// the errors of short records.
#include <gtest/gtest.h>

#include <cstring>

#include "common/fatal.h"
#include "common/record_file.h"
#include "test_support.h"

namespace {

using test_support::read_file;
using test_support::TemporaryBooks;
using test_support::write_file;

std::string padded(std::string data) {
  data.append(128 - data.size() % 128, '\x1a');
  return data;
}

TEST(RecordFile, SequentialRecordsAndTheEndOfData) {
  TemporaryBooks books;
  file_create("ACME.CUR", 0, 1);
  write_record(1, {"A B", parse_number("12.5")});
  write_record(1, {"100 ", parse_number("-0.5"), 7});
  write_record(1, {parse_number("13000000000000")});
  file_close(1);
  EXPECT_EQ(read_file(books.dir / "ACME.CUR"),
            padded("\"A B\",12.5\r\n\"100 \",-0.5,7\r\n1.3E13\r\n"));

  file_open("acme.cur", 0, 2);  // names are upper-cased
  std::string text;
  Decimal amount;
  int number = 0;
  read_items(2, {&text, &amount});
  EXPECT_EQ(text, "A B");
  EXPECT_EQ(number_text(amount), "12.5");
  read_items(2, {&text, &amount, &number});
  EXPECT_EQ(text, "100 ");
  EXPECT_EQ(number, 7);
  read_items(2, {&amount});
  EXPECT_THROW(read_items(2, {&amount}), RunTimeError);  // no continuation: "EF"
  on_end_of_file(2);
  EXPECT_THROW(read_items(2, {&amount}), EndOfData);
  file_close(2);
}

// A line of one text item, of every length around the longest that a line
// is made in one piece for, with and without reserved room, and lines of
// texts of one length written together: each text in double quotes and
// CR LF, as a line of several items has it.
TEST(RecordFile, LinesOfOneTextOfAnyLength) {
  TemporaryBooks books;
  for (bool reserved : {false, true}) {
    file_create_work("SORT1.$$$", 0, 1);
    if (reserved) reserve_data(1, 100);
    std::string expected;
    for (std::size_t length : {0, 1, 22, 251, 252, 253, 254, 300}) {
      std::string text(length, 'x');
      if (length > 0) text.front() = 'A', text.back() = 'Z';
      write_record(1, {text});
      expected += "\"" + text + "\"\r\n";
    }
    write_record(1, {"", "B"});
    expected += "\"\",\"B\"\r\n";
    // Texts of one length given together: a line of each.
    write_text_records(1, "ABC DEF 123", 4);
    expected += "\"ABC \"\r\n\"DEF \"\r\n";
    write_text_records(1, std::string(252 * 2, 'y'), 252);
    expected += "\"" + std::string(252, 'y') + "\"\r\n\"" + std::string(252, 'y') + "\"\r\n";
    // Or written in their place.
    char* room = text_records_room(1, 2, 3);
    std::memcpy(room, "XYZ", 3);
    std::memcpy(room + 3 + 4, "123", 3);
    expected += "\"XYZ\"\r\n\"123\"\r\n";
    write_record(1, {"C"});
    expected += "\"C\"\r\n";
    file_close(1);
    EXPECT_EQ(read_file(books.dir / "SORT1.$$$"), padded(expected));
  }
}

// The lines written to one file written to another as well: both files
// hold them, and the second goes on from there.
TEST(RecordFile, TheSameRecordsWrittenToASecondFile) {
  TemporaryBooks books;
  file_create("ACME.NMF", 0, 1);
  write_record(1, {"100 ", parse_number("12.5")});
  write_record(1, {"200 ", parse_number("-3")});
  file_create("ACME.CUR", 0, 2);
  write_same_records(1, 2);
  write_record(2, {"300 ", 0});
  file_close(1);
  file_close(2);
  EXPECT_EQ(read_file(books.dir / "ACME.NMF"), padded("\"100 \",12.5\r\n\"200 \",-3\r\n"));
  EXPECT_EQ(read_file(books.dir / "ACME.CUR"),
            padded("\"100 \",12.5\r\n\"200 \",-3\r\n\"300 \",0\r\n"));
}

TEST(RecordFile, FieldsAsReadFromHandWrittenFiles) {
  TemporaryBooks books;
  write_file(books.dir / "IN.TXT",
             "\"X\"Y,\n D E ,\" 12 5\",2.75,-12.5,abc\r\n\"a,b\"\r\n\x1a\x1a");
  file_open("IN.TXT", 0, 1);
  std::string quoted, raw, comma_text;
  Decimal spaced;
  int from_amount = 0, negative = 0, no_digits = 9;
  read_items(1, {&quoted, &raw, &spaced, &from_amount, &negative, &no_digits});
  read_items(1, {&comma_text});
  EXPECT_EQ(quoted, "X");
  EXPECT_EQ(raw, " D E ");
  EXPECT_EQ(number_text(spaced), "125");
  EXPECT_EQ(from_amount, 2);
  EXPECT_EQ(negative, -12);
  EXPECT_EQ(no_digits, 0);
  EXPECT_EQ(comma_text, "a,b");
  on_end_of_file(1);
  EXPECT_THROW(read_items(1, {&raw}), EndOfData);
  file_close(1);
}

TEST(RecordFile, AnLfOnItsOwnIsSkippedInSequentialFiles) {
  TemporaryBooks books;
  write_file(books.dir / "LF.TXT", "\n\"A\nB\",C\nD,1\n2\n\r\n\n3\r\n");
  file_open("LF.TXT", 0, 1);
  std::string quoted, raw;
  int number = 0, next = 0;
  read_items(1, {&quoted, &raw, &number});
  read_items(1, {&next});
  EXPECT_EQ(quoted, "AB");
  EXPECT_EQ(raw, "CD");
  EXPECT_EQ(number, 12);
  EXPECT_EQ(next, 3);
  file_close(1);
  // In a fixed-length record an LF is a character of its field.
  write_file(books.dir / "LF.DEF", std::string("\"A\nB\",C\nD\r\n"));
  file_open("LF.DEF", 12, 2);
  read_items(2, 1, {&quoted, &raw});
  EXPECT_EQ(quoted, "A\nB");
  EXPECT_EQ(raw, "C\nD");
  file_close(2);
}

// Long texts in quotes (a transaction line is 250 characters) end where
// short ones do: at the closing quote, at an LF on its own (skipped), at a
// CR (what follows it up to the line's end is a field of its own), or at
// the end of the data, however far from the start.
TEST(RecordFile, LongTextsInQuotesEndWhereShortOnesDo) {
  const std::string a(100, 'A'), b(80, 'B'), c(300, 'C');
  TemporaryBooks books;
  write_file(books.dir / "LONG.TXT", "\"" + a + "\"\r\n\"" + b + "\n" + a + "\",7\r\n\"" + b +
                                         "\r\",7\r\n\"" + a + "\"\r\n\"" + c);
  file_open("LONG.TXT", 0, 1);
  std::string_view first, second, third, fourth, fifth, sixth;
  int number = 0;
  read_items(1, {&first});
  read_items(1, {&second, &number});
  read_items(1, {&third, &fourth});
  read_items(1, {&fifth, &sixth});
  EXPECT_EQ(first, a);
  EXPECT_EQ(second, b + a);  // the LF on its own taken out
  EXPECT_EQ(number, 7);
  EXPECT_EQ(third, b);  // ended by the CR
  EXPECT_EQ(fourth, ",7");
  EXPECT_EQ(fifth, a);
  EXPECT_EQ(sixth, c);  // no closing quote: the data end it
  file_close(1);
}

// A text read into a view is the text a copy takes, and it holds while the
// file stays open, also where an LF on its own was taken out of it.
TEST(RecordFile, TextsReadAsViewsAreTheTextsOfCopies) {
  TemporaryBooks books;
  write_file(books.dir / "LF.TXT", "\"A\nB\",C\nD,\"EF\"\r\n\"G\nH\",IJ\r\n");
  file_open("LF.TXT", 0, 1);
  std::string_view quoted, raw, plain, second, last;
  read_items(1, {&quoted, &raw, &plain});
  read_items(1, {&second, &last});
  EXPECT_EQ(quoted, "AB");
  EXPECT_EQ(raw, "CD");
  EXPECT_EQ(plain, "EF");
  EXPECT_EQ(second, "GH");
  EXPECT_EQ(last, "IJ");
  file_close(1);
  // Records of 12 characters; an LF in one is a character of its field.
  write_file(books.dir / "LF.DEF", std::string("\"A\nB\",C\nDE\r\n\"X\"       \r\n"));
  file_open("LF.DEF", 12, 2);
  read_items(2, 1, {&quoted, &raw});
  read_items(2, 2, {&plain});
  EXPECT_EQ(quoted, "A\nB");
  EXPECT_EQ(raw, "C\nDE");
  EXPECT_EQ(plain, "X");
  file_close(2);
}

TEST(RecordFile, FixedLengthRecords) {
  TemporaryBooks books;
  file_create("ZQ-.DEF", 254, 4);
  write_record(4, 1, {"B:", "ACME", "", 1});
  file_close(4);
  const std::string record = "\"B:\",\"ACME\",\"\",1" + std::string(254 - 2 - 16, ' ') + "\r\n";
  EXPECT_EQ(read_file(books.dir / "ZQ-.DEF"), padded(record));

  // Record 2 written after record 1, then record 1 rewritten in place.
  file_open("ZQ-.DEF", 254, 4);
  write_record(4, 2, {"SECOND"});
  write_record(4, 1, {"C:", "X", "D", 2});
  std::string drive, name, date, extra;
  int mode = 0;
  read_items(4, 1, {&drive, &name, &date, &mode});
  EXPECT_EQ(drive + name + date, "C:XD");
  EXPECT_EQ(mode, 2);
  // A line end while a field is still expected: "RE".
  try {
    read_items(4, 2, {&drive, &extra});
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, "RE");
  }
  on_end_of_file(4);
  EXPECT_THROW(read_items(4, 3, {&drive}), EndOfData);
  try {
    write_record(4, 1, {std::string(253, 'x')});
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, "ER");
  }
  file_close(4);
  EXPECT_EQ(read_file(books.dir / "ZQ-.DEF").size(), 512u);
}

TEST(RecordFile, SizesNamesAndDeletion) {
  TemporaryBooks books;
  write_file(books.dir / "ONE", "x");
  write_file(books.dir / "KB", std::string(1024, 'x'));
  write_file(books.dir / "MORE", std::string(1025, 'x'));
  write_file(books.dir / "EMPTY", "");
  EXPECT_EQ(file_size("ONE"), 1);
  EXPECT_EQ(file_size("KB"), 1);
  EXPECT_EQ(file_size("MORE"), 2);
  EXPECT_EQ(file_size("EMPTY"), 0);
  EXPECT_EQ(file_size("MISSING"), 0);
  EXPECT_EQ(file_size("../ONE"), 0);
  try {
    file_create("A/B", 0, 1);
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, "ME");
  }
  setenv("ZQ_DRIVE_B", (books.dir / "b").c_str(), 1);
  std::filesystem::create_directory(books.dir / "b");
  file_create("b:acme.trf", 255, 3);
  file_close(3);
  EXPECT_TRUE(std::filesystem::exists(books.dir / "b" / "ACME.TRF"));
  file_open("B:ACME.TRF", 255, 3);
  file_delete(3);
  EXPECT_FALSE(std::filesystem::exists(books.dir / "b" / "ACME.TRF"));
  unsetenv("ZQ_DRIVE_B");
}

TEST(RecordFile, AnUnwrittenCloseLeavesTheFileAsItWas) {
  TemporaryBooks books;
  const std::string old = padded("\"KEEP\"\r\n");
  write_file(books.dir / "ACME.TRF", old);
  file_open("ACME.TRF", 255, 1);
  std::string text;
  read_items(1, 1, {&text});
  EXPECT_EQ(text, "KEEP");
  file_close(1);
  EXPECT_EQ(read_file(books.dir / "ACME.TRF"), old);
}

}  // namespace

namespace {

// A work file is on disk from its creation (empty) and holds the same bytes
// at its close as a file of the books would; it is written in place, with
// no temporary file beside it.
TEST(RecordFile, AWorkFileIsMadeAtOnceAndWrittenInPlace) {
  TemporaryBooks books;
  write_file(books.dir / "SORT1.$$$", "old data");
  file_create_work("SORT1.$$$", 0, 3);
  EXPECT_EQ(read_file(books.dir / "SORT1.$$$"), "");
  write_record(3, {"100 850115-12.5"});
  write_record(3, {""});
  EXPECT_FALSE(std::filesystem::exists(books.dir / "SORT1.$$$.$ZQ"));
  file_close(3);
  EXPECT_EQ(read_file(books.dir / "SORT1.$$$"), padded("\"100 850115-12.5\"\r\n\"\"\r\n"));
  file_open("SORT1.$$$", 0, 3);
  std::string record;
  read_items(3, {&record});
  EXPECT_EQ(record, "100 850115-12.5");
  file_close(3);
}

}  // namespace

namespace {

// A number out of range says which file and which line or record held it.
TEST(RecordFile, ANumberOutOfRangeNamesItsFileAndRecord) {
  test_support::TemporaryBooks books;
  test_support::write_file(books.dir / "NUMS.CUR",
                           "\"100 \",5\r\n\"110 \",7\r\n\"120 \",1E999\r\n");
  file_open("NUMS.CUR", 0, 1);
  std::string code;
  Decimal amount;
  read_items(1, {&code, &amount});
  read_items(1, {&code, &amount});
  try {
    read_items(1, {&code, &amount});
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, "OV");
    EXPECT_EQ(e.detail, "IN NUMS.CUR, LINE 3");
  }
  file_close(1);
  test_support::write_file(books.dir / "ZQ-.DEF",
                           std::string(254, ' ') + "\"B:\",\"X\",\"\",99999\r\n");
  file_open("ZQ-.DEF", 254, 2);
  std::string drive, name, date;
  int mode = 0;
  try {
    read_items(2, 2, {&drive, &name, &date, &mode});
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, "OV");
    EXPECT_EQ(e.detail, "IN ZQ-.DEF, RECORD 2");
  }
  file_close(2);
}

}  // namespace

namespace {

// A record of a text and a number, as the master file and the current
// balances hold them: the text in quotes, a comma, the number in the
// general form, CR LF; the same for texts of any length.
TEST(RecordFile, CodeAndAmountRecordsAsWritten) {
  const std::string long_text(32, 'T');
  const std::string longer_text(33, 'U');
  struct Case {
    std::string text;
    const char* number;
    std::string line;
  };
  const Case cases[] = {
      {"100 ", "12.5", "\"100 \",12.5\r\n"},
      {"101 ", "-14714.95", "\"101 \",-14714.95\r\n"},
      {"102 ", "-0.5", "\"102 \",-0.5\r\n"},
      {"103 ", "0", "\"103 \",0\r\n"},
      {"104 ", "13000000000000", "\"104 \",1.3E13\r\n"},
      {"", "7", "\"\",7\r\n"},
      {long_text, "-3", "\"" + long_text + "\",-3\r\n"},
      {longer_text, "-3", "\"" + longer_text + "\",-3\r\n"},
  };
  TemporaryBooks books;
  file_create("ACME.NMF", 0, 1);
  std::string expected;
  for (const Case& c : cases) {
    write_record(1, {c.text, parse_number(c.number)});
    expected += c.line;
  }
  // An empty text that points nowhere, alone and with a number.
  write_record(1, {std::string_view(), parse_number("7")});
  write_record(1, {std::string_view()});
  expected += "\"\",7\r\n\"\"\r\n";
  file_close(1);
  EXPECT_EQ(read_file(books.dir / "ACME.NMF"), padded(expected));
}

// Master and balance records as the programs read them, a code and an
// amount a line: the well-formed line and every way a line can differ from
// it (an LF on its own, blanks, text after a closing quote, a CR without its
// LF, a record cut short by the end of the data) give the fields and the end
// of data that the rules of the fields say.
TEST(RecordFile, CodeAndAmountRecordsPlainAndOtherwise) {
  struct Case {
    const char* data;
    std::vector<std::pair<std::string, std::string>> records;  // code, amount as written
  };
  const Case cases[] = {
      {"\"100 \",12.5\r\n\"110 \",-3\r\n", {{"100 ", "12.5"}, {"110 ", "-3"}}},
      {"\"100 \",12.5\r\n\"110 \",-3", {{"100 ", "12.5"}, {"110 ", "-3"}}},
      {"\"100 \",12.5\r\n\"110 \",-3\r\n\x1a\x1a\x1a", {{"100 ", "12.5"}, {"110 ", "-3"}}},
      {"\"100 \",12.5\r\n\"110 \"\x1a\x1a", {{"100 ", "12.5"}}},
      {"\"100 \",12.5\r\n\"110 \",", {{"100 ", "12.5"}}},
      {"\"100 \",1 2.5\r\n\"110 \", -3 \r\n", {{"100 ", "12.5"}, {"110 ", "-3"}}},
      {"\"100 \",\" 12 5\"\r\n", {{"100 ", "125"}}},
      {"\"1\n00 \",7\r\n\n\"110 \",8\n\r\n", {{"100 ", "7"}, {"110 ", "8"}}},
      {"\"100 \",7\r\"110 \",8\r\n", {{"100 ", "7"}, {"110 ", "8"}}},
      {"\"100 \"X,7\r\n\"110 \" ,8\r\n", {{"100 ", "7"}, {"110 ", "8"}}},
      {"\"100 \",1.3E13\r\n\"110 \",9.99E-03\r\n", {{"100 ", "1.3E13"}, {"110 ", "9.99E-03"}}},
      {"\"100 \",123456789012345\r\n", {{"100 ", "1.23456789012E14"}}},
      {"\"\",\r\n100,-.5\r\n", {{"", "0"}, {"100", "-0.5"}}},
      // A number in quotes; a line with a third field, which the next read
      // takes as its code (and then the next line's code as its amount).
      {"\"100 \",\"-4\"\r\n\"110 \",5\r\n", {{"100 ", "-4"}, {"110 ", "5"}}},
      {"\"100 \",12.5,7\r\n\"110 \",3\r\n", {{"100 ", "12.5"}, {"7", "110"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    TemporaryBooks books;
    write_file(books.dir / "ACME.CUR", c.data);
    file_open("ACME.CUR", 0, 1);
    on_end_of_file(1);
    std::vector<std::pair<std::string, std::string>> read;
    try {
      while (true) {
        std::string_view code;
        Decimal amount;
        read_items(1, {&code, &amount});
        read.emplace_back(std::string(code), number_text(amount));
      }
    } catch (const EndOfData&) {
    }
    EXPECT_EQ(read, c.records);
    file_close(1);
  }
}

// The number of a code-and-amount line is what parse_number reads from
// the field's text, to the last of its 14 digits, whatever form it has.
TEST(RecordFile, TheAmountOfACodeAndAmountLineIsTheNumberOfItsText) {
  const char* const numbers[] = {"0",
                                 "-0",
                                 "+0",
                                 "007.50",
                                 "-.5",
                                 "1.",
                                 ".",
                                 "-",
                                 "",
                                 "+12.5",
                                 "12345678901234",
                                 "1234567890.1234",
                                 "-99999999999999.",
                                 "0.00000000000001",
                                 "123456789012345",
                                 "1.23456789012345",
                                 "12.5.1",
                                 "1E3",
                                 "-1-2"};
  std::string data;
  for (const char* number : numbers) data += std::string("\"100 \",") + number + "\r\n";
  TemporaryBooks books;
  write_file(books.dir / "ACME.CUR", data);
  file_open("ACME.CUR", 0, 1);
  for (const char* number : numbers) {
    SCOPED_TRACE(number);
    std::string_view code;
    Decimal amount = 7;
    read_items(1, {&code, &amount});
    const Decimal expected = parse_number(number);
    EXPECT_EQ(code, "100 ");
    EXPECT_EQ(amount.sign_negative(), expected.sign_negative());
    EXPECT_EQ(amount.mantissa(), expected.mantissa());
    EXPECT_EQ(amount.exponent(), expected.exponent());
  }
  file_close(1);
}

// A run-time error in a plain record names the line that holds it, also
// past lines of another form.
TEST(RecordFile, AnErrorInAPlainRecordNamesItsLine) {
  TemporaryBooks books;
  write_file(books.dir / "ACME.CUR", "\"100 \",5 \r\n\n\"110\n\",7\r\n\"120 \",40000\r\n");
  file_open("ACME.CUR", 0, 1);
  std::string_view code;
  int number = 0;
  read_items(1, {&code, &number});
  EXPECT_EQ(number, 5);
  read_items(1, {&code, &number});
  EXPECT_EQ(code, "110");
  EXPECT_EQ(number, 7);
  try {
    read_items(1, {&code, &number});
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, "OV");
    EXPECT_EQ(e.detail, "IN ACME.CUR, LINE 5");
    EXPECT_EQ(e.record, 5);
  }
  file_close(1);
}

}  // namespace
