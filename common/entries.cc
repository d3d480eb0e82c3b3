// Reading and posting transaction entries (see entries.h).
//
// An entry that could only come from a file changed by other means is kept
// out of the books rather than posted in part: an entry whose month is not
// 1 to 12 posts nothing at all, and a split whose class digit is not 1 to 5
// posts nothing.  The ledger still lists both as they stand.
#include "common/entries.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/chart.h"
#include "common/values.h"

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

namespace {

// whole_number of the `count` (2 or 3) characters of `text` from `at`
// (0-based), as far as they reach: read directly when they are all there
// and all digits.
inline int header_number(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count <= text.size()) {
    const unsigned char* c = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const unsigned d0 = c[0] - 48u, d1 = c[1] - 48u;
    if (count == 2) {
      if (d0 <= 9 && d1 <= 9) return static_cast<int>(d0 * 10 + d1);
    } else {
      const unsigned d2 = c[2] - 48u;
      if (d0 <= 9 && d1 <= 9 && d2 <= 9) return static_cast<int>(d0 * 100 + d1 * 10 + d2);
    }
  }
  return whole_number(at < text.size() ? text.substr(at, count) : std::string_view());
}

// The text from `at` (0-based) up to the next "*", and `at` moved past that
// "*".  False when no "*" follows: the field is not complete.  `last` is
// the position of the entry's last "*", where every look stops at the
// latest.
[[gnu::always_inline]] inline bool next_field(std::string_view entry, std::size_t last,
                                              std::size_t& at, std::string_view& field) {
  if (at > last) return false;
  std::size_t star = at;
  while (entry[star] != '*') ++star;
  field = std::string_view(entry.data() + at, star - at);
  at = star + 1;
  return true;
}

// The position of the first "**" in `text` at or after `at`, or npos.
// Where the processor compares 16 characters at once, 16 positions are
// looked at in each step, as long as 17 characters are left: the
// characters from a position and from the next are compared with "*", and
// the first position where both are "*" is the answer.  The rest of the
// text is looked at one pair at a time: every second character, each pair
// of characters holding one of them, and a "*" found is tried with the
// character before it first; two of them are looked at in each step.
[[gnu::always_inline]] inline std::size_t double_star(std::string_view text, std::size_t at) {
  const std::size_t n = text.size();
#if defined(__SSE2__)
  {
    const char* const s = text.data();
    const __m128i star = _mm_set1_epi8('*');
    for (; at + 17 <= n; at += 16) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at + 1));
      const unsigned both = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, star), _mm_cmpeq_epi8(next, star))));
      if (both != 0) return at + static_cast<std::size_t>(std::countr_zero(both));
    }
  }
#endif
  std::size_t i = at + 1;
  for (; i + 2 < n; i += 4) {
    if (text[i] == '*') {
      if (text[i - 1] == '*') return i - 1;
      if (text[i + 1] == '*') return i;
    }
    if (text[i + 2] == '*') {
      if (text[i + 1] == '*') return i + 1;
      if (i + 3 < n && text[i + 3] == '*') return i + 2;
    }
  }
  for (; i < n; i += 2) {
    if (text[i] != '*') continue;
    if (text[i - 1] == '*') return i - 1;
    if (i + 1 < n && text[i + 1] == '*') return i;
  }
  return std::string_view::npos;
}

// A split field of an entry: it stands after the header and three fields,
// more than 8 characters into the entry's text.
EntrySplit split_of(std::string_view field) {
  EntrySplit split;
  split.code = field.substr(0, 4);
  // The "=" follows the 4 characters of the code.
  const std::size_t equals = field.size() > 4 && field[4] == '=' ? std::size_t(4) : field.find('=');
  if (equals != std::string_view::npos)
    split.amount = parse_number_within(field.substr(equals + 1));
  return split;
}

}  // namespace

