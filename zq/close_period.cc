// zq close-period: the renames between two periods, done for the bookkeeper
// after the posting run, checked first and safe against a stop at any
// moment (common/period_close.h).
#include <cstdio>
#include <string>
#include <vector>

#include "common/books_lock.h"
#include "common/chart.h"
#include "common/library_state.h"
#include "common/period_close.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "platform/platform.h"
#include "zq/books.h"
#include "zq/zq.h"

namespace zq {

// Turns the date and options of the command into a list of renames and has it carried out under
// the lock of the books. Everything that can refuse the close runs first: the file times, the two
// master files read one after the other into the shared class tables, the names to be taken, and
// the books check. Then begin_close records the steps and finish_close does them, so a close cut
// short can be taken up again from its record. The two finish_stopped_close functions do that, one
// for a caller that holds no lock, the other also for the command itself.
const char* const close_period_usage =
    "Usage: zq close-period MMDD [OPTION]...\n"
    "Close the period ending on month MM, day DD of the entry year, after its posting\n"
    "run (menu choice 5): the posted transaction file NAME.TRF becomes TRmmdd.yy, the\n"
    "old master file is kept as MRmmdd.yy and the new master file NAME.NMF becomes\n"
    "the master file NAME.MRF.  The next entries then go into a new transaction file,\n"
    "and the general ledger (menu choice 7) finds the kept files under these names.\n"
    "Nothing is changed when the new master file is missing, older than the\n"
    "transaction file or not of the chart, when a name is taken, when a program of\n"
    "the system runs on the books, or when 'zq check' finds an error.\n"
    "\n"
    "  --books NAME  the books, as in B:ACME (default: those named in ZQ-.DEF)\n"
    "  --year YY     the year of the period's end (default: the entry year, that of\n"
    "                today's date or of ZQ_TODAY)\n"
    "  --year-end    after the year-end close (menu choice 6): keep the master file\n"
    "                as YEmmdd.yy and let the new master file take its place; the\n"
    "                transaction file (the new year's entries, if any) stays\n"
    "  --dry-run     say what would be done, change nothing\n"
    "  -h, --help    show this help and stop\n"
    "\n"
    "Exit status: 0 done (or, with --dry-run, it could be done), 1 refused or the\n"
    "books cannot be read, 2 bad usage.\n";

namespace {

// Set once a recorded close has been completed, and read by close_period_command, which then stops
// instead of starting a second close in the same run.
bool stopped_close_finished = false;  // by this start of zq

// Reads text[at] and text[at + 1] without a length check, so callers test the size first and rely
// on the short circuit of ||.
bool two_digits(const std::string& text, std::size_t at) {
  return text[at] >= '0' && text[at] <= '9' && text[at + 1] >= '0' && text[at + 1] <= '9';
}

// The month must be 1 to 12, as it indexes the table. The year is the two-digit one and the plain
// rule of four is applied to it: 84 gives February 29 days, 85 gives 28, and 00 counts as a leap
// year.
int days_in_month(int month, int year) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && year % 4 == 0 ? 29 : days[month - 1];
}

struct FileTimes {
  bool present = false;
  platform::FileStatus modified;
};

// An empty file counts as not present, just like a name without a path or a file without a status;
// modified means something only when present is true.
FileTimes times_of(const std::string& dos_name) {
  FileTimes t;
  const auto path = platform::file_path(dos_name);
  const auto status = path ? platform::file_status(*path) : std::nullopt;
  if (status && status->bytes > 0) {
    t.present = true;
    t.modified = *status;
  }
  return t;
}

// True when every revenue and expense amount of the class tables (as the
// last read_master left them) is zero, as in a master file of the year-end
// close.
bool revenue_and_expenses_zero() {
  // Classes 4 and 5 hold an amount per month, and both accounts and months count from 1. The
  // answer is about whichever master file was read last, so call this before the next read_master.
  for (int account_class = 4; account_class <= 5; ++account_class) {
    const std::vector<MonthAmounts>& amounts = class_amounts(account_class);
    for (int i = 1; i <= class_count(account_class); ++i) {
      for (int month = 1; month <= 12; ++month) {
        if (!amounts[i][month].is_zero()) return false;
      }
    }
  }
  return true;
}

// Strictly older: with equal seconds the nanoseconds decide, and two equal times give false, so a
// tie does not refuse the close.
bool older(const platform::FileStatus& a, const platform::FileStatus& b) {
  return a.modified_seconds < b.modified_seconds ||
         (a.modified_seconds == b.modified_seconds &&
          a.modified_nanoseconds < b.modified_nanoseconds);
}

bool name_taken(const std::string& dos_name) {
  const auto path = platform::file_path(dos_name);
  return path && platform::name_taken(*path);
}

// Takes off a drive prefix, so B:ACME.TRF becomes ACME.TRF; a name without a colon in second place
// is returned unchanged. The close steps hold names in this form.
std::string name_part(const std::string& dos_name) {
  return dos_name.size() >= 2 && dos_name[1] == ':' ? dos_name.substr(2) : dos_name;
}

// The lock of the books, given back when the command ends.
struct BooksLock {
  // Negative while no lock is held. The destructor passes it on whatever its value, and a copy of
  // this struct would give the same lock back twice, so it is handed around by reference.
  int fd = -1;
  ~BooksLock() { give_back_books_lock(fd); }
};

// Throws unless the lock was obtained; on return lock.fd is held and leftovers of a stopped
// program have been tidied. The text in what_for ends the sentence of the refusal.
void take_lock(BooksLock& lock, const std::string& what_for) {
  lock.fd = take_books_lock(books_name());
  if (lock.fd == -1) {
    throw Failure{"a program of the system is running on the books " + books_name() +
                  " (ZQ-MENU, a report or the set-up): end it first (F10 on the main menu), then " +
                  what_for};
  }
  if (lock.fd == -2) {
    throw Failure{"cannot make the lock file " + books_lock_name(books_name()) +
                  ": is the books' directory there and may it be written?"};
  }
  // What a program of the system stopped while writing left (the new
  // master file and the current-balances file half replaced, say) is
  // finished first, as the programs do when they take the lock.
  tidy_books(books_name());
}

// A close that was stopped between its steps: finished now, with the lock.
void finish_stopped_close(BooksLock& lock) {
  // Looked at before locking, so a start with no close pending neither takes the lock nor fails
  // because another program holds it.
  if (!close_under_way(books_name())) return;
  // close_period_command comes here with the lock already held; taking it again would overwrite
  // the descriptor that has to be given back.
  if (lock.fd < 0)
    take_lock(lock, "run zq again to finish the close of the period that was stopped");
  std::vector<std::string> done;
  const std::string problem = finish_close(books_name(), done);
  if (!problem.empty()) {
    throw Failure{"the close of a period that was stopped cannot be finished: " + problem};
  }
  stopped_close_finished = true;
  message("finished the close of a period that had been stopped between its renames:");
  for (const std::string& line : done) message("  " + line);
  // Success with an empty list means the stop came after the last rename but before the record was
  // removed.
  if (done.empty()) message("  (every rename had been done; its record is removed)");
}

}  // namespace

