// zq check: reads every file of the books and reports, one line each, what
// cannot be read or would post wrongly (errors) and what a bookkeeper should
// look at (warnings).
#include "zq/zq.h"

#include <cstdio>

namespace zq {

const char* const check_usage =
    "Usage: zq check [OPTION]...\n"
    "Read every file of the books and report what is wrong, one line each with the\n"
    "file name and the record (or line) number.\n"
    "\n"
    "  --books NAME  the books, as in B:ACME (default: those named in ZQ-.DEF)\n"
    "  -h, --help    show this help and stop\n"
    "\n"
    "Exit status: 0 no errors (warnings may have been printed), 1 errors found or\n"
    "the books cannot be read, 2 bad usage.\n";

int check_command(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, {{"books", true}});
  if (parsed.help) {
    std::fputs(check_usage, stdout);
    return status_ok;
  }
  allow_operands(parsed, 0);
  choose_books(parsed);
  throw Failure{"check is not finished yet"};
}

}  // namespace zq
