// Printed pages as a PDF, drawn with cairo in DejaVu Sans Mono.
#include "platform/pdf_printout.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

namespace platform {

namespace {

std::string without_trailing_blanks(const std::string& line) {
  const std::size_t end = line.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

bool blank(const std::string& line) { return without_trailing_blanks(line).empty(); }

// The title line of a report's first page: it ends in "PAGE", blanks and 1.
bool first_title_line(const std::string& line) {
  const std::string text = without_trailing_blanks(line);
  if (text.size() < 6 || text.back() != '1') return false;
  std::size_t at = text.size() - 1;
  if (text[at - 1] != ' ') return false;
  while (at > 0 && text[at - 1] == ' ') --at;
  return at >= 4 && text.compare(at - 4, 4, "PAGE") == 0;
}

bool account_list_heading(const std::string& line) {
  const std::string text = without_trailing_blanks(line);
  for (const char* kind : {"ASSET", "LIABILITY", "EQUITY", "REVENUE", "EXPENSE"}) {
    if (text == std::string("LIST OF ") + kind + " ACCOUNTS") return true;
  }
  return false;
}

// A report begins at line k: its company heading (three lines and a blank
// one) and then its first title line; or the account list's heading.
bool report_starts_at(const std::vector<std::string>& lines, std::size_t k) {
  if (account_list_heading(lines[k])) return true;
  return k + 4 < lines.size() && blank(lines[k + 3]) && first_title_line(lines[k + 4]);
}

// Printer bytes as UTF-8 text for cairo: control characters become blanks,
// bytes above 127 are taken as Latin-1.
std::string drawable(const std::string& line) {
  std::string text;
  text.reserve(line.size());
  for (const char c : line) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) {
      text += ' ';
    } else if (u < 128) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (u >> 6));
      text += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return text;
}

// Letter size in points, with margins that leave 66 lines and 80 columns
// nearly the size of a printer's 6 lines and 10 characters an inch.
constexpr double page_width = 612;
constexpr double page_height = 792;
constexpr double side_margin = 36;
constexpr double top_margin = 24;
constexpr const char* font_family = "DejaVu Sans Mono";

}  // namespace

std::vector<PrintedPage> printed_pages(const std::string& printer_bytes) {
  // The lines: LF ends a line (a CR before it is dropped); a form feed ends
  // the page as well as the line.
  std::vector<std::string> lines;
  std::vector<bool> after_form_feed;
  std::string line;
  bool form_feed = false;
  auto end_line = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    after_form_feed.push_back(form_feed);
    line.clear();
    form_feed = false;
  };
  for (const char c : printer_bytes) {
    if (c == '\n') {
      end_line();
    } else if (c == '\f') {
      if (!line.empty() && line != "\r") end_line();
      line.clear();
      form_feed = true;
    } else {
      line += c;
    }
  }
  if (!line.empty() && line != "\r") end_line();

  std::vector<PrintedPage> pages;
  PrintedPage page;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const bool full = static_cast<int>(page.size()) >= printed_page_lines;
    if (!page.empty() && (full || after_form_feed[k] || report_starts_at(lines, k))) {
      pages.push_back(std::move(page));
      page.clear();
    }
    page.push_back(lines[k]);
  }
  if (!page.empty()) pages.push_back(std::move(page));
  return pages;
}

std::string write_pdf(const std::vector<PrintedPage>& pages, const std::string& pdf_path) {
  std::size_t columns = 80;
  for (const PrintedPage& page : pages) {
    for (const std::string& line : page)
      columns = std::max(columns, without_trailing_blanks(line).size());
  }
  const std::string temporary = pdf_path + ".tmp";
  cairo_surface_t* surface = cairo_pdf_surface_create(temporary.c_str(), page_width, page_height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "ZQ bookkeeping");
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, font_family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 100);
  cairo_text_extents_t digit;
  cairo_text_extents(cr, "0", &digit);
  const double advance = digit.x_advance > 0 ? digit.x_advance / 100 : 0.6;
  const double line_height = (page_height - 2 * top_margin) / printed_page_lines;
  const double font_size = std::min(
      line_height, (page_width - 2 * side_margin) / (static_cast<double>(columns) * advance));
  cairo_set_font_size(cr, font_size);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const PrintedPage& page : pages) {
    for (std::size_t i = 0; i < page.size(); ++i) {
      const std::string text = drawable(without_trailing_blanks(page[i]));
      if (text.empty()) continue;
      cairo_move_to(cr, side_margin, top_margin + line_height * (static_cast<double>(i) + 0.8));
      cairo_show_text(cr, text.c_str());
    }
    cairo_show_page(cr);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::remove(temporary.c_str());
    return "cannot write " + pdf_path + ": " + cairo_status_to_string(status);
  }
  if (std::rename(temporary.c_str(), pdf_path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return "cannot write " + pdf_path;
  }
  return "";
}

std::string printer_file_to_pdf(const std::string& printer_path, const std::string& pdf_path) {
  std::ifstream in(printer_path, std::ios::binary);
  if (!in) return "cannot read " + printer_path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return "cannot read " + printer_path;
  const std::vector<PrintedPage> pages = printed_pages(bytes.str());
  if (pages.empty()) return printer_path + " holds nothing printed";
  return write_pdf(pages, pdf_path);
}

}  // namespace platform
