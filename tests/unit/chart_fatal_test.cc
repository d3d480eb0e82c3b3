// The chart loader and the fatal-error handler: tables filled from a chart
// file and replaced by a second load, with or without the month tables;
// error codes and their messages; the handler's message, exit status and
// closed files; a missing program file.
#include <gtest/gtest.h>

#include "common/chart.h"
#include "common/fatal.h"
#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "test_support.h"

namespace {

using test_support::read_file;
using test_support::TemporaryBooks;
using test_support::write_file;

// A record's code belongs to a chart entry when it is the entry's first
// four characters (all of a shorter entry).
TEST(Chart, ACodeIsTheAccountCodeOfAnEntryWhenItIsItsFirstFourCharacters) {
  struct Case {
    const char* code;
    const char* entry;
    bool is_code;
  };
  const Case cases[] = {{"100 ", "100 CCASH", true},
                        {"100A", "100 CCASH", false},
                        {"100", "100 CCASH", false},
                        {"100 C", "100 CCASH", false},
                        {"150A", "150AF", true},
                        {"150A", "150A", true},
                        {"15", "15", true},
                        {"15 ", "15", false},
                        {"", "", true},
                        {"", "100 ", false}};
  for (const Case& c : cases)
    EXPECT_EQ(is_account_code(c.code, c.entry), c.is_code) << c.code << "|" << c.entry;
}

TEST(Chart, LoadFillsEveryClassAndASecondLoadReplacesIt) {
  TemporaryBooks books;
  accounting_drive = "";
  accounting_file = "ONE";
  write_file(books.dir / "ONE.ACT",
             "2\r\n\"100 CCASH\"\r\n\"150AF\"\r\n0\r\n1\r\n\"300 R\"\r\n1\r\n\"400 SALES\"\r\n"
             "1\r\n\"510 RENT\"\r\n\x1a");
  load_chart(1);
  EXPECT_EQ(asset_count, 2);
  EXPECT_EQ(liability_count, 0);
  EXPECT_EQ(asset_accounts[2], "150AF");  // an empty description: 5 characters
  EXPECT_EQ(account_code(asset_accounts[2]), "150A");
  EXPECT_EQ(expense_accounts[1], "510 RENT");
  asset_balances[1] = 99;
  revenue_amounts[1][3] = 7;

  accounting_file = "TWO";
  write_file(books.dir / "TWO.ACT", "1\r\n\"101 CBANK\"\r\n0\r\n0\r\n1\r\n\"400 FEES\"\r\n0\r\n");
  load_chart(1);
  EXPECT_EQ(asset_count, 1);
  EXPECT_EQ(asset_accounts[1], "101 CBANK");
  EXPECT_TRUE(asset_balances[1].is_zero());
  EXPECT_TRUE(revenue_amounts[1][3].is_zero());
  EXPECT_EQ(expense_count, 0);
  EXPECT_EQ(expense_accounts.size(), 1u);

  // Without month tables: the same entries and balances, no month amounts.
  accounting_file = "ONE";
  load_chart(1, false);
  EXPECT_EQ(asset_count, 2);
  EXPECT_EQ(asset_accounts[2], "150AF");
  EXPECT_EQ(asset_balances.size(), 3u);
  EXPECT_EQ(revenue_count, 1);
  EXPECT_EQ(revenue_accounts[1], "400 SALES");
  EXPECT_EQ(expense_accounts[1], "510 RENT");
  EXPECT_TRUE(revenue_amounts.empty());
  EXPECT_TRUE(expense_amounts.empty());
}

// A count outside 0 to 99 is a damaged chart: the chart's own message with
// the count as read and the last entry before it, and the program stops.
// (The screen log drops the blank after the number, at the end of the row.)
TEST(Chart, ACountOutsideZeroTo99IsADamagedChart) {
  const struct {
    const char* count;
    const char* shown;
  } cases[] = {
      {"-1", "-1"}, {"100", " 100"}, {"-32768", "-32768"}, {"40000", " 40000"}, {"1E999", ""}};
  for (const auto& c : cases) {
    TemporaryBooks books;
    setenv("ZQ_SCREEN", (books.dir / "SCREEN.LOG").c_str(), 1);
    accounting_drive = "";
    accounting_file = "BAD";
    const std::string chart =
        std::string("1\r\n\"100 CCASH\"\r\n") + c.count + "\r\n\"200 SNOTE\"\r\n0\r\n0\r\n0\r\n";
    write_file(books.dir / "BAD.ACT", chart);
    if (std::string(c.count) == "1E999") {
      // The integer field ends at the "E": a count of 1, which is sound.
      load_chart(1);
      EXPECT_EQ(liability_count, 1);
      unsetenv("ZQ_SCREEN");
      continue;
    }
    EXPECT_EXIT(load_chart(1), testing::ExitedWithCode(1), "") << c.count;
    unsetenv("ZQ_SCREEN");
    const std::string expected = std::string("THE LAST NUMBER OF ACCOUNTS WAS ") + c.shown +
                                 "\nTHE LAST ACCOUNT WAS 100 CCASH\n";
    EXPECT_NE(read_file(books.dir / "SCREEN.LOG").find(expected), std::string::npos)
        << c.count << ":\n"
        << read_file(books.dir / "SCREEN.LOG");
  }
}

TEST(Fatal, MessagesOfTheErrorCodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"DW", "NO SPACE ON DISK"},
      {"CM", "MAIN PROGRAM NOT ON DISK"},
      {"EF", "FILES ARE NOT THE EXPECTED LENGTH"},
      {"ME", "NO SPACE OR FILE TYPE IS INCORRECT"},
      {"OM", "OUT OF MEMORY"},
      {"RE", "DEFINITION FILE BAD"},
      {"ER", "FATAL ERROR ER"},
      {"OE", "FATAL ERROR OE"},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(error_message(code), message);
}

