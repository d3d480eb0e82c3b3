// Run-time errors and the fatal-error handler: the two-letter error code
// becomes a message on the current output device, all files are closed and
// the program ends.  The program never continues after such an error.
#include "common/fatal.h"

#include <utility>

#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"

namespace {

// The codes with a message of their own, in the order they are compared.
constexpr std::pair<const char*, const char*> messages[] = {
    {"DW", "NO SPACE ON DISK"},
    {"CM", "MAIN PROGRAM NOT ON DISK"},
    {"EF", "FILES ARE NOT THE EXPECTED LENGTH"},
    {"ME", "NO SPACE OR FILE TYPE IS INCORRECT"},
    {"OM", "OUT OF MEMORY"},
    {"RE", "DEFINITION FILE BAD"},
};

}  // namespace

void raise_error(const std::string& code) { throw RunTimeError{code}; }

bool error_has_message(const std::string& code) {
  for (const auto& [c, text] : messages)
    if (code == c) return true;
  return false;
}

std::string error_message(const std::string& code) {
  for (const auto& [c, text] : messages)
    if (code == c) return text;
  return "FATAL ERROR " + code;
}

void fatal_error_handler(const RunTimeError& error) {
  print_line(error_message(error.code));
  if (!error.detail.empty()) print_line(error.detail);
  // While a report goes to the printer the message is printed there; the
  // user at the screen is told too.
  if (current_output() == Device::printer) {
    set_output(Device::console);
    print_line(error_message(error.code));
    if (!error.detail.empty()) print_line(error.detail);
  }
  try {
    file_close_all();
  } catch (const RunTimeError&) {
    // A file that cannot be written now stays as it was on disk.
  }
  stop_program(1);
}
