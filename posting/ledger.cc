// The transaction ledger: every entry of the transaction file in date order,
// one block of lines per entry.  The texts of the records are held as views
// of the open transaction file, and one packed sort key per entry (year,
// month, day, the kind and the four characters after it, record number,
// entry number); the keys are sorted and each entry is taken from its
// record's text when its turn comes.  The table of keys grows with the
// file, so a transaction file of any size is listed and posted whole.
#include <algorithm>
#include <array>
#include <cstdint>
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
  print_items(tab(54), split.code, tab(62), in_picture(report_picture, split.amount), " ",
              side_label(split));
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

namespace {

// The two words of a key as one 128-bit number: keys of one length compare
// as their characters do.
inline unsigned __int128 key_word(const EntryKey& key) {
  return static_cast<unsigned __int128>(key.high) << 64 | key.low;
}
inline bool word_less(const EntryKey& a, const EntryKey& b) { return key_word(a) < key_word(b); }

// Sorts keys[0..n) of one length.  The keys are first put into groups by the
// highest bits of their first words that are not the same in every key (at
// most 11 of them; in a file of one year the month and the day): a count of
// each group's keys, each key's place in its group in turn, and the keys
// moved to their places, each once, along the cycles of that order.  Keys
// of different groups are then in order: their first differing bit is
// among those bits, all above being the same in every key.  Then each group
// is sorted by itself, with a few comparisons.
void sort_in_groups(EntryKey* keys, std::size_t n) {
  std::uint64_t differing = 0;
  for (std::size_t i = 0; i < n; ++i) differing |= keys[i].high ^ keys[0].high;
  // The group bits: the highest bits of the first word that are not the
  // same in every key, at most 11, the highest first.
  std::array<int, 11> chosen{};
  int bits = 0;
  for (int b = 63; b >= 0 && bits < 11; --b) {
    if (differing >> b & 1) chosen[static_cast<std::size_t>(bits++)] = b;
  }
  // A key's group from its first word: for each character that holds a
  // group bit, a table of the group bits its values give.
  std::array<std::array<std::uint16_t, 256>, 8> group_bits{};
  int first_character = 8, last_character = -1;
  for (int k = 0; k < bits; ++k) {
    const int b = chosen[static_cast<std::size_t>(k)];
    const int character = 7 - b / 8;
    const auto bit = static_cast<std::uint16_t>(1u << (bits - 1 - k));
    for (unsigned v = 0; v < 256; ++v) {
      if (v >> (b % 8) & 1) group_bits[static_cast<std::size_t>(character)][v] |= bit;
    }
    first_character = std::min(first_character, character);
    last_character = std::max(last_character, character);
  }
  const auto group_of = [&](const EntryKey& key) {
    unsigned group = 0;
    for (int character = first_character; character <= last_character; ++character)
      group |=
          group_bits[static_cast<std::size_t>(character)][key.high >> (8 * (7 - character)) & 0xff];
    return group;
  };
  const std::size_t groups = std::size_t(1) << bits;
  std::vector<std::uint32_t> start(groups + 1, 0);
  // place[i]: first the group of key i, then the place it moves to.
  std::vector<std::uint32_t> place(n);
  for (std::size_t i = 0; i < n; ++i) {
    place[i] = group_of(keys[i]);
    ++start[place[i] + 1];
  }
  for (std::size_t g = 0; g < groups; ++g) start[g + 1] += start[g];
  {
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < n; ++i) place[i] = next[place[i]]++;
  }
  // Each key to its place along the cycles of the order: the key held is
  // put at its place and the key found there is held next.
  for (std::size_t i = 0; i < n; ++i) {
    if (place[i] == i) continue;
    EntryKey held = keys[i];
    std::size_t to = place[i];
    place[i] = static_cast<std::uint32_t>(i);
    while (to != i) {
      const EntryKey found = keys[to];
      keys[to] = held;
      held = found;
      const std::size_t after = place[to];
      place[to] = static_cast<std::uint32_t>(to);
      to = after;
    }
    keys[i] = held;
  }
  for (std::size_t g = 0; g < groups; ++g) {
    if (start[g + 1] - start[g] > 1) std::sort(keys + start[g], keys + start[g + 1], word_less);
  }
}

}  // namespace

// Keys equal in the ordering are the same text, naming the same entry, so
// the sorted table is the same whatever the method.  When every key has
// one length (every entry whole, as the system writes them), the ordering
// is that of their characters alone.
void sort_entry_keys(int n) {
  if (n < 2) return;
  const auto first = entry_keys.begin() + 1;
  const auto last = first + n;
  if (!std::all_of(first, last, [&](const EntryKey& key) { return key.length == first->length; })) {
    std::sort(first, last, [](const EntryKey& a, const EntryKey& b) { return key_less(a, b); });
  } else if (n < 64) {
    std::sort(first, last, word_less);
  } else {
    sort_in_groups(&*first, static_cast<std::size_t>(n));
  }
}

std::string_view fetch_entry(const EntryKey& key) {
  if (key.record_no < 1 || key.record_no >= static_cast<int>(record_texts.size()))
    raise_error("EF");
  return std::string_view(key.entry_text, key.entry_length);
}

void list_entry(int item_no, const EntryParts& parts) {
  if (parts.kind == "X") {
    print_items(item_no, comma, "RECORD DELETED");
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
    print_items(item_no, tab(7), parts.date, tab(16), kind_text, tab(28), parts.memorandum, tab(54),
                parts.check_account, tab(62),
                in_picture(report_picture, Decimal(0) - parse_number_within(parts.amount_text)),
                " ", "CR");
  } else {
    const EntrySplit first = parts.splits.empty() ? EntrySplit{} : parts.splits[0];
    next_split = 1;
    print_items(item_no, tab(7), parts.date, tab(16), kind_text, tab(28), parts.memorandum, tab(54),
                first.code, tab(62), in_picture(report_picture, first.amount), " ",
                side_label(first));
  }
  next_line();
  for (; next_split < parts.splits.size(); ++next_split) list_split(parts.splits[next_split]);
  print_items(" ");  // the blank line after the entry
  next_line();
}
