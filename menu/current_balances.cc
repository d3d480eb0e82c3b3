// The current balances: the master balances plus every transaction entered
// since, held in memory while ZQ-MENU runs.  They are loaded from the
// current-balances file (".CUR"), which is erased right after loading, or
// rebuilt from the master file (".MRF") when that file is missing, too short
// or written for another chart, and written back at F10 and before a
// hand-over.  Both files hold one line per asset, liability and equity
// account, then for each month the revenue and then the expense accounts:
// the code and the amount.  A master file whose codes are not the chart's,
// in order, is not used: the program says so and stops.
#include "common/chart.h"
#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "common/screen.h"
#include "menu/menu_state.h"

namespace {

// A record whose account code is not the chart's account at that place: the
// file was written for another chart, and its amounts, read by position,
// would stand against other accounts.
struct CodesDiffer {
  int record_number;
  std::string chart_code;
  std::string code_read;
};

// Reads the amounts, in file order, from file 1; each record's code must be
// the code of the chart's account at its place.
void read_amounts() {
  std::string code;
  int record_number = 0;
  auto check = [&](const std::string& entry) {
    ++record_number;
    if (code != account_code(entry)) throw CodesDiffer{record_number, account_code(entry), code};
  };
  for (int c = 1; c <= 3; ++c) {
    auto& entries = class_accounts(c);
    auto& balances = class_balances(c);
    for (int i = 1; i <= class_count(c); ++i) {
      read_items(1, {&code, &balances[i]});
      check(entries[i]);
    }
  }
  for (int month = 1; month <= 12; ++month) {
    for (int c = 4; c <= 5; ++c) {
      auto& entries = class_accounts(c);
      auto& amounts = class_amounts(c);
      for (int i = 1; i <= class_count(c); ++i) {
        read_items(1, {&code, &amounts[i][month]});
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
  file_open(master, 0, 1);
  on_end_of_file(1);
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

}  // namespace

void load_current_balances() {
  const std::string current = accounting_name(".CUR");
  if (file_size(current) == 0) {
    open_master();
    read_master_amounts();
  } else {
    file_open(current, 0, 1);
    on_end_of_file(1);
    bool reliable = true;
    try {
      read_amounts();
    } catch (const EndOfData&) {
      reliable = false;
    } catch (const CodesDiffer&) {
      reliable = false;  // written for another chart
    }
    if (!reliable) {
      file_close(1);
      print_line("CURRENT BALANCES FILE UNRELIABLE, BUILDING FROM MASTER");
      open_master();
      wait_for_answer();
      read_master_amounts();
    }
  }
  file_close(1);
  file_create(current, 0, 1);
  file_delete(1);
}

void write_current_balances() {
  const std::string current = accounting_name(".CUR");
  if (file_size(current) > 0) file_open(current, 0, 1);
  else file_create(current, 0, 1);
  for (int c = 1; c <= 3; ++c) {
    const auto& entries = class_accounts(c);
    const auto& balances = class_balances(c);
    for (int i = 1; i <= class_count(c); ++i)
      write_record(1, {account_code(entries[i]), balances[i]});
  }
  for (int month = 1; month <= 12; ++month) {
    for (int c = 4; c <= 5; ++c) {
      const auto& entries = class_accounts(c);
      const auto& amounts = class_amounts(c);
      for (int i = 1; i <= class_count(c); ++i)
        write_record(1, {account_code(entries[i]), amounts[i][month]});
    }
  }
  file_close(1);
  clear_screen();
}
