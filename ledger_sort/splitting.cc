// Splitting transaction entries into sort records: one record per account
// that an entry touches (the checking side of a check and every split),
// each the account code, the date as YYMMDD and the amount text, padded to
// 22 characters and appended to the current work file.  A work file is
// closed and the next one created as soon as it holds 1,499 records; a
// fourth work file is beyond the program's capacity.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/print.h"
#include "common/record_file.h"
#include "common/screen.h"
#include "common/values.h"
#include "ledger_sort/ledger_sort_state.h"

namespace {

// 1-based position of the first `c` at or after `start`, else 0.
int position_of(char c, std::string_view text, int start) {
  if (start < 1) start = 1;
  if (start > static_cast<int>(text.size())) return 0;
  auto at = text.find(c, start - 1);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The entry length of the record header (positions 6-8), to the nearest
// whole number; a huge value stands for "the rest of the line".
int entry_length(std::string_view line) {
  const std::string_view field = mid_view(line, 6, 3);
  // Three digits, as a record header holds them, are their own value.
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (field.size() == 3 && digit(field[0]) && digit(field[1]) && digit(field[2]))
    return (field[0] - '0') * 100 + (field[1] - '0') * 10 + (field[2] - '0');
  static const Decimal highest(30000), lowest(-30000);
  Decimal value = parse_number(field);
  if (value > highest) return 30000;
  if (value < lowest) return 0;
  return value.to_integer();
}

// A sort record of the entry being split: its text padded with blanks to
// the sort record length, and the length of the text before the padding
// (`too_long` when the text would not fit).
struct EntryRecord {
  std::array<char, sort_record_length> text;
  std::size_t length = 0;
  bool too_long = false;
  // The record's text as made, before the padding.
  std::string_view made() const { return {text.data(), length}; }
};

// The sort records of the entry being split, kept so that their room
// serves the next entry, and the values of their amounts.
std::vector<EntryRecord> entry_records;
std::vector<Decimal> entry_amounts;

// The next sort record of the entry: the account, the date, the sign and the
// rest, one after the other.
void add_record(std::size_t& count, std::string_view account, std::string_view date,
                std::string_view sign, std::string_view rest) {
  if (count == entry_records.size()) entry_records.emplace_back();
  EntryRecord& record = entry_records[count++];
  record.length = account.size() + date.size() + sign.size() + rest.size();
  record.too_long = record.length > sort_record_length;
  if (record.too_long) return;
  char* at = record.text.data();
  for (std::string_view part : {account, date, sign, rest}) {
    std::memcpy(at, part.data(), part.size());
    at += part.size();
  }
  std::fill(at, record.text.data() + sort_record_length, ' ');
}

// The sort records of one entry that is not deleted, in the order the entry
// gives them (the first `count` of `entry_records`, their amounts in
// `entry_amounts`); false when the entry lacks the "*" of its memorandum and
// amount fields or would give a record longer than 22 characters.
bool sort_records_of(std::string_view entry, std::string_view date_key, std::size_t& count) {
  count = 0;
  int first = position_of('*', entry, 16);
  int second = first ? position_of('*', entry, first + 1) : 0;
  int third = second ? position_of('*', entry, second + 1) : 0;
  if (third == 0) return false;
  const std::string_view amount = mid_view(entry, second + 1, third - second - 1);
  if (entry.size() >= 17 && entry[16] == 'C') {
    int tilde = position_of('~', entry, 17);
    add_record(count, tilde ? mid_view(entry, tilde + 1, 4) : std::string_view("100 "), date_key,
               "-", amount);
  }
  int star = third;
  while (true) {
    int next = position_of('*', entry, star + 1);
    if (next == 0) break;
    const std::string_view field = mid_view(entry, star + 1, next - star - 1);
    if (field.size() < 2) break;
    add_record(count, mid_view(field, 1, 4), date_key, "", mid_view(field, 6, 32767));
    star = next;
  }
  if (entry_amounts.size() < count) entry_amounts.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    const EntryRecord& record = entry_records[k];
    if (record.too_long) return false;
    // An amount beyond the range of numbers stops the program here, where
    // the file and line that hold it are known, not in the middle of the
    // general ledger.
    entry_amounts[k] = parse_number(mid_view(record.made(), 11, 32767));
  }
  return true;
}

// An entry that cannot be split ends its line; the entries before it stay.
void report_bad_entry(std::string_view line) {
  print_line("BAD ENTRY " + std::string(mid_view(line, 1, 8)) + " - REST OF LINE SKIPPED");
}

// True when a record written to a work file reads back as the same text: it
// holds no double quote, CR, LF or code 26.
bool reads_back_as_written(std::string_view record) {
  for (char c : {'"', '\r', '\n', '\x1a'})
    if (record.find(c) != std::string_view::npos) return false;
  return true;
}

// Appends a record of the full length to the current work file, and to the
// records kept while `reads_back` (see reads_back_as_written).
void add_sort_record(std::string_view padded, const Decimal& amount, bool reads_back) {
  step_marker = "AT 600";
  if (records_kept) {
    // A record that holds a byte the record syntax does not give back (a
    // double quote, CR, LF or code 26) is read from the files instead.
    if (reads_back)
      work_records[work_file_no].push_back(SortRecord::of(padded, amount));
    else
      records_kept = false;
  }
  write_record(work_file_no, {padded});
  ++records_in_file;
  if (records_in_file == work_file_capacity) next_work_file();
}

}  // namespace