void read_entry_parts(std::string_view entry, EntryParts& parts) {
  if (entry.size() >= 17) {
    parts.date = entry.substr(8, 8);
    parts.kind = entry.substr(16, 1);
  } else {
    parts.date = mid_view(entry, 9, 8);
    parts.kind = mid_view(entry, 17, 1);
  }
  parts.check_no = {};
  parts.check_account = {};
  parts.memorandum = {};
  parts.amount_text = {};
  parts.splits.clear();
  const std::size_t last = entry.rfind('*');
  if (last == std::string_view::npos) return;
  std::size_t at = std::min<std::size_t>(17, entry.size());
  std::string_view field;
  if (!next_field(entry, last, at, field)) return;
  if (parts.kind == "C") {
    const std::size_t tilde = field.find('~');
    parts.check_no = field.substr(0, tilde);
    if (tilde != std::string_view::npos)
      parts.check_account = mid_view(entry, 18 + static_cast<int>(tilde) + 1, 4);
  }
  if (!next_field(entry, last, at, field)) return;
  parts.memorandum = field;
  if (!next_field(entry, last, at, field)) return;
  parts.amount_text = field;
  while (next_field(entry, last, at, field) && !field.empty())
    parts.splits.push_back(split_of(field));
}

namespace {

// entry_key, folded into the cut of a record.
[[gnu::always_inline]] inline EntryKey entry_key_of(std::string_view entry) {
  if (std::endian::native == std::endian::little && entry.size() >= 21) {
    // A whole entry: the key's characters taken from three words of it
    // (characters 1-8, 9-16 and 14-21; the first character is the lowest
    // byte of a word) and put in their order: 15-16, 9-10, 12-13, 17-21,
    // 1-5.  The record and entry numbers are characters 1-3 and 4-5.
    const std::uint64_t front = eight_characters(entry.data());
    const std::uint64_t middle = eight_characters(entry.data() + 8);
    const std::uint64_t back = eight_characters(entry.data() + 13);
    const std::uint64_t first = (middle >> 48 & 0xffff) | (middle & 0xffff) << 16 |
                                (middle >> 24 & 0xffff) << 32 | (back >> 24 & 0xffff) << 48;
    const std::uint64_t second = (back >> 40 & 0xffffff) | (front & 0xffffffffffu) << 24;
    EntryKey key;
    key.length = 16;
    key.high = __builtin_bswap64(first);
    key.low = __builtin_bswap64(second);
    key.record_no = static_cast<std::int16_t>(header_number(entry, 0, 3));
    key.entry_no = static_cast<std::int16_t>(header_number(entry, 3, 2));
    return key;
  }
  char text[16] = {};
  std::size_t length = 0;
  if (entry.size() >= 21) {
    // A whole entry: every part of the key stands in it.
    std::memcpy(text, entry.data() + 14, 2);
    std::memcpy(text + 2, entry.data() + 8, 2);
    std::memcpy(text + 4, entry.data() + 11, 2);
    std::memcpy(text + 6, entry.data() + 16, 5);
    std::memcpy(text + 11, entry.data(), 5);
    length = 16;
  } else {
    for (auto [start, count] : {std::pair{15, 2}, {9, 2}, {12, 2}, {17, 5}, {1, 3}, {4, 2}}) {
      const std::string_view part = mid_view(entry, start, count);
      if (part.empty()) continue;
      std::memcpy(text + length, part.data(), part.size());
      length += part.size();
    }
  }
  EntryKey key;
  key.length = static_cast<std::uint16_t>(length);
  key.high = big_endian_at(text);
  key.low = big_endian_at(text + 8);
  const std::string_view key_view(text, length);
  key.record_no = static_cast<std::int16_t>(header_number(key_view, 11, 3));
  key.entry_no = static_cast<std::int16_t>(header_number(key_view, 14, 2));
  return key;
}

}  // namespace

EntryKey entry_key(std::string_view entry) { return entry_key_of(entry); }

std::string key_text(const EntryKey& key) {
  std::string text(key.length, ' ');
  for (std::size_t k = 0; k < key.length; ++k) {
    const std::uint64_t word = k < 8 ? key.high : key.low;
    text[k] = static_cast<char>(word >> (8 * (7 - k % 8)) & 0xff);
  }
  return text;
}

