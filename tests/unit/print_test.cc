// Print statements on the printer and on the console: number items, zones,
// tab, line ends and the switch between the devices.
#include <gtest/gtest.h>

#include "common/print.h"
#include "platform/platform_internal.h"
#include "test_support.h"

namespace {

using test_support::TemporaryBooks;

std::string printer_output(TemporaryBooks& books) {
  set_output(Device::console);
  platform::printer_close();
  return test_support::read_file(books.dir / "PRINTER.OUT");
}

TEST(Print, ItemsSeparatorsAndLineEndsOnThePrinter) {
  TemporaryBooks books;
  set_output(Device::printer);
  print_items({5, "X"});
  print_items({-1, semicolon});
  print_items({"A"});
  print_items({parse_number("1234.5")});
  print_items({0});
  print_items({parse_number("999999999999.5")});
  print_items({"ABCDE", comma, "Z"});
  print_items({std::string(19, 'x'), comma, "Z"});
  print_items({std::string(20, 'x'), comma, "Z"});
  print_items({"AB", tab(10), "C"});
  print_items({"ABCDEFGHIJK", tab(5), "C"});
  print_items({"T", tab(3)});
  print_items({});
  print_items({10, 2147483647, -2147483647 - 1, semicolon});
  print_items({});
  const std::string expected =
      std::string(" 5 X\r\n") + "-1 A\r\n" + " 1234.5\r\n" + " 0\r\n" + " 1E 12\r\n" + "ABCDE" +
      std::string(14, ' ') + "Z\r\n" + std::string(19, 'x') + "Z\r\n" + std::string(20, 'x') +
      std::string(19, ' ') + "Z\r\n" + "AB       C\r\n" + "ABCDEFGHIJK\r\n    C\r\n" + "T \r\n" +
      "\r\n" + " 10  2147483647 -2147483648 \r\n";
  EXPECT_EQ(printer_output(books), expected);
}

// The same statements with their parts as arguments: the same bytes.
TEST(Print, PartsAsArgumentsPrintAsTheList) {
  TemporaryBooks books;
  set_output(Device::printer);
  print_items(5, "X");
  print_items(-1, semicolon);
  print_items("A");
  print_items(parse_number("1234.5"));
  print_items(0);
  print_items(parse_number("999999999999.5"));
  print_items("ABCDE", comma, "Z");
  print_items(std::string(19, 'x'), comma, "Z");
  print_items(std::string(20, 'x'), comma, "Z");
  print_items("AB", tab(10), "C");
  print_items("ABCDEFGHIJK", tab(5), "C");
  print_items("T", tab(3));
  print_items({});
  print_items(10, 2147483647, -2147483647 - 1, semicolon);
  print_items({});
  std::string expected =
      std::string(" 5 X\r\n") + "-1 A\r\n" + " 1234.5\r\n" + " 0\r\n" + " 1E 12\r\n" + "ABCDE" +
      std::string(14, ' ') + "Z\r\n" + std::string(19, 'x') + "Z\r\n" + std::string(20, 'x') +
      std::string(19, ' ') + "Z\r\n" + "AB       C\r\n" + "ABCDEFGHIJK\r\n    C\r\n" + "T \r\n" +
      "\r\n" + " 10  2147483647 -2147483648 \r\n";
  // A line begun by one statement and carried on by the next; a tab back
  // to a column already passed starts a new line; tabs far to the right
  // and from a column known only at run time; the zones up to the last and
  // past it; texts of every short length.
  print_items("0123456789", semicolon);
  print_items(tab(5), "B", tab(45), "C", comma, "D", comma, comma);
  expected += "0123456789\r\n    B" + std::string(39, ' ') + "C" + std::string(14, ' ') + "D" +
              std::string(19, ' ') + "\r\n";
  for (int column : {1, 2, 17, 18, 19, 33, 34, 80, 255}) {
    print_items("", tab(column), "|", parse_number("-0.5"), "+", semicolon);
    print_items(comma, in_picture(report_picture, parse_number("1234567.125")));
    const std::string head = std::string(std::size_t(column - 1), ' ') + "|-0.5 +";
    const std::size_t at = head.size();
    const std::size_t zone = at <= 19 ? 19 : at <= 39 ? 39 : at <= 59 ? 59 : at <= 79 ? 79 : 0;
    expected += head + (zone == 0 ? "\r\n" : std::string(zone - at, ' ')) + "  1,234,567.13\r\n";
  }
  std::string lengths;
  for (std::size_t n = 0; n <= 40; ++n) {
    const std::string text(n, char('a' + n % 26));
    print_items(text, "/", std::string_view(text), "/", text.c_str(), semicolon);
    lengths += text + "/" + text + "/" + text;
  }
  print_items(Decimal(7), semicolon);
  print_items(Decimal(8));
  expected += lengths + " 7  8\r\n";
  // No parts: an empty line, or the end of a started one.
  print_items();
  print_items("OPEN", semicolon);
  print_items();
  expected += "\r\nOPEN\r\n";
  EXPECT_EQ(printer_output(books), expected);

  set_output(Device::console);
  print_items("ON", tab(5), 12, "SCREEN");
  EXPECT_EQ(platform::screen_text().substr(0, 15), "ON   12 SCREEN\n");
}

// Statements far longer than a line, and many of them: every byte reaches
// the printer in order.
TEST(Print, LongStatementsReachThePrinterWhole) {
  TemporaryBooks books;
  set_output(Device::printer);
  std::string expected;
  for (int k = 1; k <= 400; ++k) {
    const std::string text(std::size_t(k * 37 % 5000), char('a' + k % 26));
    print_items({k, text, tab(5), "Z", semicolon});
    print_items({comma, "Y"});
    // Past column 4 already: tab(5) starts a new line; "Z" ends at column
    // 5, and the comma moves on to 19.
    expected += ' ';
    expected += std::to_string(k) + " " + text + "\r\n    Z" + std::string(14, ' ') + "Y\r\n";
  }
  // One statement larger than all the room the printer has at hand, begun
  // after lines already gathered: what it wrote before the room ran out is
  // kept.
  const std::string half(400000, 'm');
  print_items({half, "|", half, "|", half, tab(3), "E"});
  expected += half + "|" + half + "|" + half + "\r\n  E\r\n";
  for (int k = 1; k <= 400; ++k) {
    const std::string text(std::size_t(k * 53 % 7000), char('A' + k % 26));
    print_items(text, tab(5), k, "Z", semicolon);
    print_items(comma, "Y", text, "|");
    std::string number = " ";
    number += std::to_string(k) + " ";
    expected += text + "\r\n    " + number + "Z" + std::string(14 - number.size(), ' ') + "Y" +
                text + "|\r\n";
  }
  print_items(half, "|", half, "|", half, tab(3), "E");
  expected += half + "|" + half + "|" + half + "\r\n  E\r\n";
  EXPECT_EQ(printer_output(books), expected);
}

// After a printer that failed and dropped what it was given, the next
// program's statements still have blanks where they pass over columns.
TEST(Print, BlanksAreBlankAfterAFailedPrinter) {
  {
    TemporaryBooks books;
    setenv("ZQ_PRINTER", "|exit 3", 1);
    set_output(Device::printer);
    for (int k = 0; k < 3000; ++k) print_items({std::string(50, 'x'), tab(70), "Y"});
    set_output(Device::console);
    platform::printer_close();
    EXPECT_TRUE(platform::printer_has_failed());
    unsetenv("ZQ_PRINTER");
  }
  TemporaryBooks books;
  set_output(Device::printer);
  print_items({"A", tab(10), "B", comma, "C"});
  EXPECT_EQ(printer_output(books), "A        B" + std::string(9, ' ') + "C\r\n");
}

// An amount in a picture prints as the picture's text, on either device.
TEST(Print, AmountsInAPicturePrintAsTheirText) {
  TemporaryBooks books;
  const std::string long_picture(60, '#');
  for (const Device device : {Device::printer, Device::console}) {
    set_output(device);
    print_items({"A", in_picture(report_picture, parse_number("-1234.5")), tab(20), 7});
    print_items({in_picture(long_picture, 42), semicolon});
    print_items({in_picture("###", parse_number("12345")), in_picture(ledger_picture, 0)});
  }
  const std::string expected =
      "A     -1,234.50     7\r\n" + std::string(58, ' ') + "42" + "% 12345          0.00\r\n";
  EXPECT_EQ(printer_output(books), expected);
  const std::string screen = platform::screen_text();
  EXPECT_EQ(screen.substr(0, 22), "A     -1,234.50     7\n");
}

// Empty lines in one go: as many statements print_items({}), the first
// ending a started line.
TEST(Print, EmptyLinesAreThatManyEmptyStatements) {
  TemporaryBooks books;
  set_output(Device::printer);
  print_text("A");
  print_empty_lines(3);
  EXPECT_EQ(output_column(), 0);
  print_empty_lines(0);
  print_text("B");
  print_empty_lines(-1);
  EXPECT_EQ(output_column(), 1);
  print_empty_lines(1);
  EXPECT_EQ(printer_output(books), "A\r\n\r\n\r\nB\r\n");
  set_output(Device::console);
  print_text("C");
  print_empty_lines(2);
  print_line("D");
  EXPECT_EQ(platform::screen_text().substr(0, 5), "C\n\nD\n");
}

TEST(Print, SwitchingDeviceEndsTheStartedLineOnTheOldOne) {
  TemporaryBooks books;
  set_output(Device::printer);
  print_text("HALF");
  EXPECT_EQ(output_column(), 4);
  set_output(Device::console);
  EXPECT_EQ(output_column(), 0);
  print_line("ON SCREEN");
  EXPECT_EQ(printer_output(books), "HALF\r\n");
  EXPECT_EQ(platform::screen_text().substr(0, 10), "ON SCREEN\n");
}

TEST(Print, ConsoleWrapsAndScrollsAtTheBottomRow) {
  TemporaryBooks books;
  platform::set_cursor(24, 0);
  print_line("LAST");  // the line end on row 24 scrolls the screen up
  EXPECT_EQ(platform::cell_at(23, 0).character, 'L');
  EXPECT_EQ(platform::cursor_row(), 24);
  platform::set_cursor(3, 78);
  print_text("ABC\a");  // the bell takes no cell
  EXPECT_EQ(platform::cell_at(3, 79).character, 'B');
  EXPECT_EQ(platform::cell_at(4, 0).character, 'C');
  EXPECT_EQ(platform::cell_at(4, 1).character, ' ');
}

}  // namespace