void split_entries(std::string_view text) {
  // A sort record holds only bytes of the line besides blanks, "-" and
  // "100 ": one that reads back as written, if the line does.
  const bool reads_back = reads_back_as_written(text);
  // What is left of the line: the entries already split are dropped from
  // its front.
  std::string_view line = text;
  while (true) {
    step_marker = "AT 500";
    int length = entry_length(line);
    if (length < 1) {
      // A line too short to hold a record header gives no sort record and
      // needs no notice; a longer one without a usable entry length is
      // damaged.
      if (line.size() >= 6) report_bad_entry(line);
      return;
    }
    const std::string_view entry = mid_view(line, 1, length);
    if (mid_view(entry, 17, 1) != "X") {
      // The date as YYMMDD, from the MM/DD/YY of the record header.
      char date_key[6];
      std::size_t date_length = 0;
      if (line.size() >= 16) {
        for (std::size_t k : {14, 15, 8, 9, 11, 12}) date_key[date_length++] = line[k];
      } else {
        for (std::string_view part :
             {mid_view(line, 15, 2), mid_view(line, 9, 2), mid_view(line, 12, 2)})
          for (char c : part) date_key[date_length++] = c;
      }
      std::size_t count = 0;
      if (!sort_records_of(entry, std::string_view(date_key, date_length), count)) {
        report_bad_entry(line);
        return;
      }
      for (std::size_t k = 0; k < count; ++k)
        add_sort_record({entry_records[k].text.data(), sort_record_length}, entry_amounts[k],
                        reads_back);
    }
    step_marker = "AT 500";
    bool another = static_cast<int>(line.size()) >= length + 6 &&
                   static_cast<unsigned char>(line[length]) >= '0';
    if (!another) return;
    line.remove_prefix(std::min(line.size(), std::size_t(length)));
  }
}

void write_sort_record(std::string_view record) {
  write_sort_record(record, parse_number(mid_view(record, 11, 32767)));
}

void write_sort_record(std::string_view record, const Decimal& amount) {
  char text[sort_record_length];
  std::fill(text + record.copy(text, sort_record_length), text + sort_record_length, ' ');
  const std::string_view padded(text, sort_record_length);
  add_sort_record(padded, amount, reads_back_as_written(padded));
}

void next_work_file() {
  step_marker = "AT 700";
  records_before += records_in_file;
  ++work_file_no;
  if (work_file_no > last_work_file) {
    clear_screen();
    print_line("CAPACITY EXCEED - TOO MANY RECORDS");
    end_after_message();
  }
  file_close(work_file_no - 1);
  create_work_file(work_file_no);
  records_in_file = 0;
}