namespace {

// Calls `piece` with each piece of a record's text, cut from the front: a
// piece runs up to the first "*" of the first "**"; the record is done when
// what follows is empty or begins with a blank.
template <class Piece>
[[gnu::always_inline]] inline void for_each_piece(std::string_view text, Piece&& piece) {
  std::size_t at = 0;
  while (true) {
    const std::size_t end = double_star(text, at);
    if (end == std::string_view::npos) {
      piece(text.substr(at));
      return;
    }
    piece(text.substr(at, end + 1 - at));
    at = end + 2;
    if (at >= text.size() || text[at] == ' ') return;
  }
}

}  // namespace

// The cut of for_each_piece, written out: the posting run's cut of every
// record is quicker so.
void add_record_keys(std::string_view text, std::vector<EntryKey>& keys) {
  std::size_t at = 0;
  while (true) {
    const std::size_t end = double_star(text, at);
    if (end == std::string_view::npos) {
      keys.push_back(entry_key_of(text.substr(at)));
      return;
    }
    keys.push_back(entry_key_of(text.substr(at, end + 1 - at)));
    at = end + 2;
    if (at >= text.size() || text[at] == ' ') return;
  }
}

namespace {

// The length field of the entry that starts at `p` (from 1) in `record`.
int entry_length(std::string_view record, int p) {
  if (p < 1) return whole_number(mid_view(record, p + 5, 3));
  return header_number(record, static_cast<std::size_t>(p) + 4, 3);
}

}  // namespace

std::string_view record_entry(std::string_view record, int entry_no) {
  int p = 1;
  for (int k = 1; k <= entry_no - 1; ++k) p += entry_length(record, p);
  return mid_view(record, p, entry_length(record, p));
}

void add_record_entries(std::string_view record, int count, std::vector<EntrySpan>& entries) {
  const int size = static_cast<int>(record.size());
  int p = 1;
  for (int k = 1; k <= count; ++k) {
    const int length = entry_length(record, p);
    if (p >= 1 && length > 0 && p - 1 + length <= size) {  // the whole entry within the record
      entries.push_back({static_cast<std::uint16_t>(p - 1), static_cast<std::uint16_t>(length)});
      p += length;
      continue;
    }
    const std::string_view entry = mid_view(record, p, length);
    entries.push_back({static_cast<std::uint16_t>(entry.empty() ? 0 : entry.data() - record.data()),
                       static_cast<std::uint16_t>(entry.size())});
    p += length;
  }
}

std::vector<std::string_view> transaction_entries(const std::vector<std::string>& records) {
  std::vector<std::string_view> entries;
  std::vector<std::pair<int, int>> named;  // the record and entry each piece names
  std::vector<EntrySpan> spans;
  const int record_count = static_cast<int>(records.size());
  for (int record_no = 1; record_no < record_count; ++record_no) {
    const std::string_view record = records[static_cast<std::size_t>(record_no)];
    named.clear();
    for_each_piece(record, [&named](std::string_view piece) {
      if (piece.size() >= 21) {  // a whole entry: its header as its key reads it
        named.emplace_back(header_number(piece, 0, 3), header_number(piece, 3, 2));
      } else {
        const EntryKey key = entry_key_of(piece);
        named.emplace_back(key.record_no, key.entry_no);
      }
    });
    // The entries of this record, stepped through once, for the pieces that
    // name an entry of their own record.
    const int pieces = static_cast<int>(named.size());
    spans.clear();
    add_record_entries(record, pieces, spans);
    for (const auto& [named_record, entry_no] : named) {
      if (named_record <= 0 || named_record >= record_count) continue;
      if (named_record == record_no && entry_no >= 1 && entry_no <= pieces)
        entries.push_back(entry_at(record, spans[static_cast<std::size_t>(entry_no - 1)]));
      else
        entries.push_back(record_entry(records[static_cast<std::size_t>(named_record)], entry_no));
    }
  }
  return entries;
}

