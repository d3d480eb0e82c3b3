// Splitting transaction entries into sort records: one record per account
// that an entry touches (the checking side of a check and every split),
// each the account code, the date as YYMMDD and the amount text, padded to
// 22 characters and appended to the current work file.  A work file is
// closed and the next one created as soon as it holds 1,499 records; a
// fourth work file is beyond the program's capacity.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/print.h"
#include "common/record_file.h"
#include "common/screen.h"
#include "common/values.h"
#include "ledger_sort/ledger_sort_state.h"

namespace {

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

// A sort record of the entry being split: the length of its text before
// the padding (`too_long` when the text would not fit).
struct EntryRecord {
  std::size_t length = 0;
  bool too_long = false;
};

// The sort records of the entry being split, kept so that their room
// serves the next entry: their texts padded with blanks to the sort record
// length one after the other, their lengths, and the values of their
// amounts.
std::string entry_texts;
std::vector<EntryRecord> entry_records;
std::vector<Decimal> entry_amounts;

// The padded text of record `k` of the entry.
char* entry_text(std::size_t k) { return entry_texts.data() + k * sort_record_length; }

// Copies `part` to `at`; returns the end of the copy.  Parts of four and of
// six characters, as account codes and dates have, are copied by their
// length at once.
char* put_part(char* at, std::string_view part) {
  switch (part.size()) {
    case 4:
      std::memcpy(at, part.data(), 4);
      return at + 4;
    case 6:
      std::memcpy(at, part.data(), 6);
      return at + 6;
    default:
      for (char c : part) *at++ = c;
      return at;
  }
}

// The next sort record of the entry: the account, the date, the sign and the
// rest, one after the other.
void add_record(std::size_t& count, std::string_view account, std::string_view date,
                std::string_view sign, std::string_view rest) {
  if (count == entry_records.size()) {
    entry_records.emplace_back();
    entry_texts.resize(entry_records.size() * sort_record_length);
  }
  EntryRecord& record = entry_records[count];
  char* const text = entry_text(count++);
  record.length = account.size() + date.size() + sign.size() + rest.size();
  record.too_long = record.length > sort_record_length;
  if (record.too_long) return;
  static constexpr char blanks[sort_record_length + 1] = "                      ";
  std::memcpy(text, blanks, sort_record_length);
  char* at = put_part(text, account);
  at = put_part(at, date);
  at = put_part(at, sign);
  put_part(at, rest);
}

// The first `c` in [from, end), else nullptr.  The fields of an entry are
// short: a look at each byte finds the next sooner than a general search.
const char* find_in(const char* from, const char* end, char c) {
  for (; from < end; ++from)
    if (*from == c) return from;
  return nullptr;
}

// The sort records of one entry that is not deleted, in the order the entry
// gives them (the first `count` of `entry_records`, their amounts in
// `entry_amounts`); false when the entry lacks the "*" of its memorandum and
// amount fields or would give a record longer than 22 characters.
bool sort_records_of(std::string_view entry, std::string_view date_key, std::size_t& count) {
  count = 0;
  // The fields are ended by "*", the first one from position 16 on.
  const char* const begin = entry.data();
  const char* const end = begin + entry.size();
  const char* first = entry.size() >= 16 ? find_in(begin + 15, end, '*') : nullptr;
  const char* second = first ? find_in(first + 1, end, '*') : nullptr;
  const char* third = second ? find_in(second + 1, end, '*') : nullptr;
  if (!third) return false;
  const std::string_view amount(second + 1, static_cast<std::size_t>(third - second - 1));
  if (entry.size() >= 17 && entry[16] == 'C') {
    // The checking account follows a "~" (of the check number field), if any.
    const char* tilde = find_in(begin + 16, end, '~');
    add_record(count,
               tilde ? entry.substr(static_cast<std::size_t>(tilde - begin) + 1, 4)
                     : std::string_view("100 "),
               date_key, "-", amount);
  }
  // Each split "CODE AMOUNT" up to the next "*"; a field of less than two
  // characters ends them.
  const char* star = third;
  while (const char* next = find_in(star + 1, end, '*')) {
    const std::string_view field(star + 1, static_cast<std::size_t>(next - star - 1));
    if (field.size() < 2) break;
    add_record(count, field.substr(0, 4), date_key, "",
               field.size() > 5 ? field.substr(5) : std::string_view());
    star = next;
  }
  if (entry_amounts.size() < count) entry_amounts.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    const EntryRecord& record = entry_records[k];
    if (record.too_long) return false;
    // An amount beyond the range of numbers stops the program here, where
    // the file and line that hold it are known, not in the middle of the
    // general ledger.
    entry_amounts[k] = parse_number(mid_view({entry_text(k), record.length}, 11, 32767));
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

// Appends the first `count` records of the entry (in entry_texts and
// entry_amounts) to the work files, as many as the current one takes first,
// and to the records kept while `reads_back` (see reads_back_as_written).
void add_sort_records(std::size_t count, bool reads_back) {
  for (std::size_t k = 0; k < count;) {
    step_marker = "AT 600";
    const std::size_t n =
        std::min(count - k, static_cast<std::size_t>(work_file_capacity - records_in_file));
    if (records_kept) {
      // A record that holds a byte the record syntax does not give back (a
      // double quote, CR, LF or code 26) is read from the files instead.
      if (reads_back) {
        for (std::size_t i = k; i < k + n; ++i)
          work_records[work_file_no].push_back(
              SortRecord::of({entry_text(i), sort_record_length}, entry_amounts[i]));
      } else {
        records_kept = false;
      }
    }
    char* line = text_records_room(work_file_no, n, sort_record_length);
    for (std::size_t i = k; i < k + n; ++i, line += sort_record_length + 4)
      std::memcpy(line, entry_text(i), sort_record_length);
    records_in_file += static_cast<int>(n);
    k += n;
    if (records_in_file == work_file_capacity) next_work_file();
  }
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
        date_key[0] = line[14];
        date_key[1] = line[15];
        date_key[2] = line[8];
        date_key[3] = line[9];
        date_key[4] = line[11];
        date_key[5] = line[12];
        date_length = 6;
      } else {
        for (std::string_view part :
             {mid_view(line, 15, 2), mid_view(line, 9, 2), mid_view(line, 12, 2)})
          date_length += part.copy(date_key + date_length, 2);
      }
      std::size_t count = 0;
      if (!sort_records_of(entry, std::string_view(date_key, date_length), count)) {
        report_bad_entry(line);
        return;
      }
      add_sort_records(count, reads_back);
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
  // As the only record of an entry.
  if (entry_records.empty()) {
    entry_records.emplace_back();
    entry_texts.resize(sort_record_length);
  }
  char* const text = entry_text(0);
  std::fill(text + record.copy(text, sort_record_length), text + sort_record_length, ' ');
  if (entry_amounts.empty()) entry_amounts.resize(1);
  entry_amounts[0] = amount;
  add_sort_records(1, reads_back_as_written({text, sort_record_length}));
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
