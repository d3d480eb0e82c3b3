// The platform layer in scripted runs: keys as bytes of standard input (a
// file or a pipe) with the busy marker seen only by polling, the screen log,
// drives and file names, the printer, the date and running the next program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/print.h"
#include "common/program.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "test_support.h"

namespace {

using test_support::read_file;
using test_support::TemporaryBooks;
using test_support::write_file;

// The keys as a pipe on standard input, its writing end closed.
void piped_keys(const std::string& bytes) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  close(ends[1]);
  dup2(ends[0], 0);
  close(ends[0]);
}

// The next byte of standard input looked at directly, past the platform
// layer and without taking it: what a program run next would read first.
int byte_left_in_input() {
  unsigned char b;
  struct stat st;
  if (fstat(0, &st) != 0) return -2;
  if (S_ISFIFO(st.st_mode)) {
    int ends[2];
    if (pipe(ends) != 0) return -2;
    const bool copied = tee(0, ends[1], 1, SPLICE_F_NONBLOCK) == 1;
    const bool got = copied && read(ends[0], &b, 1) == 1;
    close(ends[0]);
    close(ends[1]);
    return got ? b : -1;
  }
  return pread(0, &b, 1, lseek(0, 0, SEEK_CUR)) == 1 ? b : -1;
}

TEST(ScriptedKeys, BytesAreKeysAndLineFeedIsEnter) {
  TemporaryBooks books;
  books.keys(
      std::string("\n\r;D\x1b\x03"
                  "a\x08",
                  8));
  for (int expected : {13, 13, int(';'), int('D'), 27, 3, int('a'), 8})
    EXPECT_EQ(platform::wait_key(), expected);
}

TEST(ScriptedKeys, OnlyPollingSeesTheBusyMarkerAndALookTakesNothingElse) {
  for (bool pipe_input : {false, true}) {
    TemporaryBooks books;
    const std::string keys = "x\x01y\x01\n\x01z";
    if (pipe_input)
      piped_keys(keys);
    else
      books.keys(keys);
    EXPECT_FALSE(platform::key_waiting()) << pipe_input;  // "x" is not pressed while busy
    EXPECT_FALSE(platform::key_waiting()) << pipe_input;
    // The look left "x" in standard input itself, for a program run next.
    EXPECT_EQ(byte_left_in_input(), 'x') << pipe_input;
    EXPECT_EQ(platform::wait_key(), 'x') << pipe_input;
    EXPECT_EQ(byte_left_in_input(), 1) << pipe_input;
    EXPECT_TRUE(platform::key_waiting()) << pipe_input;
    EXPECT_EQ(byte_left_in_input(), 1) << pipe_input;  // only the marker was taken
    EXPECT_EQ(platform::wait_key(), 'y') << pipe_input;
    EXPECT_TRUE(platform::key_waiting()) << pipe_input;
    EXPECT_EQ(platform::wait_key(), 13) << pipe_input;
    // A wait takes a key pressed while busy as well.
    EXPECT_EQ(platform::wait_key(), 'z') << pipe_input;
    EXPECT_FALSE(platform::key_waiting()) << pipe_input;  // the keys have ended
  }
}

// A report looks for a key after every line: across many looks and keys,
// more than one block of standard input, each look sees the byte that the
// keys taken so far have left next, and leaves it there.
TEST(ScriptedKeys, LooksBetweenManyKeysSeeTheNextByteOfALongInput) {
  for (bool pipe_input : {false, true}) {
    TemporaryBooks books;
    std::string keys;  // about 9 KB, within what a pipe holds
    for (int i = 0; i < 9000; ++i) {
      if (i % 1000 == 999) keys += '\x01';  // now and then a key pressed while busy
      keys += char('a' + i % 26);
    }
    if (pipe_input)
      piped_keys(keys);
    else
      books.keys(keys);
    std::size_t at = 0;
    while (at < keys.size()) {
      const bool busy = keys[at] == 1;
      EXPECT_EQ(platform::key_waiting(), busy) << pipe_input << " " << at;
      EXPECT_EQ(platform::key_waiting(), busy) << pipe_input << " " << at;
      if (busy)
        ++at;
      else
        ASSERT_EQ(byte_left_in_input(), (unsigned char)keys[at]) << pipe_input << " " << at;
      ASSERT_EQ(platform::wait_key(), keys[at]) << pipe_input << " " << at;
      ++at;
    }
    EXPECT_FALSE(platform::key_waiting()) << pipe_input;
  }
}

