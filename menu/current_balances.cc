// The current balances: the master balances plus every transaction entered
// since, held in memory while ZQ-MENU runs and kept in the current-balances
// file (".CUR") on disk as well.  Both that file and the master file
// (".MRF") hold one line per asset, liability and equity account, then for
// each month the revenue and then the expense accounts: the code and the
// amount.  Each record's code must be the chart's at its place: a
// current-balances file written for another chart is rebuilt, and a master
// file whose codes are not the chart's, in order, is not used: the program
// says so and stops.
//
// The file is written (through a new file put in place only when complete)
// when the balances are loaded, after every saved transaction, at F10 and
// before a hand-over.  ZQ-MENU ends the file with one more line, which
// names the state of the transaction file whose entries the balances
// include: the code "TRF:", the number of its records and the text of its
// last record.  A program that reads the file by position passes over that
// line, as over any line beyond the chart's.
//
// Loading takes the file when it is complete, for this chart, and either
// carries no such line (the posting run writes the balances of its new
// master file, which include every entry it posted, and so did earlier
// versions of this program) or names the transaction file as it stands.
// Otherwise (no file, a file that ends early or is for another chart, a
// transaction file that has changed since: a save cut short, the posted
// file renamed away) the balances are rebuilt from the master file and
// every entry of the transaction file is applied to them by the posting
// run's rules, so that they are what the next posting run would write.
//
// A file taken whole with the line naming the transaction file as it stands
// already holds what a write would put there, and so does a file this
// program wrote: while the balances and the transaction file stay as they
// were, such a file is not written again.
#include <string>
#include <string_view>
#include <vector>

#include "common/chart.h"
#include "common/entries.h"
#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "common/screen.h"
#include "common/transaction_file.h"
#include "menu/menu_state.h"