void finish_stopped_close() {
  BooksLock lock;
  finish_stopped_close(lock);
}

int close_period_command(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(
      arguments, {{"books", true}, {"year", true}, {"year-end", false}, {"dry-run", false}});
  if (parsed.help) {
    std::fputs(close_period_usage, stdout);
    return status_ok;
  }
  if (parsed.operands.empty())
    throw UsageError{"no date given: give the period's last day as MMDD, as in 0131"};
  allow_operands(parsed, 1);
  const std::string mmdd = parsed.operands[0];
  // The first two characters of today's date are its year, which serves when --year is not given.
  std::string yy = parsed.value("year", platform::today().substr(0, 2));
  if (yy.size() != 2 || !two_digits(yy, 0))
    throw UsageError{"--year '" + yy + "': give two digits, as in 85"};
  if (mmdd.size() != 4 || !two_digits(mmdd, 0) || !two_digits(mmdd, 2)) {
    throw UsageError{"'" + mmdd + "' is not a date MMDD: give the period's last day, as in 0131"};
  }
  const int month = std::stoi(mmdd.substr(0, 2));
  const int day = std::stoi(mmdd.substr(2, 2));
  // The order of the tests matters: days_in_month is reached only with a month of 1 to 12. For
  // example 0229 passes with year 84 and is refused with 85.
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(month, std::stoi(yy))) {
    throw UsageError{"'" + mmdd + "' is not a day of the year " + yy + " (MMDD, as in 0131)"};
  }
  const bool dry_run = parsed.has("dry-run");
  const bool year_end = parsed.has("year-end");
  choose_books(parsed);

  // Declared at function level so that the lock is held through the checks and the renames, and
  // given back on every return or throw. A dry run takes it as well.
  BooksLock lock;
  take_lock(lock, "close the period");
  // Comes before the file checks, because a half-done close leaves files under a mixture of old
  // and new names that the checks would misjudge.
  finish_stopped_close(lock);
  // Ends here with success: the command may simply be the stopped one typed again, and its new
  // master file would by now have become the master file.
  if (stopped_close_finished) {
    message("the books are as after that close; run zq close-period again for another period");
    return status_ok;
  }

  const std::string transactions = accounting_name(".TRF");
  const std::string master = accounting_name(".MRF");
  const std::string new_master = accounting_name(".NMF");
  // With 0131 and year 85 the names are TR0131.85 and MR0131.85, or YE0131.85 for a year-end
  // close, each behind the books' drive.
  const std::string kept_transactions = accounting_drive + "TR" + mmdd + "." + yy;
  const std::string kept_master = accounting_drive + (year_end ? "YE" : "MR") + mmdd + "." + yy;

  // What must be so before anything is changed.
  read_chart();
  const FileTimes nmf = times_of(new_master);
  if (!nmf.present) {
    throw Failure{"there is no new master file " + new_master +
                  ": post the period first (menu choice 5), then close it"};
  }
  // After the year-end close the transaction file holds no entries of the
  // closed year (the close reads the master file only): it stays.
  FileTimes trf = times_of(transactions);
  // Clearing this one flag takes the transaction file out of all that follows: the age test, the
  // test for a taken name, the rename step and the report.
  if (year_end) trf.present = false;
  if (trf.present && older(nmf.modified, trf.modified)) {
    throw Failure{
        "the new master file " + new_master + " is older than the transaction file " +
        transactions +
        ": entries were saved after the posting run; post again (menu choice 5), then close"};
  }
  try {
    read_master(new_master);
  } catch (const Failure& e) {
    throw Failure{"the new master file does not fit the chart of the books: " + e.message +
                  "; post again (menu choice 5) with the chart as it is now"};
  }
  // Kept in a variable now, since reading the old master file below replaces the tables it is
  // worked out from.
  const bool new_master_of_year_end = revenue_and_expenses_zero();
  if (!times_of(master).present) {
    throw Failure{"there is no master file " + master + " to keep as " + kept_master +
                  ": are these the books " + books_name() + "?"};
  }
  // The master file may be of the chart before accounts were added or
  // removed (the posting run realigns it); it is only looked at for its
  // revenue and expenses.
  bool master_of_year_end = true;
  // If this read fails the flag stays true, which switches off the refusal below that compares the
  // two files, instead of stopping the close.
  try {
    read_master(master);
    master_of_year_end = revenue_and_expenses_zero();
  } catch (const Failure&) {
  }
  if (year_end && !new_master_of_year_end) {
    throw Failure{
        "the new master file " + new_master +
        " holds revenue or expenses, so it is not one of the year-end close (menu choice 6): "
        "close a month without --year-end"};
  }
  // Needs both halves: a new file without revenue and expenses is accepted for a month when the
  // old one has none either, as in books that have not yet posted any.
  if (!year_end && new_master_of_year_end && !master_of_year_end) {
    throw Failure{
        "the new master file " + new_master +
        " holds no revenue and no expenses while the master file does: it was written by the "
        "year-end close (menu choice 6); close the year with zq close-period " +
        mmdd + " --year-end"};
  }
  // The kept transaction name matters only if there is a transaction file to rename; the kept
  // master name is tested in either case.
  for (const std::string& name : {kept_master, kept_transactions}) {
    if (trf.present || name == kept_master) {
      if (name_taken(name)) {
        throw Failure{"the name " + name +
                      " is taken already: was this period closed before? Give another "
                      "date, or rename that file first"};
      }
    }
  }
  const std::vector<std::string> check_arguments = {"--books", books_name()};
  if (check_command(check_arguments) != status_ok) {
    throw Failure{"zq check finds errors in the books (above): mend them, then close the period"};
  }

  // The order protects the old master file: it gets its kept name first, and only the last step
  // lets the new file take over NAME.MRF. The other way round, the old balances would be replaced
  // before they were kept.
  std::vector<CloseStep> steps;
  steps.push_back({CloseStep::Kind::second_name, name_part(master), name_part(kept_master)});
  if (trf.present)
    steps.push_back(
        {CloseStep::Kind::new_name, name_part(transactions), name_part(kept_transactions)});
  steps.push_back({CloseStep::Kind::take_place, name_part(new_master), name_part(master)});

  const std::string period = mmdd.substr(0, 2) + "/" + mmdd.substr(2, 2) + "/" + yy;
  // Reached only after every check above has passed, so status 0 of a dry run means that the close
  // could be done.
  if (dry_run) {
    std::printf("zq close-period would close the period ending %s of the books %s:\n",
                period.c_str(), books_name().c_str());
  } else {
    // The steps are recorded before the first rename; a failure here therefore leaves all names as
    // they were.
    const std::string problem = begin_close(books_name(), steps);
    if (!problem.empty()) throw Failure{problem + "; nothing was renamed"};
    std::vector<std::string> done;
    const std::string failed = finish_close(books_name(), done);
    // An empty list alone does not prove that nothing happened. The kept name was free at the
    // check above, so finding it taken now means the first step did have an effect, and the record
    // must stay.
    if (!failed.empty() && done.empty() && !name_taken(kept_master)) {
      // The first step could not be done: the books are as before.
      const auto record = platform::file_path(close_record_name(books_name()));
      // Removing the record cancels the close, so no later start tries it again. If it cannot be
      // removed, control falls through to the message that the close is still pending.
      if (record && platform::remove_file(*record)) throw Failure{failed + "; nothing was renamed"};
    }
    if (!failed.empty()) {
      throw Failure{failed + "; what was done is kept in " + close_record_name(books_name()) +
                    " and is finished at the next start of zq or of a program of the system"};
    }
    std::printf("The period ending %s of the books %s is closed:\n", period.c_str(),
                books_name().c_str());
  }
  // Both texts take the same two names in the same order, so either fits the arguments.
  std::printf(year_end ? "  %s kept as %s (the master file of the closed year)\n"
                       : "  %s kept as %s (the master file the period began with)\n",
              master.c_str(), kept_master.c_str());
  // The flag is also false for a year-end close, where the file may well exist; year_end is asked
  // next to tell that case from a file that is missing or empty.
  if (trf.present) {
    std::printf("  %s renamed to %s (the posted transactions, for the general ledger)\n",
                transactions.c_str(), kept_transactions.c_str());
  } else if (year_end) {
    std::printf("  %s stays as it is\n", transactions.c_str());
  } else {
    std::printf("  no transaction file %s to keep\n", transactions.c_str());
  }
  std::printf("  %s renamed to %s (the new master file is the master file)\n", new_master.c_str(),
              master.c_str());
  if (!dry_run && !year_end)
    std::printf("The next entries go into a new transaction file %s.\n", transactions.c_str());
  return status_ok;
}

}  // namespace zq
