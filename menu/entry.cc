// Entry of one check, deposit or adjustment: the fixed sequence of
// full-screen prompts of each kind, the review screen on which any item can
// be changed, and the save that appends the accepted transaction to the
// transaction file (".TRF").  That file holds 255-byte records, each one
// quoted string of at most 250 characters made of transaction entries
// written end to end; new entries only ever go into its last record.
#include <string>

#include "common/print.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "common/screen.h"
#include "common/values.h"
#include "menu/menu_state.h"

namespace {

constexpr int transaction_file_no = 1;
constexpr int record_text_max = 250;     // characters of entries in one record
constexpr int last_record_number = 999;  // the record header has 3 digits

const std::string full_file_message =
    "TRANSACTION FILE FULL AT RECORD 999 - POST IT AND START A NEW ONE";

// Shows a prompt text on row 16 after prepare_prompt and reads the answer.
void ask(const std::string& text, int length) {
  prepare_prompt();
  print_line(text);
  field_max = length;
  read_field();
}

void ask_check_no() {
  while (true) {
    ask("CHECK #                         ", 4);
    check_number();
    if (!field_text.empty() && entry_ok == 1) break;
  }
  check_no = field_text;
}

// MMDD: month 1-12 and a day of that month, completed with the entry year.
void ask_date() {
  while (true) {
    ask("DATE (MMDD)                     ", 4);
    if (field_text.size() != 4) continue;
    Decimal month = parse_number(field_text.substr(0, 2));
    Decimal day = parse_number(field_text.substr(2, 2));
    if (month >= 1 && month <= 12 && day >= 1 && day <= Decimal(days_in_month(month.to_integer())))
      break;
  }
  entry_date = field_text.substr(0, 2) + "/" + field_text.substr(2, 2) + "/" + entry_year;
}

// Payee of a check, source of a deposit, reason of an adjustment.
void ask_memorandum() {
  const char* text = entry_kind == "C"   ? "PAYEE                          "
                     : entry_kind == "D" ? "SOURCE                         "
                                         : "REASON?                        ";
  do {
    ask(text, 25);
  } while (field_text.empty());
  memorandum = field_text;
}

// A check is charged to one account or split over several.
void ask_charge() {
  if (split_count > 1) {
    edit_splits();
    return;
  }
  while (true) {
    ask("DO YOU WANT TO CHARGE MORE THAN 1 ACCT? (Y/N) ", 1);
    if (is_yes(field_text)) {
      edit_splits();
      return;
    }
    if (is_no(field_text)) {
      split_count = 1;
      one_line_split = false;
      ask_account();
      return;
    }
  }
}

std::string picture(const std::string& amount) {
  return format_picture(amount_picture, parse_number(amount));
}

// ---- The review screen: its lines and change actions per kind ----

void change_check_amount() {
  ask_amount();
  if (split_count <= 1) single_charge = single_charge.substr(0, 5) + entry_amount + "*";
}

// The charge of a check; for a split left with one line, that line as typed.
std::string check_charge_text() {
  if (split_count > 1) return "VARIOUS";
  if (one_line_split) return split_accounts[1] + " " + picture(split_amounts[1]);
  return single_charge.substr(0, 4) + " " + picture(split_amount(single_charge));
}

struct ReviewLine {
  std::string (*text)();
  void (*change)();
};

const ReviewLine check_review[] = {
    {[] { return "1.  CHECK #     " + check_no; }, ask_check_no},
    {[] { return "2.  DATE        " + entry_date; }, ask_date},
    {[] { return "3.  PAYEE       " + memorandum; }, ask_memorandum},
    {[] { return "4.  AMOUNT      " + picture(entry_amount); }, change_check_amount},
    {[] { return "5.  CHARGE      " + check_charge_text(); }, ask_charge},
};

const ReviewLine deposit_review[] = {
    {[] { return "1.  DATE    " + entry_date; }, ask_date},
    {[] { return "2.  SOURCE   " + memorandum; }, ask_memorandum},
    {[] { return "3.  AMOUNT   " + picture(entry_amount); }, ask_amount},
    {[] { return std::string("4.  CREDIT   VARIOUS"); }, edit_splits},
};

const ReviewLine adjustment_review[] = {
    {[] { return "1.  DATE     " + entry_date; }, ask_date},
    {[] { return "2.  REASON   " + memorandum; }, ask_memorandum},
    {[] { return std::string("3.  ACCOUNTS VARIOUS"); }, edit_splits},
};

struct ReviewScreen {
  const ReviewLine* lines;
  int count;
};

ReviewScreen review_screen() {
  if (entry_kind == "C") return {check_review, 5};
  if (entry_kind == "D") return {deposit_review, 4};
  return {adjustment_review, 3};
}

void show_review_lines(const ReviewScreen& screen) {
  clear_screen();
  for (int line = 1; line <= screen.count; ++line) {
    locate(line, 0);
    print_line(screen.lines[line - 1].text());
  }
}

// Shows pending_message on row 0 (blanking what an earlier message left
// there) and empties it.
void show_pending_message() {
  if (!pending_message.empty()) {
    locate(0, 0);
    clear_to_eol();
  }
  locate(0, 0);
  print_line(pending_message);
  pending_message = "";
}

// "WHICH ONE?" on the review screen: a digit from 1 to the number of lines.
int ask_review_line(int count) {
  const std::string highest(1, static_cast<char>('0' + count));
  while (true) {
    locate(16, 0);
    print_line("WHICH ONE?       ");
    field_max = 1;
    read_field();
    if (field_text.size() == 1 && field_text >= "1" && field_text <= highest)
      return field_text[0] - '0';
  }
}

// ---- The transaction file ----

std::string digits(int value, int width) {
  std::string text = number_text(Decimal(value));
  while (static_cast<int>(text.size()) < width) text = "0" + text;
  return text;
}

// The entry text of the transaction, with "00000000" as room for the record
// header: date, kind, check part, memorandum, amount ("0" when empty), the
// splits and the closing "*".
std::string compose_entry() {
  std::string check_part = entry_kind == "C" ? check_no + "~" + checking_account : "";
  std::string amount = entry_amount.empty() ? "0" : entry_amount;
  std::string charges;
  if (split_count <= 1) {
    charges = single_charge;
  } else {
    for (int k = 1; k <= split_count; ++k) charges += splits[k];
  }
  return "00000000" + entry_date + entry_kind + check_part + "*" + memorandum + "*" + amount + "*" +
         charges + "*";
}

// Opens the transaction file, which must exist, as file 1.
void open_transaction_file() {
  file_open(accounting_name(".TRF"), transaction_record_length, transaction_file_no);
  on_end_of_file(transaction_file_no);
}

// Reads record `record_no` of the open transaction file into `text`; false
// when the file ends before it.
bool read_transaction_record(int record_no, std::string& text) {
  try {
    read_items(transaction_file_no, record_no, {&text});
    return true;
  } catch (const EndOfData&) {
    return false;
  }
}

// Number of the last record of the open transaction file (0 when empty).
int count_transaction_records() { return record_count(transaction_file_no); }

// Finds the last record (once per pass of the main loop) and reads it.
void read_last_record() {
  if (last_record == 0) last_record = count_transaction_records();
  if (last_record < 1) last_record = 1;
  if (!read_transaction_record(last_record, record_text)) record_text = "";
}

// True when a record's text is entries back to back, as the posting run and
// the ledger sort step through them: from the front, each entry's length
// (positions 6-8, three digits) ends it at its closing "**", and the last
// one ends the text.  An entry appended to a record that is not so (blanks
// or other bytes after its last entry, a length that is wrong) would never
// be read by them.
bool record_reads_as_entries(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.size() - at < 8) return false;
    std::size_t length = 0;
    for (std::size_t k = at + 5; k < at + 8; ++k) {
      if (text[k] < '0' || text[k] > '9') return false;
      length = length * 10 + static_cast<std::size_t>(text[k] - '0');
    }
    if (length < 10 || length > text.size() - at) return false;
    if (text.compare(at + length - 2, 2, "**") != 0) return false;
    at += length;
  }
  return true;
}