TEST(ScriptedKeys, KeysRunningOutEndTheProgramWithStatus3) {
  TemporaryBooks books;
  books.keys("");
  EXPECT_EXIT(platform::wait_key(), testing::ExitedWithCode(3),
              "keys of the scripted run have run out");
}

TEST(ScreenLog, AFrameAtEveryWaitWithTheCursorAnd25RowsWithoutTrailingBlanks) {
  TemporaryBooks books;
  setenv("ZQ_SCREEN", (books.dir / "SCREEN.LOG").c_str(), 1);
  books.keys("k");
  platform::set_cursor(0, 0);
  print_line("TOP   ");
  platform::set_cursor(24, 76);
  print_text("END");
  platform::set_cursor(5, 7);
  platform::wait_key();
  unsetenv("ZQ_SCREEN");
  const std::string expected =
      "=== UNIT row 5 col 7\nTOP\n" + std::string(23, '\n') + std::string(76, ' ') + "END\n";
  EXPECT_EQ(read_file(books.dir / "SCREEN.LOG"), expected);
}

TEST(FileNames, DrivesUpperCasingAndRefusedNames) {
  TemporaryBooks books;
  setenv("ZQ_DRIVE_B", "/books/b", 1);
  unsetenv("ZQ_DRIVE_C");
  const std::pair<std::string, std::string> named[] = {
      {"acme.mrf", "./ACME.MRF"},
      {"B:ACME.MRF", "/books/b/ACME.MRF"},
      {"b:tr0101.85", "/books/b/TR0101.85"},
      {"C:ACME.ACT", "./ACME.ACT"},
      {"ZQ-.DEF", "./ZQ-.DEF"},
      {"SORT1.$$$", "./SORT1.$$$"},
  };
  for (const auto& [name, path] : named) {
    ASSERT_TRUE(platform::file_path(name).has_value()) << name;
    EXPECT_EQ(*platform::file_path(name), path) << name;
  }
  for (const char* refused :
       {"", "B:", ".", "..", "B:..", "A/B", "..\\X", "B:A\tB", "X\x7f", "1:ACME.MRF"}) {
    EXPECT_FALSE(platform::file_path(refused).has_value()) << refused;
  }
  unsetenv("ZQ_DRIVE_B");
}

TEST(Printer, AppendsToTheFileOrACommandAndIsHandedOnBeforeAWait) {
  TemporaryBooks books;
  platform::printer_close();
  write_file(books.dir / "PRINTER.OUT", "OLD\r\n");
  books.keys("k");
  platform::printer_write("PAGE 1\r\n");
  platform::wait_key();  // e.g. the pause for the next sheet of paper
  EXPECT_EQ(read_file(books.dir / "PRINTER.OUT"), "OLD\r\nPAGE 1\r\n");
  platform::printer_close();

  setenv("ZQ_PRINTER", ("|cat >" + (books.dir / "PIPED.OUT").string()).c_str(), 1);
  platform::printer_write("A\r\n");
  platform::printer_write(std::string_view());  // nothing, from nowhere
  platform::printer_write("B\r\n");
  platform::printer_close();
  EXPECT_EQ(read_file(books.dir / "PIPED.OUT"), "A\r\nB\r\n");

  unsetenv("ZQ_PRINTER");
  platform::printer_write("DEFAULT\r\n");
  platform::printer_close();
  EXPECT_EQ(read_file(books.dir / "PRINTER.TXT"), "DEFAULT\r\n");
}

