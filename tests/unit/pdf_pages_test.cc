// Printed pages found again in a printer file, and the PDF written from them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/pdf_printout.h"
#include "test_support.h"

namespace {

using platform::printed_pages;
using platform::PrintedPage;

// The first lines of a report's first page: company heading, a blank line,
// then the title line with page 1.
std::vector<std::string> report_start(const std::string& title) {
  // The title with page 1 marks a report's start only with the blank line above it; the page then
  // begins four lines higher, at the company name.
  return {"                                ACME SUPPLY CO",
          "                                12 MAIN STREET",
          "                            SPRINGFIELD, IL  62701", "",
          "           " + title + "                    PAGE  1 "};
}

// Gives no lines when n is 0 or less, which happens below for a report cut to one line.
std::vector<std::string> body(const std::string& tag, int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i)
    lines.push_back(tag + " LINE " + std::to_string(i) + "      125.00 DB");
  return lines;
}

// Puts CR LF after each line and no form feed, so printed_pages has only line counts and headings
// to find the pages by.
std::string printed(const std::vector<std::vector<std::string>>& parts) {
  std::string bytes;
  for (const auto& part : parts) {
    for (const auto& line : part) bytes += line + "\r\n";
  }
  return bytes;
}

std::vector<std::size_t> sizes(const std::vector<PrintedPage>& pages) {
  std::vector<std::size_t> n;
  for (const auto& p : pages) n.push_back(p.size());
  return n;
}

// A later page's title line (PAGE 2) is not the start of a report.
std::vector<std::string> later_title() {
  return {"           LIST OF ASSETS AS OF 01/31/85 PAGE  2 ", ""};
}

TEST(PrintedPages, PagesOfSixtySixLinesAndAShortLastOne) {
  // One report filled out over two pages and ending on the third.
  const auto pages = printed_pages(printed({report_start("X"), body("A", 61), later_title(),
                                            body("B", 64), later_title(), body("C", 8)}));
  // The pages add up as 5 + 61 = 66, 2 + 64 = 66 and 2 + 8 = 10 lines.
  EXPECT_EQ(sizes(pages), (std::vector<std::size_t>{66, 66, 10}));
  EXPECT_EQ(pages[0][0], "                                ACME SUPPLY CO");  // CR LF taken off
  EXPECT_EQ(pages[1][0], later_title()[0]);
  EXPECT_EQ(pages[2][9], "C LINE 8      125.00 DB");
}

TEST(PrintedPages, AReportAfterAShortPageStartsANewPage) {
  struct Case {
    const char* what;
    int lines_before;  // lines of the report before, on its last page
    std::vector<std::size_t> expected;
  };
  const Case cases[] = {
      {"after 30 lines", 30, {30, 5 + 20}},
      {"its heading would cross the page end", 63, {63, 25}},
      {"after one line", 1, {1, 25}},
      {"right after a full page", 66, {66, 25}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> first = report_start("LIST OF TRANSACTIONS FOR 01/31/85");
    const auto rest = body("A", c.lines_before - 5);
    first.insert(first.end(), rest.begin(), rest.end());
    // Cuts into the heading when fewer than five lines are wanted: for 1, body(-4) adds nothing
    // and only the company name is left.
    first.resize(c.lines_before);
    const auto pages =
        printed_pages(printed({first, report_start("BALANCE SHEET 01/31/85"), body("B", 20)}));
    EXPECT_EQ(sizes(pages), c.expected) << c.what;
    ASSERT_EQ(pages.size(), 2u) << c.what;
    EXPECT_EQ(pages[1][4], report_start("BALANCE SHEET 01/31/85")[4]) << c.what;
  }
}

TEST(PrintedPages, TheAccountListStartsAPageAndRunsOverThePageEnd) {
  std::vector<std::string> list = {"LIST OF LIABILITY ACCOUNTS", " "};
  const auto entries = body("2", 70);
  list.insert(list.end(), entries.begin(), entries.end());
  const auto pages = printed_pages(printed(
      {report_start("X"), body("A", 10), list, {"LIST OF ASSET ACCOUNTS", " ", "100  CASH"}}));
  // The first page has 5 + 10 = 15 lines. The liability list has 2 + 70 = 72, split into 66 and 6,
  // and the asset list starts a new page although its 3 lines would still fit.
  EXPECT_EQ(sizes(pages), (std::vector<std::size_t>{15, 66, 6, 3}));
  EXPECT_EQ(pages[1][0], "LIST OF LIABILITY ACCOUNTS");
  EXPECT_EQ(pages[3][2], "100  CASH");
}

TEST(PrintedPages, LinesThatOnlyLookLikeATitleStartNoPage) {
  // "PAGE 10" and "PAGE 1" without the blank line above it are body lines.
  const auto pages = printed_pages(printed({report_start("X"),
                                            {"A", "B", "C", "", "MEMO PAGE 10"},
                                            {"A", "B", "C", "D", "MEMO PAGE 1"},
                                            {"LIST OF ASSET ACCOUNTS TOO"}}));
  // All 5 + 5 + 5 + 1 lines stay on one page. The last one shows that further words after an
  // account list's heading make it a body line.
  EXPECT_EQ(sizes(pages), (std::vector<std::size_t>{16}));
}

TEST(PrintedPages, AFormFeedAndALastLineWithoutLineEnd) {
  const auto pages = printed_pages("ONE\r\nTWO\r\n\fTHREE\r\nFOUR");
  // The form feed ends the first page early and is not part of "THREE"; "FOUR" counts although no
  // line end follows it.
  ASSERT_EQ(sizes(pages), (std::vector<std::size_t>{2, 2}));
  EXPECT_EQ(pages[1], (PrintedPage{"THREE", "FOUR"}));
  EXPECT_TRUE(printed_pages("").empty());
}

TEST(PdfPrintout, TheTextFileBesideAPdf) {
  EXPECT_TRUE(platform::names_pdf("reports.pdf"));
  EXPECT_TRUE(platform::names_pdf("/home/anna/Reports.PDF"));
  EXPECT_FALSE(platform::names_pdf("PRINTER.TXT"));
  // An extension alone is not a PDF name, with or without a directory before it.
  EXPECT_FALSE(platform::names_pdf(".pdf"));
  EXPECT_FALSE(platform::names_pdf("out/.pdf"));
  EXPECT_EQ(platform::printer_file_of_pdf("/home/anna/Reports.PDF"), "/home/anna/Reports.txt");
}

TEST(PdfPrintout, AFailedWriteLeavesTheOldPdf) {
  test_support::TemporaryBooks books;
  test_support::write_file(books.dir / "OLD.pdf", "old");
  // write_pdf reports failure through its returned text, empty on success. The directory does not
  // exist, so this write cannot succeed.
  const std::string problem =
      platform::write_pdf({{"A LINE"}}, (books.dir / "missing-directory" / "OLD.pdf").string());
  EXPECT_NE(problem, "");
  EXPECT_EQ(test_support::read_file(books.dir / "OLD.pdf"), "old");
  // Writing to the existing name replaces the old content, as the PDF signature at its start
  // shows.
  EXPECT_EQ(platform::write_pdf({{"A LINE"}}, (books.dir / "OLD.pdf").string()), "");
  EXPECT_EQ(test_support::read_file(books.dir / "OLD.pdf").substr(0, 5), "%PDF-");
}

}  // namespace
