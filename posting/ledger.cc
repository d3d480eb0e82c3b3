// The transaction ledger: every entry of the transaction file in date order,
// one block of lines per entry.  The texts of the records are held as views
// of the open transaction file, and one packed sort key per entry (year,
// month, day, the kind and the four characters after it, record number,
// entry number); the keys are sorted and each entry is taken from its
// record's text when its turn comes.  The table of keys grows with the
// file, so a transaction file of any size is listed and posted whole.
#include <algorithm>
#include <utility>

#include "common/entries.h"
#include "common/fatal.h"
#include "common/print.h"
#include "common/record_file.h"
#include "common/report_frame.h"
#include "common/values.h"
#include "posting/posting_state.h"

namespace {

// "DB" or "CR" for a split: assets and expenses are debits when zero or
// positive, the other classes credits when positive.
const char* side_label(const EntrySplit& split) {
  const int account_class = code_class(split.code);
  if (account_class == 1 || account_class == 5) return split.amount.is_negative() ? "CR" : "DB";
  return !split.amount.is_zero() && !split.amount.is_negative() ? "CR" : "DB";  // above zero
}

void list_split(const EntrySplit& split) {
  print_items({tab(54), split.code, tab(62), in_picture(report_picture, split.amount), " ",
               side_label(split)});
  next_line();
}

}  // namespace

void use_ledger_style() {
  report_style = ReportStyle{};
  report_style.title = TitleLayout::transaction_ledger;
  report_style.fill_lines_counted = true;
  report_style.discard_waiting_keys = true;
}

// Every table is made at its full size before it is filled: a table that
// grows is copied and touches new memory at every step.  The entries that
// the system writes hold at least 21 characters each, so the record texts'
// length gives room enough for the keys of a well-formed file (a damaged
// one only makes the table grow); room reserved and never written is never
// touched.
int load_entry_keys() {
  constexpr std::size_t shortest_entry = 21;
  on_end_of_file(transaction_file_no);
  const std::size_t records = static_cast<std::size_t>(record_count(transaction_file_no));
  record_texts.clear();
  record_texts.reserve(records + 1);
  record_texts.emplace_back();
  std::size_t text_length = 0;
  std::string_view text;
  for (int record_no = 1;; ++record_no) {
    try {
      read_items(transaction_file_no, record_no, {&text});
    } catch (const EndOfData&) {
      break;
    }
    record_texts.push_back(text);
    text_length += text.size();
  }
  entry_keys.clear();
  entry_keys.reserve(text_length / shortest_entry + records + 1);
  entry_keys.emplace_back();
  // Each key is given the text of the entry it names now, while the keys
  // stand in the order of the file: the entries are then taken in date
  // order, from all over the file, without looking anything up.  A key
  // names an entry of its own record (found by stepping once through the
  // record) unless the file was changed by other means.
  std::vector<EntrySpan> spans;
  for (std::size_t record_no = 1; record_no < record_texts.size(); ++record_no) {
    const std::string_view record = record_texts[record_no];
    const std::size_t keys_before = entry_keys.size();
    add_record_keys(record, entry_keys);
    const int pieces = static_cast<int>(entry_keys.size() - keys_before);
    spans.clear();
    add_record_entries(record, pieces, spans);
    for (std::size_t k = keys_before; k < entry_keys.size(); ++k) {
      EntryKey& key = entry_keys[k];
      std::string_view entry;
      if (key.record_no == static_cast<int>(record_no) && key.entry_no >= 1 &&
          key.entry_no <= pieces) {
        entry = entry_at(record, spans[static_cast<std::size_t>(key.entry_no - 1)]);
      } else if (key.record_no >= 1 && key.record_no < static_cast<int>(record_texts.size())) {
        entry = record_entry(record_texts[static_cast<std::size_t>(key.record_no)], key.entry_no);
      }
      key.entry_text = entry.data();
      key.entry_length = static_cast<std::uint16_t>(entry.size());
    }
  }
  return static_cast<int>(entry_keys.size()) - 1;
}

// Keys equal in the ordering are the same text, so the sorted table is the
// same whatever the method.
// When every key has one length (every entry whole, as the system writes
// them), the ordering is that of their characters alone.
void sort_entry_keys(int n) {
  if (n < 2) return;
  const auto first = entry_keys.begin() + 1;
  const auto last = first + n;
  if (std::all_of(first, last, [&](const EntryKey& key) { return key.length == first->length; })) {
    // The two words compared as one 128-bit number.
    const auto word = [](const EntryKey& key) {
      return static_cast<unsigned __int128>(key.high) << 64 | key.low;
    };
    std::sort(first, last,
              [&word](const EntryKey& a, const EntryKey& b) { return word(a) < word(b); });
  } else {
    std::sort(first, last, [](const EntryKey& a, const EntryKey& b) { return key_less(a, b); });
  }
}

std::string_view fetch_entry(const EntryKey& key) {
  if (key.record_no < 1 || key.record_no >= static_cast<int>(record_texts.size()))
    raise_error("EF");
  return std::string_view(key.entry_text, key.entry_length);
}

void list_entry(int item_no, const EntryParts& parts) {
  if (parts.kind == "X") {
    print_items({item_no, comma, "RECORD DELETED"});
    next_line();
    return;
  }
  std::string check_text;
  std::string_view kind_text;
  if (parts.kind == "C") {
    check_text = "CK # ";
    check_text += parts.check_no;
    kind_text = check_text;
  }
  if (parts.kind == "D") kind_text = "DEPOSIT";
  if (parts.kind == "P") kind_text = "ADJUSTMENT";
  std::size_t next_split = 0;
  if (parts.kind == "C") {
    print_items({item_no, tab(7), parts.date, tab(16), kind_text, tab(28), parts.memorandum,
                 tab(54), parts.check_account, tab(62),
                 in_picture(report_picture, Decimal(0) - parse_number(parts.amount_text)), " ",
                 "CR"});
  } else {
    const EntrySplit first = parts.splits.empty() ? EntrySplit{} : parts.splits[0];
    next_split = 1;
    print_items({item_no, tab(7), parts.date, tab(16), kind_text, tab(28), parts.memorandum,
                 tab(54), first.code, tab(62), in_picture(report_picture, first.amount), " ",
                 side_label(first)});
  }
  next_line();
  for (; next_split < parts.splits.size(); ++next_split) list_split(parts.splits[next_split]);
  print_items({" "});  // the blank line after the entry
  next_line();
}