EntryBooks chart_books() {
  EntryBooks books;
  for (int account_class = 1; account_class <= 5; ++account_class) {
    books.accounts[account_class] = &class_accounts(account_class);
    books.counts[account_class] = class_count(account_class);
    if (account_class <= 3)
      books.balances[account_class] = &class_balances(account_class);
    else
      books.amounts[account_class] = &class_amounts(account_class);
  }
  index_books(books);
  return books;
}

void build_code_index(CodeIndex& index, const std::vector<std::pair<std::uint64_t, int>>& entries) {
  // The positions of one code together, in the order given.
  std::vector<std::pair<std::uint64_t, int>> sorted = entries;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t slots = 8;
  while (slots < 2 * sorted.size()) slots *= 2;
  index.slots.assign(slots, CodeIndex::Slot{});
  index.positions.clear();
  index.positions.reserve(sorted.size());
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    const std::uint64_t number = sorted[k].first;
    if (k == 0 || number != sorted[k - 1].first) {
      std::size_t slot = CodeIndex::slot_of(number, slots);
      while (index.slots[slot].number != CodeIndex::none_number) slot = (slot + 1) & (slots - 1);
      index.slots[slot].number = number;
      index.slots[slot].first = static_cast<int>(index.positions.size());
    }
    index.positions.push_back(sorted[k].second);
    if (k + 1 == sorted.size() || sorted[k + 1].first != number) {
      std::size_t slot = CodeIndex::slot_of(number, slots);
      while (index.slots[slot].number != number) slot = (slot + 1) & (slots - 1);
      CodeIndex::Slot& held = index.slots[slot];
      held.count = static_cast<std::uint32_t>(index.positions.size()) -
                   static_cast<std::uint32_t>(held.first);
      if (held.count == 1) held.first = index.positions.back();
    }
  }
}

void index_books(EntryBooks& books) {
  std::vector<std::pair<std::uint64_t, int>> entries;
  for (int account_class = 1; account_class <= 5; ++account_class) {
    entries.clear();
    const std::vector<std::string>* accounts = books.accounts[account_class];
    const int count = accounts == nullptr ? 0
                                          : std::min(books.counts[account_class],
                                                     static_cast<int>(accounts->size()) - 1);
    for (int i = 1; i <= count; ++i)
      entries.emplace_back(code_number(std::string_view((*accounts)[i]).substr(0, 4)), i);
    build_code_index(books.code_positions[account_class], entries);
    if (account_class == 1) {
      for (auto& [number, i] : entries)
        number = code_number(std::string_view((*accounts)[i]).substr(0, 3));
      build_code_index(books.check_positions, entries);
    }
  }
}

int check_account_index(const EntryBooks& books, std::string_view check_account) {
  const std::vector<std::string>* assets = books.accounts[1];
  const int count =
      assets == nullptr ? 0 : std::min(books.counts[1], static_cast<int>(assets->size()) - 1);
  const std::span<const int> found =
      indexed_positions(books.check_positions, code_number(check_account.substr(0, 3)));
  if (!found.empty()) return found[0];
  return count >= 1 ? 1 : 0;
}

void post_split(EntryBooks& books, const EntrySplit& split, int month) {
  const int account_class = code_class(split.code);
  if (account_class == 0) return;
  for (int i : code_accounts(books, account_class, split.code)) {
    if (account_class <= 3) {
      if (books.balances[account_class] != nullptr)
        (*books.balances[account_class])[i] += split.amount;
    } else if (month >= 1 && month <= 12 && books.amounts[account_class] != nullptr) {
      (*books.amounts[account_class])[i][month] += split.amount;
    }
  }
}

void post_entry(EntryBooks& books, std::string_view entry, const EntryParts& parts) {
  if (parts.kind == "X") return;
  const int month = header_number(entry, 8, 2);
  if (month < 1 || month > 12) return;
  if (parts.kind == "C") {
    const int i = check_account_index(books, parts.check_account);
    if (i > 0 && books.balances[1] != nullptr)
      (*books.balances[1])[i] -= parse_number_within(parts.amount_text);
  }
  for (const EntrySplit& split : parts.splits) post_split(books, split, month);
}
