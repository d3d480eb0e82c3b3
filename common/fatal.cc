// Run-time errors and their messages: the two-letter error code becomes a
// message on the current output device and a line for standard error.  The
// handler that then closes the files and ends the program is program.cc's.
#include "common/fatal.h"

#include <utility>

#include "common/print.h"
#include "platform/platform.h"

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

void raise_file_error(const std::string& code, const std::string& file, int record) {
  throw RunTimeError{code, "", file, record};
}

std::string error_place(const RunTimeError& error) {
  if (error.file.empty()) return "";
  if (error.record <= 0) return error.file;
  return error.file + " RECORD " + std::to_string(error.record);
}

void print_error_message(const RunTimeError& error) {
  const std::string message = error_message(error.code);
  const std::string place = error_place(error);
  const std::string with_place = message + "  " + place;
  // A detail names the place itself, on a line of its own below.
  if (!place.empty() && error.detail.empty() && current_output() == Device::console &&
      output_column() + static_cast<int>(with_place.size()) < platform::screen_columns)
    print_line(with_place);
  else
    print_line(message);
  if (!error.detail.empty()) print_line(error.detail);
  std::string report = "run-time error " + error.code + ": " + message;
  if (!place.empty()) report += " (" + place + ")";
  if (!error.detail.empty()) report += ": " + error.detail;
  platform::leave_message(report);
}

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
