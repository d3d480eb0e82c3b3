// zq: the command-line program of the books.  The table below names every
// subcommand; main finds the one asked for and runs it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "zq/zq.h"

namespace {

using zq::Command;

// Control runs from main through run_command to one row of this table, and that row's routine
// returns an exit status or throws. run_command turns the exception types it catches into a
// message and a status, and finished can still replace that status once standard output is
// flushed. The help listing and the lookup both walk these rows, so a new row is listed and found
// without further changes.
const Command commands[] = {
    {"export", "write the books as a journal for hledger, ledger, beancount or a spreadsheet",
     zq::export_usage, zq::export_command},
    {"check", "read every file of the books and report what is wrong", zq::check_usage,
     zq::check_command},
    {"close-period", "rename the files of the books after a period's posting run",
     zq::close_period_usage, zq::close_period_command},
    {"pdf", "turn a printer file such as PRINTER.TXT into a PDF", zq::pdf_usage, zq::pdf_command},
};

const char* const program_usage =
    "Usage: zq COMMAND [OPTION]... [ARGUMENT]...\n"
    "Work with the books of the ZQ bookkeeping programs from the command line.\n"
    "zq reads the files of the books; only close-period changes them (it renames\n"
    "the files of a period after its posting run).\n"
    "\n"
    "Commands:\n";

// The caller picks the stream: standard output when help was asked for, standard error after a
// usage error. Names are padded to 14 columns, so a longer one would push its summary out of line.
void print_program_usage(std::FILE* to) {
  std::fputs(program_usage, to);
  for (const Command& c : commands) std::fprintf(to, "  %-14s %s\n", c.name, c.summary);
  std::fputs(
      "\n"
      "Options:\n"
      "  -h, --help     show this help and stop\n"
      "\n"
      "'zq COMMAND --help' shows the options of a command.\n"
      "Exit status: 0 done, 1 the books cannot be read or hold errors, 2 bad usage.\n",
      to);
}

// The name must match in full, so "exp" does not find "export". The pointer refers to the static
// table and needs no freeing; null means no such subcommand.
const Command* find_command(const std::string& name) {
  for (const Command& c : commands) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

// A null usage selects the program's general help, for errors met before a subcommand is known.
int usage_error(const std::string& text, const char* usage) {
  std::fprintf(stderr, "zq: %s\n", text.c_str());
  if (usage)
    std::fputs(usage, stderr);
  else
    print_program_usage(stderr);
  return zq::status_usage;
}

// What was written to standard output must have reached it: a full disk or
// a closed pipe is a failure, not a success.
int finished(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    zq::message("standard output could not be written");
    return zq::status_failed;
  }
  return status;
}

int run_command(int argc, char** argv) {
  if (argc < 2) return usage_error("no command given", nullptr);
  const std::string first = argv[1];
  if (first == "-h" || first == "--help" || first == "help") {
    // "zq help pdf" prints the same text as "zq pdf --help", but from the table, without running
    // the routine.
    if (first == "help" && argc > 2) {
      const Command* c = find_command(argv[2]);
      if (!c) return usage_error(std::string("unknown command '") + argv[2] + "'", nullptr);
      std::fputs(c->usage, stdout);
      return zq::status_ok;
    }
    print_program_usage(stdout);
    return zq::status_ok;
  }
  const Command* command = find_command(first);
  if (!command) {
    if (!first.empty() && first[0] == '-')
      return usage_error("unknown option '" + first + "'", nullptr);
    return usage_error("unknown command '" + first + "'", nullptr);
  }
  // Drops the program name and the subcommand: "zq pdf A.TXT" leaves just "A.TXT". The argc test
  // above keeps this range valid, though it may be empty.
  const std::vector<std::string> arguments(argv + 2, argv + argc);
  try {
    return command->run(arguments);
  } catch (const zq::UsageError& e) {
    return usage_error(e.message, command->usage);
  } catch (const zq::Failure& e) {
    zq::message(e.message);
    return zq::status_failed;
  } catch (const RunTimeError& e) {
    const std::string place = error_place(e);
    // The error's own detail is preferred; the place is a fallback in parentheses, and with
    // neither the message simply closes up.
    const std::string where = !e.detail.empty() ? " " + e.detail
                              : place.empty()   ? ""
                                                : " (" + place + ")";
    zq::message("the books could not be read: " + error_message(e.code) + where +
                "; 'zq check' says more");
    return zq::status_failed;
  }
}

}  // namespace

int main(int argc, char** argv) { return finished(run_command(argc, argv)); }
