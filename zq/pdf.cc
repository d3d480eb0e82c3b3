// zq pdf: turns a printer file (what the programs printed, such as
// PRINTER.TXT) into a PDF with one page for every printed page.
#include <cstdio>
#include <cstdlib>

#include "platform/pdf_printout.h"
#include "platform/platform.h"
#include "zq/zq.h"

namespace zq {

// Settles an input name and an output name, checks both, and only then hands them to the
// platform's converter. The input is the operand, else what ZQ_PRINTER leads to, else PRINTER.TXT;
// the output is the --output value or a name derived from the input. Trouble leaves as a
// UsageError or a Failure, which the program's main routine turns into exit status 2 or 1.
const char* const pdf_usage =
    "Usage: zq pdf [OPTION]... [PRINTER FILE]\n"
    "Turn a printer file into a PDF: one letter-size page for every printed page\n"
    "(66 lines), in a monospaced font, as text.  The printer file is what the\n"
    "programs printed: by default the file ZQ_PRINTER names (for a ZQ_PRINTER\n"
    "ending in .pdf, the .txt file beside it), else PRINTER.TXT.  (A ZQ_PRINTER\n"
    "ending in / names a directory that gets a PDF of every program run that prints.)\n"
    "\n"
    "  --output FILE  the PDF to write (default: the printer file's name with\n"
    "                 .pdf in place of its extension, as in PRINTER.pdf)\n"
    "  -h, --help     show this help and stop\n"
    "\n"
    "Exit status: 0 done, 1 the printer file cannot be read or the PDF written,\n"
    "2 bad usage.\n";

namespace {

std::string default_printer_file() {
  const char* target = std::getenv("ZQ_PRINTER");
  // An unset variable and an empty one count alike; the pointer is tested first because a
  // std::string cannot be built from null.
  const std::string where = target && *target ? target : "";
  if (where.empty() || where[0] == '|') return "PRINTER.TXT";
  if (platform::names_printout_directory(where)) {
    throw Failure{
        "ZQ_PRINTER names the directory " + where +
        ", where every program run makes its own PDF already; name the printer file to turn "
        "into a PDF (zq pdf FILE)"};
  }
  if (platform::names_pdf(where)) return platform::printer_file_of_pdf(where);
  return where;
}

std::string pdf_name_for(const std::string& printer_file) {
  const std::size_t slash = printer_file.rfind('/');
  const std::size_t dot = printer_file.rfind('.');
  // A dot counts only in the last path component, and after a slash not as its first character.
  // "out/PRINTER.TXT" gives "out/PRINTER.pdf", while "out.d/PRINTER" keeps its dot and gives
  // "out.d/PRINTER.pdf".
  const bool has_extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (has_extension ? printer_file.substr(0, dot) : printer_file) + ".pdf";
}

}  // namespace

int pdf_command(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, {{"output", true}});
  // Help is answered before the operands are counted, so surplus operands do not hide it.
  if (parsed.help) {
    std::fputs(pdf_usage, stdout);
    return status_ok;
  }
  allow_operands(parsed, 1);
  const std::string printer_file =
      parsed.operands.empty() ? default_printer_file() : parsed.operands[0];
  // Asking whether the option was given, not whether its value is empty, lets "--output=" reach
  // the refusal below instead of quietly taking the derived name.
  const std::string output =
      parsed.has("output") ? parsed.value("output") : pdf_name_for(printer_file);
  if (output.empty()) throw UsageError{"option '--output' needs a file name"};
  // Without --output this catches an operand already ending in .pdf: "A.pdf" derives "A.pdf"
  // again.
  if (output == printer_file)
    throw UsageError{"the PDF would replace the printer file " + printer_file};
  if (!platform::file_status(printer_file)) {
    throw Failure{"there is no printer file " + printer_file +
                  ": print a report first, or name the printer file (zq pdf FILE)"};
  }
  // The converter reports failure as text; an empty string means the PDF was written.
  const std::string problem = platform::printer_file_to_pdf(printer_file, output);
  if (!problem.empty()) throw Failure{problem};
  std::printf("%s written from %s\n", output.c_str(), printer_file.c_str());
  return status_ok;
}

}  // namespace zq