TEST(Fatal, HandlerReportsClosesFilesAndStops) {
  TemporaryBooks books;
  setenv("ZQ_SCREEN", (books.dir / "SCREEN.LOG").c_str(), 1);
  EXPECT_EXIT(
      {
        file_create("OPEN.TXT", 0, 3);
        write_record(3, {"WRITTEN"});
        print_text("AT ");
        fatal_error_handler(RunTimeError{"ER"});
      },
      testing::ExitedWithCode(1), "");
  unsetenv("ZQ_SCREEN");
  EXPECT_NE(read_file(books.dir / "SCREEN.LOG").find("\nAT FATAL ERROR ER\n"), std::string::npos);
  EXPECT_EQ(read_file(books.dir / "OPEN.TXT").substr(0, 11), "\"WRITTEN\"\r\n");
}

// A report printing on the printer: the message goes there and to the
// screen, where the user sees it.
TEST(Fatal, DuringAPrinterReportTheMessageIsAlsoOnTheScreen) {
  TemporaryBooks books;
  setenv("ZQ_SCREEN", (books.dir / "SCREEN.LOG").c_str(), 1);
  EXPECT_EXIT(
      {
        print_line("WRITING NEWMASTER");
        set_output(Device::printer);
        print_text("ASSETS");
        fatal_error_handler(RunTimeError{"DW"});
      },
      testing::ExitedWithCode(1), "");
  unsetenv("ZQ_SCREEN");
  EXPECT_EQ(read_file(books.dir / "PRINTER.OUT"), "ASSETSNO SPACE ON DISK\r\n");
  const std::string log = read_file(books.dir / "SCREEN.LOG");
  EXPECT_NE(log.find("\nWRITING NEWMASTER\nNO SPACE ON DISK\n"), std::string::npos) << log;
}