namespace {

constexpr int balances_file_no = 1;
const std::string state_code = "TRF:";  // no account code begins so

// The records of the transaction file (index 0 unused).
std::vector<std::string> transaction_records() {
  return read_transaction_records(accounting_name(".TRF"), balances_file_no);
}

// The state of the transaction file as it stands.
TransactionFileState transaction_state() { return transaction_file_state(accounting_name(".TRF")); }

// The books the posting rules post to: the chart tables and balances as
// loaded, with the index of their codes, made at the first posting.
EntryBooks& books_to_post() {
  if (!current_books_indexed) {
    current_books = chart_books();
    current_books_indexed = true;
  }
  return current_books;
}

// A record whose account code is not the chart's account at that place: the
// file was written for another chart, and its amounts, read by position,
// would stand against other accounts.  (The state line of the transaction
// file, met where an amount belongs, is such a record.)
struct CodesDiffer {
  int record_number;
  std::string chart_code;
  std::string code_read;
};

// Reads the amounts, in file order, from file 1; each record's code must be
// the code of the chart's account at its place.
void read_amounts() {
  std::string_view code;  // a view of the open file's data
  int record_number = 0;
  auto check = [&](const std::string& entry) {
    ++record_number;
    // The account code is the chart entry's first four characters.
    if (!is_account_code(code, entry))
      throw CodesDiffer{record_number, account_code(entry), std::string(code)};
  };
  for (int c = 1; c <= 3; ++c) {
    auto& entries = class_accounts(c);
    auto& balances = class_balances(c);
    const int count = class_count(c);
    for (int i = 1; i <= count; ++i) {
      read_items(balances_file_no, {&code, &balances[i]});
      check(entries[i]);
    }
  }
  for (int month = 1; month <= 12; ++month) {
    for (int c = 4; c <= 5; ++c) {
      auto& entries = class_accounts(c);
      auto& amounts = class_amounts(c);
      const int count = class_count(c);
      for (int i = 1; i <= count; ++i) {
        read_items(balances_file_no, {&code, &amounts[i][month]});
        check(entries[i]);
      }
    }
  }
}

// The account number and contra mark of a code, without a blank contra mark.
std::string shown_code(const std::string& code) {
  std::string shown = code;
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

// What the line after the amounts says of the transaction file.
enum class StateLine { none, matches, differs };

// After the amounts: whether the file names a state of the transaction
// file, and if so whether it is `transactions`.
StateLine read_state_line(const TransactionFileState& transactions) {
  std::string code;
  try {
    read_items(balances_file_no, {&code});
  } catch (const EndOfData&) {
    return StateLine::none;
  }
  if (code != state_code) return StateLine::none;
  Decimal record_count = -1;  // read as a number of any size: a damaged line is only a mismatch
  std::string last_text;
  try {
    read_items(balances_file_no, {&record_count, &last_text});
  } catch (const EndOfData&) {
    return StateLine::differs;
  }
  return record_count == Decimal(transactions.record_count) && last_text == transactions.last_record
             ? StateLine::matches
             : StateLine::differs;
}

// Opens the master file as file 1 with its notice.  A master file that is
// missing (F3 names books whose chart exists but whose master file does
// not) is reported plainly and ends the program.
void open_master() {
  const std::string master = accounting_name(".MRF");
  if (file_size(master) == 0) {
    clear_screen();
    print_line("FILE NOT FOUND " + master);
    file_close_all();
    stop_program(1);
  }
  file_open(master, 0, balances_file_no);
  on_end_of_file(balances_file_no);
  clear_screen();
  print_line("LOADING CURRENT BALANCES FROM MASTER FILE");
}

void read_master_amounts() {
  try {
    read_amounts();
  } catch (const EndOfData&) {
    print_line("FATAL ERROR - MASTER FILE AND ACCOUNT FILE OUT OF SYNC");
    file_close_all();
    stop_program(1);
  } catch (const CodesDiffer& differ) {
    // Not used: the balances would belong to other accounts.
    print_line("FATAL ERROR - MASTER FILE AND ACCOUNT FILE OUT OF SYNC");
    print_line("RECORD " + std::to_string(differ.record_number) + " OF " + accounting_name(".MRF") +
               " IS FOR ACCOUNT " + shown_code(differ.code_read) + ", THE CHART HAS " +
               shown_code(differ.chart_code) + " THERE");
    file_close_all();
    stop_program(1);
  }
}

// The master file's balances with every entry of the transaction file.
void build_from_master() {
  read_master_amounts();
  file_close(balances_file_no);
  EntryParts parts;
  const std::vector<std::string> records = transaction_records();  // the entries are views of it
  for (const std::string_view entry : transaction_entries(records)) {
    read_entry_parts(entry, parts);
    post_entry(books_to_post(), entry, parts);
  }
}

// The user answers the input line before the balances are rebuilt; ESC and
// Ctrl-C are ignored there, so that the balances are always loaded whole.
void wait_for_answer() {
  for (;;) {
    try {
      read_field();
      return;
    } catch (const BackToMenu&) {
    }
  }
}

// Writes the balances and the line naming `transactions` to the
// current-balances file.
void write_balances_file(const TransactionFileState& transactions) {
  balances_file_known.clear();  // until the new file is in place
  const std::string current = accounting_name(".CUR");
  file_create(current, 0, balances_file_no);
  for (int c = 1; c <= 3; ++c) {
    const auto& entries = class_accounts(c);
    const auto& balances = class_balances(c);
    for (int i = 1; i <= class_count(c); ++i)
      write_record(balances_file_no, {account_code(entries[i]), balances[i]});
  }
  for (int month = 1; month <= 12; ++month) {
    for (int c = 4; c <= 5; ++c) {
      const auto& entries = class_accounts(c);
      const auto& amounts = class_amounts(c);
      for (int i = 1; i <= class_count(c); ++i)
        write_record(balances_file_no, {account_code(entries[i]), amounts[i][month]});
    }
  }
  write_record(balances_file_no, {state_code, transactions.record_count, transactions.last_record});
  file_close(balances_file_no);
  balances_file_known = current;
  balances_file_state = transactions;
}

}  // namespace

void load_current_balances() {
  current_books_indexed = false;  // the chart is the one just loaded
  balances_file_known.clear();
  const TransactionFileState transactions = transaction_state();
  const std::string current = accounting_name(".CUR");
  if (file_size(current) == 0) {
    open_master();
    build_from_master();
  } else {
    file_open(current, 0, balances_file_no);
    on_end_of_file(balances_file_no);
    bool complete = true;
    try {
      read_amounts();
    } catch (const EndOfData&) {
      complete = false;
    } catch (const CodesDiffer&) {
      complete = false;  // written for another chart
    }
    if (!complete) {
      file_close(balances_file_no);
      print_line("CURRENT BALANCES FILE UNRELIABLE, BUILDING FROM MASTER");
      open_master();
      wait_for_answer();
      build_from_master();
    } else {
      const StateLine state_line = read_state_line(transactions);
      file_close(balances_file_no);
      if (state_line == StateLine::differs) {
        open_master();
        build_from_master();
      } else if (state_line == StateLine::matches) {
        // The file holds these balances and names the transaction file as
        // it stands: what a write would put there.
        balances_file_known = current;
        balances_file_state = transactions;
        return;
      }
    }
  }
  write_balances_file(transactions);
}

void write_current_balances() {
  const TransactionFileState transactions = transaction_state();
  if (balances_file_known != accounting_name(".CUR") || balances_file_state != transactions)
    write_balances_file(transactions);
  clear_screen();
}

// Applies a transaction entry just saved by the posting run's rules, and
// keeps the current-balances file up to date with it.
void update_current_balances(const std::string& entry, const TransactionFileState& transactions) {
  EntryParts parts;
  read_entry_parts(entry, parts);
  post_entry(books_to_post(), entry, parts);
  write_balances_file(transactions);
}
