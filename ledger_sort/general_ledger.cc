// The general ledger: the accounts of the chart in chart order, side by side
// with a master file the user names (its first record per account: the
// balances and the month-1 amounts) and the merged sort records.  An account
// with transactions shows its beginning balance, its transactions two to a
// line with debits and credits in separate columns, and its total; one
// without shows a balance line when its balance is not zero; transactions
// for a code the master file does not hold at that point come under
// "New Account ".
#include <tuple>

#include "common/chart.h"
#include "common/print.h"
#include "common/record_file.h"
#include "common/report_frame.h"
#include "common/screen.h"
#include "common/values.h"
#include "ledger_sort/ledger_sort_state.h"

namespace {

const char* const master_markers[] = {"", "AT 180", "AT 200", "AT 220", "AT 240", "AT 260"};

// One transaction: its date (MM/DD/YY) at `date_column` (the start of the
// line for the left half), its amount at `debit_column` when above zero,
// else ten columns further on; the amount counts in `balance`.  The line is
// left open.
void print_half(int date_column, int debit_column, Decimal& balance) {
  step_marker = "AT 7100";
  // A record kept in memory brings the value of its amount along.
  const Decimal amount =
      records_kept ? ledger_amount : parse_number(mid_view(ledger_record, 11, 32767));
  // MM/DD/YY from the YYMMDD of the record.
  const std::string_view record = ledger_record;
  char date_text[8];
  std::size_t date_length = 0;
  if (record.size() >= 10) {
    for (char c : {record[6], record[7], '/', record[8], record[9], '/', record[4], record[5]})
      date_text[date_length++] = c;
  } else {
    for (std::string_view part :
         {mid_view(record, 7, 2), std::string_view("/"), mid_view(record, 9, 2),
          std::string_view("/"), mid_view(record, 5, 2)})
      for (char c : part) date_text[date_length++] = c;
  }
  const std::string_view date(date_text, date_length);
  const bool above_zero = !amount.is_zero() && !amount.is_negative();
  int amount_column = above_zero ? debit_column : debit_column + 10;
  if (date_column == 1) {
    print_items(date, tab(amount_column), amount_text(amount), semicolon);
  } else {
    print_items(tab(date_column), date, tab(amount_column), amount_text(amount), semicolon);
  }
  balance += amount;
  next_record();
  half_line_open = true;
}

void end_half_line() {
  print_items(" ");
  next_line();
  half_line_open = false;
}

// The transactions of account `code`, while `ledger_record` holds that
// code, each added to `balance`, then "TOTAL" and the balance.
void print_transactions_of(const std::string& code, Decimal& balance) {
  step_marker = "AT 7000";
  do {
    print_half(1, 10, balance);
    if (mid_view(ledger_record, 1, 4) != code) break;
    print_half(40, 50, balance);
    end_half_line();
  } while (mid_view(ledger_record, 1, 4) == code);
  if (half_line_open) end_half_line();
  blank_line();
  print_items("TOTAL", tab(67), amount_text(balance));
  next_line();
  blank_line();
}

// The transactions of the account in `master_code` from `running_balance`.
void print_transactions() { print_transactions_of(mid(master_code, 1, 4), running_balance); }

void print_beginning_balance() {
  step_marker = "AT 400";
  print_items("Beginning Balance ", account_text, tab(67), amount_text(running_balance));
  next_line();
  blank_line();
}

void print_balance_line() {
  if (is_zero_amount(running_balance)) return;
  print_items("Balance ", account_text, tab(67), amount_text(running_balance));
  next_line();
  blank_line();
}

// Transactions for a code that lies before the master record's: listed from
// a balance of 0 under "New Account ".
void print_new_account() {
  const std::string code(mid_view(ledger_record, 1, 4));
  Decimal balance = 0;
  blank_line();
  print_line("New Account " + code);
  next_line();
  print_transactions_of(code, balance);
}

void handle_account() {
  step_marker = "AT 420";
  const std::string code = mid(master_code, 1, 4);
  // The end-of-ledger mark never matches an account, not even one whose code
  // is empty in a damaged master file.
  if (!ledger_record.empty() && code == mid_view(ledger_record, 1, 4)) {
    print_beginning_balance();
    print_transactions();
    return;
  }
  step_marker = "AT 9000";
  while (true) {
    if (ledger_record.empty()) {
      print_balance_line();
      return;
    }
    int order = text_compare(code, mid_view(ledger_record, 1, 4));
    if (order > 0) {
      print_new_account();
      step_marker = "AT 9000";
    } else if (order == 0) {
      print_beginning_balance();
      print_transactions();
      return;
    } else {
      print_balance_line();
      return;
    }
  }
}

// True unless a record among those the report reads (one per account of
// the chart) holds another account's code than the chart's at its place: a
// master file of another chart would put its balances beside the wrong
// accounts.  A file too short to tell is left to the report, which stops at
// its end.
// The records read are kept when the file holds one for every account of
// the chart, so that the report need not read them again.
bool master_fits_chart() {
  file_open(master_name, 0, master_file_no);
  on_end_of_file(master_file_no);
  master_records.clear();
  bool fits = true;
  bool whole = false;
  try {
    for (int account_class = 1; account_class <= 5 && fits; ++account_class) {
      for (int i = 1; i <= class_count(account_class) && fits; ++i) {
        auto& [code, amount] = master_records.emplace_back();
        read_items(master_file_no, {&code, &amount});
        fits = code == account_code(class_accounts(account_class)[i]);
      }
    }
    whole = fits;
  } catch (const EndOfData&) {
  }
  file_close(master_file_no);
  if (!whole) master_records.clear();
  return fits;
}

}  // namespace

void ask_master_name() {
  step_marker = "AT 8100";
  clear_screen();
  locate(14, 0);
  print_line("ENTER NAME OF MASTER FILE");
  field_max = 14;
  read_field();
  master_name = field_text;
}

void open_master_file() {
  step_marker = "AT 8000";
  for (;;) {
    const bool missing = file_size(master_name) == 0;
    if (!missing && master_fits_chart()) break;
    clear_screen();
    locate(14, 0);
    field_max = 1;
    if (missing) {
      print_line(master_name + " NOT FOUND, PRESS ESC TO QUIT, ANY OTHER KEY TO RETRY");
    } else {
      print_line(master_name + " DOES NOT MATCH THE CHART OF ACCOUNTS");
      print_line("PRESS ESC TO QUIT, ANY OTHER KEY TO RETRY");
    }
    read_field();
    if (last_key == 27) return_to_menu();
    ask_master_name();
    step_marker = "AT 8000";
  }
  // The report reads the file only when the check did not keep its records.
  if (master_records.empty()) file_open(master_name, 0, master_file_no);
}

void general_ledger() {
  next_record();
  set_output(Device::console);
  open_master_file();
  if (report_to_printer) {
    clear_screen();
    locate(22, 0);
    print_line("READY PRINTER");
    field_max = 1;
    read_field();
    set_output(Device::printer);
  }
  page_number = 1;
  line_count = 0;
  new_page();
  blank_line();
  blank_line();
  std::size_t next_master = 0;
  for (int account_class = 1; account_class <= 5; ++account_class) {
    for (int i = 1; i <= class_count(account_class); ++i) {
      step_marker = master_markers[account_class];
      if (!master_records.empty()) {
        // The record the check read at this place, of the same file.
        std::tie(master_code, running_balance) = master_records[next_master++];
      } else {
        read_items(master_file_no, {&master_code, &running_balance});
      }
      account_text = class_accounts(account_class)[i];
      handle_account();
    }
  }
  set_output(Device::console);
  return_to_menu();
}
