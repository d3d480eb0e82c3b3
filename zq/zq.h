// zq: a plain command-line program beside the five screen programs.  Each
// subcommand ("zq export", "zq check", ...) is one entry of the command
// table in main.cc with a routine that takes the subcommand's arguments and
// returns the exit status: 0 done, 1 the books could not be read or hold an
// error, 2 bad input (an unknown option, a file name that is not allowed).
// zq reads the books with the library's readers and never writes a file of
// the books, except close-period, which renames them between two periods
// (and finishes a close that was stopped); what it produces goes to
// standard output, its messages to standard error.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zq {

inline constexpr int status_ok = 0;
inline constexpr int status_failed = 1;
inline constexpr int status_usage = 2;

// One subcommand: its name, a one-line summary for "zq --help", its usage
// text (shown by "zq NAME --help" and after a usage error) and its routine.
struct Command {
  const char* name;
  const char* summary;
  const char* usage;
  int (*run)(const std::vector<std::string>& arguments);
};

// Bad input on the command line: the message is printed on standard error
// with the usage text of the subcommand (exit status 2).
struct UsageError {
  std::string message;
};

// The books cannot be used as asked (a file is missing, cannot be read):
// the message is printed on standard error (exit status 1).
struct Failure {
  std::string message;
};

// An option a subcommand takes: "--books NAME" takes a value, "--dry-run"
// does not.
struct KnownOption {
  std::string name;  // without the leading "--"
  bool takes_value;
};

struct ParsedArguments {
  std::map<std::string, std::string> options;  // given options; "" for those without value
  std::vector<std::string> operands;           // the other arguments, in order
  bool help = false;                           // -h or --help was given

  bool has(const std::string& name) const { return options.count(name) > 0; }
  std::string value(const std::string& name, const std::string& otherwise = "") const;
};

// Takes the subcommand's arguments apart: "--name VALUE", "--name=VALUE",
// "-h"/"--help", "--" ending the options, and operands.  An unknown option,
// an option given twice, a missing value or a value given to an option
// without one is a UsageError.
ParsedArguments parse_arguments(const std::vector<std::string>& arguments,
                                const std::vector<KnownOption>& known_options);
// Refuses operands beyond `most` (a UsageError naming the first extra one).
void allow_operands(const ParsedArguments& parsed, std::size_t most);

// ---- The books ----
// Sets accounting_drive and accounting_file: from "--books NAME" when given
// (NAME is "ACME" or "B:ACME"), else from the run-parameter file "ZQ-.DEF"
// of the current directory, as the programs take them.  No books named (no
// "ZQ-.DEF", or one emptied by F10), or a name that is not an accounting
// file name, is a UsageError.
void choose_books(const ParsedArguments& parsed);
// A file name given on the command line ("TR0131.85", "B:MR0131.85"):
// refused with a UsageError when it holds "/", "\" or "..", names a drive
// that is not a letter, or is otherwise no file name of the books.
void check_file_name(const std::string& name, const std::string& what);
// The books as the user names them: "B:ACME".
std::string books_name();

// Messages on standard error, "zq: " in front.
void message(const std::string& text);

// ---- The subcommands ----
int export_command(const std::vector<std::string>& arguments);
int check_command(const std::vector<std::string>& arguments);
int pdf_command(const std::vector<std::string>& arguments);
int close_period_command(const std::vector<std::string>& arguments);
// A close of a period stopped between its renames is finished (with the
// books' lock) before zq does anything else with the books.
void finish_stopped_close();

extern const char* const export_usage;
extern const char* const check_usage;
extern const char* const pdf_usage;
extern const char* const close_period_usage;

}  // namespace zq
