// The printer: what the programs print to the list device goes, byte for
// byte, to the file named by ZQ_PRINTER (appended), to the standard input of
// a command when the value begins with "|", or to PRINTER.TXT in the current
// directory.  When ZQ_PRINTER names a PDF, the text goes to the printer file
// beside it and the PDF is made from that file when the printer closes.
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
std::string printer_pdf;  // the PDF to make at close, when ZQ_PRINTER names one
std::string printer_text;

void open_printer() {
  const char* target = std::getenv("ZQ_PRINTER");
  std::string where = target && *target ? target : "PRINTER.TXT";
  if (where[0] == '|') {
    printer = popen(where.c_str() + 1, "w");
    printer_is_command = true;
  } else {
    printer_pdf = names_pdf(where) ? where : "";
    if (!printer_pdf.empty()) where = printer_text = printer_file_of_pdf(where);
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
  if (!printer) open_printer();
  if (!printer) return;  // printer problems are not detected
  std::fwrite(bytes.data(), 1, bytes.size(), printer);
}

void printer_flush() {
  if (printer) std::fflush(printer);
}

void printer_close() {
  if (!printer) return;
  if (printer_is_command) pclose(printer);
  else std::fclose(printer);
  printer = nullptr;
  if (!printer_pdf.empty()) {
    const std::string problem = printer_file_to_pdf(printer_text, printer_pdf);
    if (!problem.empty()) std::fprintf(stderr, "printer: %s\n", problem.c_str());
    printer_pdf.clear();
  }
}

}  // namespace platform
