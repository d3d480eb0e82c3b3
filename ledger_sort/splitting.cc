// Splitting transaction entries into sort records: one record per account
// that an entry touches (the checking side of a check and every split),
// each the account code, the date as YYMMDD and the amount text, padded to
// 22 characters and appended to the current work file.  A work file is
// closed and the next one created as soon as it holds 1,499 records; a
// fourth work file is beyond the program's capacity.
#include <optional>
#include <vector>

#include "common/print.h"
#include "common/record_file.h"
#include "common/screen.h"
#include "common/values.h"
#include "ledger_sort/ledger_sort_state.h"

namespace {

// 1-based position of the first `c` at or after `start`, else 0.
int position_of(char c, const std::string& text, int start) {
  if (start < 1) start = 1;
  if (start > static_cast<int>(text.size())) return 0;
  auto at = text.find(c, start - 1);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// The entry length of the record header (positions 6-8), to the nearest
// whole number; a huge value stands for "the rest of the line".
int entry_length(const std::string& line) {
  Decimal value = parse_number(mid(line, 6, 3));
  if (value > Decimal(30000)) return 30000;
  if (value < Decimal(-30000)) return 0;
  return value.to_integer();
}

// The sort records of one entry that is not deleted, in the order the entry
// gives them; nothing when the entry lacks the "*" of its memorandum and
// amount fields or would give a record longer than 22 characters.
std::optional<std::vector<std::string>> sort_records_of(const std::string& entry,
                                                        const std::string& date_key) {
  int first = position_of('*', entry, 16);
  int second = first ? position_of('*', entry, first + 1) : 0;
  int third = second ? position_of('*', entry, second + 1) : 0;
  if (third == 0) return std::nullopt;
  std::string amount = mid(entry, second + 1, third - second - 1);

  std::vector<std::string> records;
  if (mid(entry, 17, 1) == "C") {
    int tilde = position_of('~', entry, 17);
    std::string account = tilde ? mid(entry, tilde + 1, 4) : "100 ";
    records.push_back(account + date_key + "-" + amount);
  }
  int star = third;
  while (true) {
    int next = position_of('*', entry, star + 1);
    if (next == 0) break;
    std::string field = mid(entry, star + 1, next - star - 1);
    if (field.size() < 2) break;
    records.push_back(mid(field, 1, 4) + date_key + mid(field, 6));
    star = next;
  }
  for (const std::string& record : records) {
    if (static_cast<int>(record.size()) > sort_record_length) return std::nullopt;
    // An amount beyond the range of numbers stops the program here, where
    // the file and line that hold it are known, not in the middle of the
    // general ledger.
    parse_number(mid(record, 11));
  }
  return records;
}

// An entry that cannot be split ends its line; the entries before it stay.
void report_bad_entry(const std::string& line) {
  print_line("BAD ENTRY " + mid(line, 1, 8) + " - REST OF LINE SKIPPED");
}

}  // namespace

void split_entries(std::string line) {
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
    std::string entry = mid(line, 1, length);
    if (mid(entry, 17, 1) != "X") {
      std::string date_key = mid(line, 15, 2) + mid(line, 9, 2) + mid(line, 12, 2);
      auto records = sort_records_of(entry, date_key);
      if (!records) {
        report_bad_entry(line);
        return;
      }
      for (const std::string& record : *records) write_sort_record(record);
    }
    step_marker = "AT 500";
    bool another = static_cast<int>(line.size()) >= length + 6 &&
                   static_cast<unsigned char>(line[length]) >= '0';
    if (!another) return;
    line.erase(0, length);
  }
}

void write_sort_record(std::string record) {
  step_marker = "AT 600";
  record.resize(sort_record_length, ' ');
  write_record(work_file_no, {record});
  ++records_in_file;
  if (records_in_file == work_file_capacity) next_work_file();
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