// Writes of every size, small ones across the printer's blocks and one
// larger than a block, to a file and to a command: the printer receives
// every byte once, in order.
TEST(Printer, WritesOfEverySizeArriveWholeAndInOrder) {
  for (const bool command : {false, true}) {
    TemporaryBooks books;
    platform::printer_close();
    if (command) setenv("ZQ_PRINTER", ("|cat >" + (books.dir / "PIPED.OUT").string()).c_str(), 1);
    std::string expected;
    for (int k = 0; k < 3000; ++k) {
      std::string piece(std::size_t(k % 97), char('A' + k % 26));
      if (k == 1500) piece.assign(200000, 'q');
      piece += "\r\n";
      platform::printer_write(piece);
      expected += piece;
    }
    platform::printer_close();
    EXPECT_EQ(read_file(books.dir / (command ? "PIPED.OUT" : "PRINTER.OUT")), expected);
    EXPECT_FALSE(platform::printer_has_failed());
    unsetenv("ZQ_PRINTER");
  }
}

// A program that ends without closing the printer: what it printed still
// reaches the printer.
TEST(Printer, WhatIsGatheredReachesThePrinterWhenTheProgramEnds) {
  TemporaryBooks books;
  platform::printer_close();
  EXPECT_EXIT(
      {
        platform::printer_write("LAST LINE\r\n");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file(books.dir / "PRINTER.OUT"), "LAST LINE\r\n");
}

// A printer command that ends with a failure, or that stops reading: no
// death by SIGPIPE, the message once on row 0, the rest dropped; the next
// program's start has a sound printer again.
TEST(Printer, AFailingCommandIsReportedOnceOnTheScreen) {
  for (const char* command : {"|exit 3", "|head -c 1 >/dev/null"}) {
    TemporaryBooks books;
    setenv("ZQ_PRINTER", command, 1);
    platform::set_cursor(5, 7);
    for (int i = 0; i < 2000; ++i) platform::printer_write(std::string(100, 'x') + "\r\n");
    platform::printer_close();
    EXPECT_TRUE(platform::printer_has_failed()) << command;
    const std::string screen = platform::screen_text();
    EXPECT_EQ(screen.substr(0, screen.find('\n')),
              "PRINTER ERROR - THE REPORT DID NOT REACH THE PRINTER");
    EXPECT_EQ(platform::cursor_row(), 5);
    EXPECT_EQ(platform::cursor_column(), 7);
    unsetenv("ZQ_PRINTER");
  }
  TemporaryBooks books;  // starts the platform again
  EXPECT_FALSE(platform::printer_has_failed());
  platform::printer_write("OK\r\n");
  platform::printer_close();
  EXPECT_EQ(read_file(books.dir / "PRINTER.OUT"), "OK\r\n");
}

TEST(Date, TodayIsTheSystemDateOrZqToday) {
  setenv("ZQ_TODAY", "851231", 1);
  EXPECT_EQ(today(), "851231");
  for (const char* not_a_date : {"8512", "85123a", ""}) {
    setenv("ZQ_TODAY", not_a_date, 1);
    const std::string t = today();
    EXPECT_EQ(t.size(), 6u) << not_a_date;
    EXPECT_EQ(t.find_first_not_of("0123456789"), std::string::npos) << not_a_date;
  }
  unsetenv("ZQ_TODAY");
}

TEST(RunProgram, RunsTheProgramBesideThisOneWithTheExeDroppedInAnyCase) {
  TemporaryBooks books;
  setenv("ZQ_SCREEN", (books.dir / "SCREEN.LOG").c_str(), 1);
  books.keys("");
  // ZQ-MENU shows its title, waits for a key and finds none.
  EXPECT_EXIT(run_program("ZQ-MENU.exe"), testing::ExitedWithCode(3), "");
  unsetenv("ZQ_SCREEN");
  const std::string log = read_file(books.dir / "SCREEN.LOG");
  EXPECT_EQ(log.rfind("=== UNIT row 0 col 0\n", 0), 0u) << log;  // the frame at the hand-over
  EXPECT_NE(log.find("\n=== ZQ-MENU row "), std::string::npos) << log;
  EXPECT_NE(log.find("ZQ-MENU Version"), std::string::npos) << log;
}

}  // namespace
