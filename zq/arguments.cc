// Taking the command line of a subcommand apart, and choosing the books.
#include <cstdio>

#include "common/fatal.h"
#include "common/library_state.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "platform/platform.h"
#include "zq/zq.h"

namespace zq {

// Splits a subcommand's arguments into options, operands and a help flag, then settles which books
// the command works on. parse_arguments fills a ParsedArguments from a table of known options;
// allow_operands and choose_books judge the result afterwards. choose_books takes the name from
// --books or else from the run-parameter file, puts it through the same checks, and leaves it in
// the library's shared accounting_drive and accounting_file, where books_name finds it. Bad usage
// is thrown as a UsageError.
std::string ParsedArguments::value(const std::string& name, const std::string& otherwise) const {
  const auto found = options.find(name);
  return found == options.end() ? otherwise : found->second;
}

ParsedArguments parse_arguments(const std::vector<std::string>& arguments,
                                const std::vector<KnownOption>& known_options) {
  ParsedArguments parsed;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" and an empty argument count as operands, and the emptiness test has to come
    // before argument[0]. After "--", even "--books" is an operand.
    if (options_ended || argument == "-" || argument.empty() || argument[0] != '-') {
      parsed.operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    if (argument == "-h" || argument == "--help") {
      parsed.help = true;
      continue;
    }
    if (argument.compare(0, 2, "--") != 0) throw UsageError{"unknown option '" + argument + "'"};
    std::string name = argument.substr(2);
    std::string value;
    bool value_given = false;
    // Splits at the first "=": "--books=B:ACME" gives the name "books" and the value "B:ACME".
    // value_given is separate from the value so that "--books=" counts as given but empty and does
    // not swallow the next argument.
    if (const std::size_t equals = name.find('='); equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
      value_given = true;
    }
    const KnownOption* option = nullptr;
    for (const KnownOption& known : known_options) {
      if (known.name == name) option = &known;
    }
    if (!option) throw UsageError{"unknown option '--" + name + "'"};
    if (parsed.has(name)) throw UsageError{"option '--" + name + "' given twice"};
    if (option->takes_value && !value_given) {
      if (i + 1 >= arguments.size()) throw UsageError{"option '--" + name + "' needs a value"};
      // Takes the next argument as it stands, even with a leading "-"; the increment keeps the
      // loop from reading it a second time.
      value = arguments[++i];
    } else if (!option->takes_value && value_given) {
      throw UsageError{"option '--" + name + "' takes no value"};
    }
    parsed.options[name] = value;
  }
  return parsed;
}

void allow_operands(const ParsedArguments& parsed, std::size_t most) {
  if (parsed.operands.size() > most) {
    // operands[most] is the first operand too many; the size test above ensures it exists.
    throw UsageError{"unexpected argument '" + parsed.operands[most] + "'"};
  }
}

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The drive part ("B:" or "") and the name part of a DOS name.
void split_drive(const std::string& name, std::string& drive, std::string& rest) {
  // "B:ACME" gives "B:" and "ACME"; "AB:C" has its colon at index 2 and comes back whole, without
  // a drive.
  if (name.size() >= 2 && name[1] == ':') {
    drive = name.substr(0, 2);
    rest = name.substr(2);
  } else {
    drive.clear();
    rest = name;
  }
}

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

void check_file_name(const std::string& name, const std::string& what) {
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos) {
    throw UsageError{what + " '" + name +
                     "' is not a file name of the books: give the name without a directory "
                     "(\"/\" and \"..\" are not allowed); for another directory use a drive "
                     "letter, as in B:NAME with ZQ_DRIVE_B set to the directory"};
  }
  std::string drive, rest;
  split_drive(name, drive, rest);
  if (!drive.empty() && !is_letter(drive[0])) {
    throw UsageError{what + " '" + name + "': the drive must be a letter, as in B:NAME"};
  }
  if (!platform::file_path(name)) throw UsageError{what + " '" + name + "' is not a file name"};
}

void choose_books(const ParsedArguments& parsed) {
  std::string name;
  if (parsed.has("books")) {
    name = parsed.value("books");
    if (name.empty())
      throw UsageError{"no books named: give --books NAME, for example --books B:ACME"};
  } else {
    if (file_size(run_parameter_file) == 0) {
      throw UsageError{
          "no books named: there is no " + run_parameter_file +
          " in this directory; give --books NAME (for example --books B:ACME) or run zq "
          "where the programs keep their " +
          run_parameter_file};
    }
    try {
      read_run_parameters(1, true);
    } catch (const EndOfData&) {
      // A file that ends too early is treated like one that names no books, so the test below
      // gives the message.
      accounting_file.clear();
    } catch (const RunTimeError&) {
      file_close_all();
      throw Failure{
          "the run-parameter file " + run_parameter_file +
          " cannot be read: give the books with --books NAME (zq check --books NAME says what is "
          "wrong with it), or leave the menu with F10 and start it again"};
    }
    if (accounting_file.empty()) {
      throw UsageError{"no books named: " + run_parameter_file +
                       " names no accounting file (the menu was left with F10); give --books NAME"};
    }
    // Joined again so that a name from the run-parameter file passes the same checks as one typed
    // after --books.
    name = accounting_drive + accounting_file;
  }
  check_file_name(name, "books");
  std::string drive, rest;
  split_drive(name, drive, rest);
  // No extension may be given because accounting_name appends its own, such as ".ACT".
  if (rest.empty() || rest.size() > 8 || rest.find('.') != std::string::npos) {
    throw UsageError{
        "books '" + name +
        "': an accounting file name has 1 to 8 characters and no extension, as in B:ACME"};
  }
  // Set after the checks, so a refused --books name leaves the shared names as they were.
  // finish_stopped_close comes last, when they hold the checked name.
  accounting_drive = upper(drive);
  accounting_file = upper(rest);
  finish_stopped_close();
}

std::string books_name() { return accounting_drive + accounting_file; }

void message(const std::string& text) { std::fprintf(stderr, "zq: %s\n", text.c_str()); }

}  // namespace zq