// Why the transaction file cannot take the new entry; "" when it can.  The
// record it would go into must be within the 999 records that the record
// header can number, and a last record it would be appended to must read
// as entries.
std::string transaction_file_refusal() {
  if (file_size(accounting_name(".TRF")) == 0) return "";
  open_transaction_file();
  read_last_record();
  file_close(transaction_file_no);
  int record_no = last_record;
  if (record_text.size() + compose_entry().size() > record_text_max) ++record_no;
  if (record_no > last_record_number) return full_file_message;
  if (record_no == last_record && !record_reads_as_entries(record_text))
    return "RECORD " + std::to_string(last_record) + " OF " + accounting_name(".TRF") +
           " IS DAMAGED - NOT SAVED";
  return "";
}

// The balance rule decides, then the transaction file.  A refusal for the
// file undoes what the balance rule changed (the negated single charge), so
// that the entry stays exactly as it was reviewed.
bool accept_transaction() {
  std::string reviewed_charge = single_charge;
  check_balance();
  if (entry_ok != 1) return false;
  const std::string refusal = transaction_file_refusal();
  if (refusal.empty()) return true;
  single_charge = reviewed_charge;
  pending_message = refusal;
  entry_ok = 0;
  return false;
}

// The review loop: every item can be changed until the user answers N and
// the transaction is accepted.
void review_transaction() {
  prompt_mode = 0;
  pending_message = "";
  ReviewScreen screen = review_screen();
  while (true) {
    show_review_lines(screen);
    while (true) {
      field_max = 1;
      show_pending_message();
      locate(16, 0);
      print_line("ANY CHANGES (Y/N)");
      read_field();
      if (is_yes(field_text)) {
        int line = ask_review_line(screen.count);
        if (split_count > 1) current_account = "";
        prompt_mode = 1;
        screen.lines[line - 1].change();
        break;
      }
      if (is_no(field_text) && accept_transaction()) return;
    }
  }
}