TEST(Fatal, AMissingProgramFileIsErrorCM) {
  TemporaryBooks books;
  try {
    run_program("ZQ-NONE.EXE");
    ADD_FAILURE() << "returned";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, "CM");
  }
}

TEST(Fatal, FilesThatCannotBeWrittenAreErrorDW) {
  TemporaryBooks books;
  std::filesystem::create_directory(books.dir / "gone");
  setenv("ZQ_DRIVE_G", (books.dir / "gone").c_str(), 1);
  file_create("G:NEW.TXT", 0, 5);
  write_record(5, {"X"});
  std::filesystem::remove_all(books.dir / "gone");  // the disk went away
  try {
    file_close(5);
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code, "DW");
  }
  unsetenv("ZQ_DRIVE_G");
}

}  // namespace

// Where an error happened: the file by the name the program gave and the
// record (a sequential file's line) that could not be read or written.
TEST(Fatal, ErrorsOfRecordFilesNameTheFileAndTheRecord) {
  TemporaryBooks books;
  auto caught = [](auto action) {
    try {
      action();
    } catch (const RunTimeError& e) {
      return e.code + " " + error_place(e);
    }
    return std::string("no error");
  };
  write_file(books.dir / "SHORT.MRF", "\"100 \",5\r\n\"110 \",7\r\n");
  std::string code;
  Decimal amount;
  EXPECT_EQ(caught([&] {
              file_open("short.mrf", 0, 1);
              for (int i = 0; i < 3; ++i) read_items(1, {&code, &amount});
            }),
            "EF short.mrf RECORD 3");
  file_close_all();
  write_file(books.dir / "ZQ-.DEF", std::string("\"B:\",\"ACME\"") + std::string(53, ' ') + "\r\n");
  int mode = 0;
  EXPECT_EQ(caught([&] {
              file_open("ZQ-.DEF", 65, 2);
              read_items(2, 1, {&code, &code, &code, &mode});
            }),
            "RE ZQ-.DEF RECORD 1");
  file_close_all();
  EXPECT_EQ(caught([&] { file_open("B:NONE.MRF", 0, 3); }), "OE B:NONE.MRF");
  EXPECT_EQ(caught([&] {
              file_create("LONG.DEF", 10, 4);
              write_record(4, 2, {"TOO LONG FOR TEN"});
            }),
            "ER LONG.DEF RECORD 2");
  EXPECT_EQ(caught([] { raise_error("OV"); }), "OV ");
}

// On the screen the place follows the message when the row has room; the
// whole report goes to standard error after the terminal is restored.
TEST(Fatal, ThePlaceOnTheScreenWhereItFitsAndAlwaysOnStandardError) {
  TemporaryBooks books;
  setenv("ZQ_SCREEN", (books.dir / "SCREEN.LOG").c_str(), 1);
  EXPECT_EXIT(
      {
        fatal_error_handler(RunTimeError{"EF", "", "B:ACME.MRF", 65});
      },
      testing::ExitedWithCode(1),
      "^UNIT: run-time error EF: FILES ARE NOT THE EXPECTED LENGTH \\(B:ACME.MRF RECORD 65\\)\n");
  EXPECT_NE(read_file(books.dir / "SCREEN.LOG")
                .find("\nFILES ARE NOT THE EXPECTED LENGTH  B:ACME.MRF RECORD 65\n"),
            std::string::npos);
  std::filesystem::remove(books.dir / "SCREEN.LOG");
  EXPECT_EXIT(
      {
        print_text(std::string(60, '-'));
        fatal_error_handler(RunTimeError{"OE", "", "B:ACME.MRF"});
      },
      testing::ExitedWithCode(1), "^UNIT: run-time error OE: FATAL ERROR OE \\(B:ACME.MRF\\)\n");
  unsetenv("ZQ_SCREEN");
  EXPECT_NE(read_file(books.dir / "SCREEN.LOG").find(std::string(60, '-') + "FATAL ERROR OE\n"),
            std::string::npos);
}
