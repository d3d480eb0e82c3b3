// zq export: the books as a journal that hledger, ledger-cli and beancount
// read, or as a table of postings for a spreadsheet.
#include "zq/zq.h"

#include <cstdio>

namespace zq {

const char* const export_usage =
    "Usage: zq export [OPTION]... [TRANSACTION FILE]...\n"
    "Write the books to standard output as a journal: the accounts of the chart, the\n"
    "opening balances of the master file and every entry of the transaction files.\n"
    "\n"
    "  --format FORMAT  ledger (the default; read by hledger and ledger),\n"
    "                   beancount, or csv (one row per posting)\n"
    "  --master FILE    the master file to start from (default: the books' master\n"
    "                   file; for a whole year, the master file the year began with)\n"
    "  --books NAME     the books, as in B:ACME (default: those named in ZQ-.DEF)\n"
    "  -h, --help       show this help and stop\n"
    "\n"
    "Without TRANSACTION FILE the books' own transaction file is exported; for a\n"
    "whole year name the posted files of the year (TR0131.85 TR0228.85 ...).\n"
    "File names are names of the books' drive, as in B:TR0131.85.\n";

int export_command(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed =
      parse_arguments(arguments, {{"format", true}, {"master", true}, {"books", true}});
  if (parsed.help) {
    std::fputs(export_usage, stdout);
    return status_ok;
  }
  const std::string format = parsed.value("format", "ledger");
  if (format != "ledger" && format != "beancount" && format != "csv") {
    throw UsageError{"unknown format '" + format + "': use ledger, beancount or csv"};
  }
  if (parsed.has("master")) check_file_name(parsed.value("master"), "master file");
  for (const std::string& name : parsed.operands) check_file_name(name, "transaction file");
  choose_books(parsed);
  throw Failure{"export is not finished yet"};
}

}  // namespace zq
