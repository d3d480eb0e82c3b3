// The printer: what the programs print to the list device goes, byte for
// byte, to the file named by ZQ_PRINTER (appended), to the standard input of
// a command when the value begins with "|", or to PRINTER.TXT in the current
// directory.  When ZQ_PRINTER names a PDF (or a directory that receives one
// PDF per program run), the text goes to the printer file beside it and the
// PDF is made from that file when the printer closes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/pdf_printout.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {

namespace {

std::FILE* printer = nullptr;
bool printer_is_command = false;
// The printer failed (a command that ended or could not be run, a file that
// cannot be written): the rest of the report is not sent, the user is told
// once on the screen, and the program ends as after an error.
bool printer_failed = false;
bool failure_shown = false;

// The message on row 0 of the screen, the cursor left where it was.
void show_failure() {
  if (failure_shown) return;
  failure_shown = true;
  const int row = cursor_row(), column = cursor_column();
  set_cursor(0, 0);
  write_cells(' ', 7, screen_columns);
  const std::string message = "PRINTER ERROR - THE REPORT DID NOT REACH THE PRINTER";
  for (std::size_t k = 0; k < message.size(); ++k) {
    set_cursor(0, static_cast<int>(k));
    write_cells(message[k], 7, 1);
  }
  set_cursor(row, column);
}

void fail() {
  printer_failed = true;
  show_failure();
}
std::string printer_pdf;  // the PDF to make at close, when ZQ_PRINTER names one
std::string printer_text;

void open_printer() {
  const char* target = std::getenv("ZQ_PRINTER");
  std::string where = target && *target ? target : "PRINTER.TXT";
  if (where[0] == '|') {
    printer = popen(where.c_str() + 1, "w");
    printer_is_command = true;
  } else {
    printer_pdf = names_printout_directory(where) ? new_printout_pdf(where) : names_pdf(where) ? where : "";
    if (!printer_pdf.empty()) where = printer_text = printer_file_of_pdf(printer_pdf);
    printer = std::fopen(where.c_str(), "ab");
    printer_is_command = false;
  }
  // A report is many short writes: gather them into large blocks (the
  // buffer must be given, or the C library keeps to its own small one).
  static char buffer[1 << 16];
  if (printer) std::setvbuf(printer, buffer, _IOFBF, sizeof buffer);
}

}  // namespace

void printer_write(const std::string& bytes) {
  if (printer_failed) return;
  if (!printer) open_printer();
  if (!printer) {
    fail();
    return;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), printer) != bytes.size()) fail();
}

void printer_flush() {
  if (printer && !printer_failed && std::fflush(printer) != 0) fail();
}

void printer_close() {
  if (!printer) return;
  if (printer_is_command) {
    // A command that could not take everything, or ended with a failure
    // (127: it could not be run at all).
    if (!printer_failed && std::fflush(printer) != 0) fail();
    if (pclose(printer) != 0) fail();
  } else if (std::fclose(printer) != 0) {
    fail();
  }
  printer = nullptr;
  if (!printer_pdf.empty()) {
    const std::string problem = printer_file_to_pdf(printer_text, printer_pdf);
    // A PDF that cannot be made is a printer that failed; the printed text
    // stays in the file beside it.
    if (!problem.empty()) {
      std::fprintf(stderr, "printer: %s\n", problem.c_str());
      fail();
    }
    printer_pdf.clear();
  }
}

bool printer_has_failed() { return printer_failed; }

void printer_start() {
  printer_close();
  printer_failed = false;
  failure_shown = false;
}

}  // namespace platform
