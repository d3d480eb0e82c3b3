// Reading a transaction entry of the transaction file.  An entry is one text:
// the record header (record number, entry number, entry length), the date
// MM/DD/YY, the kind, for a check its number, "~" and the check account
// code, and then fields each ended by "*": the memorandum, the amount and
// the splits (account code "=" amount); one more "*" ends the entry.  The
// ledger and the posting both take an entry apart here, and they take any
// text without failing: a damaged entry gives empty or zero parts.
#include <algorithm>

#include "common/values.h"
#include "posting/posting_state.h"

std::string_view mid_view(std::string_view text, int start, int count) {
  const int length = static_cast<int>(text.size());
  if (start < 1) {
    count += start - 1;
    start = 1;
  }
  if (count <= 0 || start > length) return {};
  return text.substr(start - 1, std::min(count, length - start + 1));
}

std::string mid(const std::string& text, int start, int count) {
  return std::string(mid_view(text, start, count));
}

int whole_number(std::string_view text) {
  // The record header's fields are plain digits: read them directly.
  if (!text.empty() && text.size() <= 4 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
  }
  const Decimal value = parse_number(text);
  if (value > Decimal(32767)) return 32767;
  if (value < Decimal(-32768)) return -32768;
  return value.to_integer();
}

bool has_code(const std::string& entry, const std::string& code) {
  return code.size() == std::min<std::size_t>(entry.size(), 4) && entry.compare(0, code.size(), code) == 0;
}

int code_class(const std::string& code) {
  if (code.empty() || code[0] < '1' || code[0] > '5') return 0;
  return code[0] - '0';
}

namespace {

// The text from `at` (0-based) up to the next "*", and `at` moved past that
// "*".  False when no "*" follows: the field is not complete.
bool next_field(std::string_view entry, std::size_t& at, std::string_view& field) {
  if (at > entry.size()) return false;
  const std::size_t star = entry.find('*', at);
  if (star == std::string_view::npos) return false;
  field = entry.substr(at, star - at);
  at = star + 1;
  return true;
}

EntrySplit split_of(std::string_view field) {
  EntrySplit split;
  split.code = field.substr(0, 4);
  const std::size_t equals = field.find('=');
  if (equals != std::string_view::npos) split.amount = parse_number(field.substr(equals + 1));
  return split;
}

// Reads the entry into `parts`, whose tables are reused.
void read_entry_parts(std::string_view entry, EntryParts& parts) {
  parts.date = mid_view(entry, 9, 8);
  parts.kind = mid_view(entry, 17, 1);
  parts.check_no.clear();
  parts.check_account.clear();
  parts.memorandum.clear();
  parts.amount_text.clear();
  parts.splits.clear();
  std::size_t at = std::min<std::size_t>(17, entry.size());
  std::string_view field;
  if (!next_field(entry, at, field)) return;
  if (parts.kind == "C") {
    const std::size_t tilde = field.find('~');
    parts.check_no = field.substr(0, tilde);
    if (tilde != std::string_view::npos) parts.check_account = mid_view(entry, 18 + static_cast<int>(tilde) + 1, 4);
  }
  if (!next_field(entry, at, field)) return;
  parts.memorandum = field;
  if (!next_field(entry, at, field)) return;
  parts.amount_text = field;
  while (next_field(entry, at, field) && !field.empty()) parts.splits.push_back(split_of(field));
}

}  // namespace

const EntryParts& entry_parts(const std::string& entry) {
  if (!entry_parsed || entry != parsed_entry) {
    read_entry_parts(entry, parsed_parts);
    parsed_entry = entry;
    entry_parsed = true;
  }
  return parsed_parts;
}