void start_entry(const char* kind) {
  entry_kind = std::string(kind);
  prompt_mode = 1;
  pending_message = "ENTER THE DATA REQUESTED ";
}

}  // namespace

int days_in_month(int month) {
  static constexpr int days[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && parse_number(entry_year).to_integer() % 4 == 0) return 29;
  return days[month];
}

// Readies the screen for the next prompt.  Mode 0: cursor to row 16.
// Mode 1: clear the screen, show the pending message on row 0.  Mode 2: as
// mode 1 without clearing, so that what stands on the screen stays in view.
void prepare_prompt() {
  if (prompt_mode == 1) clear_screen();
  if (prompt_mode == 1 || prompt_mode == 2) show_pending_message();
  locate(16, 0);
}

void ask_amount() {
  while (true) {
    ask("AMOUNT (XXXXX.XX) FOR ACCOUNT " + current_account + "        ", 10);
    check_number();
    if (entry_ok != 1) continue;
    check_cents();
    if (entry_ok == 1) break;
  }
  entry_amount = field_text;
}

void enter_check() {
  start_entry("C");
  ask_check_no();
  ask_date();
  ask_memorandum();
  current_account = checking_account;
  ask_amount();
  ask_charge();
  review_transaction();
}

void enter_deposit() {
  start_entry("D");
  ask_date();
  ask_memorandum();
  edit_splits();
  review_transaction();
}

void enter_adjustment() {
  start_entry("P");
  ask_date();
  ask_memorandum();
  edit_splits();
  review_transaction();
}

// Where the new entry goes: a new record when it would carry the last one
// past 250 characters, otherwise after the entries already there.  Returns
// the entry number within its record.
int place_entry(int entry_length) {
  if (static_cast<int>(record_text.size()) + entry_length > record_text_max) {
    record_text = "";
    ++last_record;
    return 1;
  }
  int entries = 0;
  std::size_t position = 6;  // the length field of the first entry
  while (record_text.size() >= position) {
    int length = parse_number(record_text.substr(position - 1, 3)).to_integer();
    if (length < 1) break;  // a damaged record: count no further
    position += length;
    ++entries;
  }
  return entries + 1;
}

// Builds the entry, gives it its record header and writes the last record
// with it.  Returns the entry text.
std::string build_entry() {
  std::string entry = compose_entry();
  int entry_length = static_cast<int>(entry.size());
  split_count = 0;
  int entry_number = place_entry(entry_length);
  entry.replace(0, 8, digits(last_record, 3) + digits(entry_number, 2) + digits(entry_length, 3));
  record_text += entry;
  write_record(transaction_file_no, last_record, {record_text});
  return entry;
}

// Appends the accepted transaction to the transaction file and applies it
// to the current balances.  The record file layer writes the file at its
// close through a new file put in place only when complete, so a save that
// fails or is cut short leaves the entries already saved untouched.
void save_transaction() {
  const std::string name = accounting_name(".TRF");
  if (file_size(name) == 0) {
    file_create(name, transaction_record_length, transaction_file_no);
    on_end_of_file(transaction_file_no);
    last_record = 0;
  } else {
    open_transaction_file();
  }
  read_last_record();
  std::string entry = build_entry();
  // The file's state as it goes to disk: the record just written is its
  // last, read back as any reader of the file will read it.
  TransactionFileState saved;
  saved.record_count = record_count(transaction_file_no);
  read_items(transaction_file_no, saved.record_count, {&saved.last_record});
  // Each of the two files is forced to the disk before it replaces the old
  // one, and their two renames together after: a current-balances file
  // whose state line names another state of the transaction file than the
  // one on the disk is built again at the next start, so either may reach
  // the disk first.
  ClosedTogether together;
  file_close(transaction_file_no);
  update_current_balances(entry, saved);
  together.finish(name);
}
