// Printed pages as a PDF.  A printer file holds lines ended by CR LF and no
// form feeds: the report frame fills every page out to 66 lines, except the
// last page of a report, so the next report (or the next program's
// printout) starts in the middle of a sheet.  `printed_pages` cuts the
// printer output back into its sheets, and `write_pdf` draws each sheet as
// one letter-size PDF page in a monospaced font, as text.
//
// How a page start is found, line by line from the top of the file:
// - after 66 lines of a page the next line starts a new page;
// - a report starts a new page where it begins: its first title line (the
//   one that ends in "PAGE 1") stands five lines below its start, after the
//   three lines of the company heading and a blank line; the account list
//   of the menu starts with its "LIST OF ... ACCOUNTS" line;
// - a form feed, which the programs never print, starts a new page too.
#pragma once

#include <string>
#include <vector>

namespace platform {

inline constexpr int printed_page_lines = 66;

using PrintedPage = std::vector<std::string>;  // the lines, without CR LF

// The sheets of a printer file's bytes.
std::vector<PrintedPage> printed_pages(const std::string& printer_bytes);

// Writes the pages to `pdf_path` (through a temporary file beside it, so an
// older PDF of that name stays whole until the new one is complete).  Lines
// longer than 80 characters are kept whole: the font is made smaller for
// the whole document, so that the columns line up on every page.  Returns
// an empty text, or what went wrong.
std::string write_pdf(const std::vector<PrintedPage>& pages, const std::string& pdf_path);

// ZQ_PRINTER may name a PDF (a name ending in ".pdf", any case): the
// printer then appends to the printer file beside it, the same name ending in
// ".txt", and makes the PDF anew from that whole file when it closes.
bool names_pdf(const std::string& name);
std::string printer_file_of_pdf(const std::string& pdf_name);
// ZQ_PRINTER may name a directory (a name ending in "/"): every program run
// that prints gets a PDF of its own there (and its printer file beside it),
// named by the moment the printing began, so that the names sort by time:
// "DIR/20261222-204512-123456.pdf".  The directory is made when missing.
bool names_printout_directory(const std::string& name);
std::string new_printout_pdf(const std::string& directory);

// Reads a printer file and writes its PDF; an empty text, or what went wrong.
std::string printer_file_to_pdf(const std::string& printer_path, const std::string& pdf_path);

}  // namespace platform
