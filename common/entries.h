// Transaction entries: taking an entry of the transaction file apart, and
// posting it into a set of balances by the rules of the posting run.  The
// posting run, the current balances of the main program and the command-line
// program all read and post entries here, so that they agree on every
// figure.
//
// An entry is one text: the record header (record number, entry number,
// entry length), the date MM/DD/YY, the kind, for a check its number, "~"
// and the check account code, and then fields each ended by "*": the
// memorandum, the amount and the splits (account code "=" amount); one more
// "*" ends the entry.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/library_state.h"

// Characters `start` (from 1) to `start` + `count` - 1 of `text`, as far as
// the text reaches; "" when the range lies outside it.
std::string mid(const std::string& text, int start, int count = 32767);
inline std::string_view mid_view(std::string_view text, int start, int count) {
  const int length = static_cast<int>(text.size());
  if (start < 1) {
    count += start - 1;
    start = 1;
  }
  if (count <= 0 || start > length) return {};
  return text.substr(static_cast<std::size_t>(start - 1),
                     static_cast<std::size_t>(std::min(count, length - start + 1)));
}
// Whole number of a short text (a month, a record number): its value
// rounded to an integer, held within -32768..32767.
int whole_number(std::string_view text);
// True when the account code of `entry` (its first 4 characters) is `code`.
inline bool has_code(std::string_view entry, std::string_view code) {
  return code.size() == std::min<std::size_t>(entry.size(), 4) &&
         entry.compare(0, code.size(), code) == 0;
}
// The class digit of an account code: 1 to 5, or 0 for anything else.
inline int code_class(std::string_view code) {
  if (code.empty() || code[0] < '1' || code[0] > '5') return 0;
  return code[0] - '0';
}

// ---- The parts of one transaction entry ----
// The parts are views of the entry's text: they hold as long as that text
// is kept unchanged.  The fields (the memorandum, the amount, the splits)
// stand after the 17 characters of the header, the date and the kind, so
// that an amount can be read by parse_number_within.
struct EntrySplit {
  std::string_view code;  // account code, 4 characters
  Decimal amount;         // signed on the account's normal side
};
struct EntryParts {
  std::string_view kind;           // "C", "D", "P" or "X"
  std::string_view date;           // MM/DD/YY
  std::string_view check_no;       // checks: the characters up to the "~"
  std::string_view check_account;  // checks: the 4 characters after the "~"
  std::string_view memorandum;
  std::string_view amount_text;
  std::vector<EntrySplit> splits;
};
// Reads `entry` into `parts`, whose tables are reused.  Any text is taken
// without failing: a damaged entry gives empty or zero parts.
void read_entry_parts(std::string_view entry, EntryParts& parts);

// The sort key of the posting run for one entry is a text of 16 characters:
// year, month, day, the kind and the four characters after it, record
// number, entry number (fewer when the entry is cut short).  It is held
// packed for comparing: its characters in two numbers, the first character
// in the highest byte and zero past the end, so that keys of one length
// compare as their texts do; with the record number and entry number that
// the key names.
struct EntryKey {
  std::uint64_t high = 0;  // characters 1 to 8
  std::uint64_t low = 0;   // characters 9 to 16
  // The text of the entry the key names, where a reader has found it (the
  // posting run, before it sorts the keys); none until then.
  const char* entry_text = nullptr;
  std::int16_t record_no = 0;
  std::int16_t entry_no = 0;
  std::uint16_t entry_length = 0;
  // 16 bits, so that a key is 32 bytes of data and is copied as two whole
  // halves (31 bytes are copied as two overlapping halves, and reading the
  // second back soon after waits for both writes to be done).
  std::uint16_t length = 0;
};
EntryKey entry_key(std::string_view entry);
// The key's text again.
std::string key_text(const EntryKey& key);
// The system's text ordering of the keys' texts: the shorter first, then
// character by character by code.  Keys are equal in it only when their
// texts are the same, and then they name the same record and entry.
inline bool key_less(const EntryKey& a, const EntryKey& b) {
  if (a.length != b.length) return a.length < b.length;
  if (a.high != b.high) return a.high < b.high;
  return a.low < b.low;
}
// Cuts the entries of one record's text from the front and adds a sort key
// for each to `keys`.  An entry runs up to the first "*" of the first "**";
// a record is done when what follows is empty or begins with a blank.
void add_record_keys(std::string_view text, std::vector<EntryKey>& keys);
// The entry that record text `record` holds as its entry `entry_no`: found
// by stepping by entry lengths from the front.
std::string_view record_entry(std::string_view record, int entry_no);
// Where an entry stands in its record's text: its first character (from 0)
// and its length.  A record's text is at most a record long (255 characters
// in the transaction file), far within these numbers.
struct EntrySpan {
  std::uint16_t start = 0;
  std::uint16_t length = 0;
};
// The entry that `span` marks in `record`, the text it was found in.
inline std::string_view entry_at(std::string_view record, EntrySpan span) {
  return std::string_view(record.data() + span.start, span.length);
}
// Adds where record_entry(record, 1) to record_entry(record, count) stand
// to `entries`, stepping once through the record.  The record's text must
// be shorter than 65,536 characters.
void add_record_entries(std::string_view record, int count, std::vector<EntrySpan>& entries);

// The entries of a transaction file, as the posting run takes them, from
// the texts of its records (`records`[0] unused, records 1..n).  Each
// record's text is cut at every "**" (a record is done when what follows is
// empty or begins with a blank); each piece's header names the record and
// the entry number of the entry taken for it, which is found by stepping by
// entry lengths from the front of that record.  Pieces naming record 0 are
// passed over, and so are those naming a record beyond the file.
// The entries are views of the records' texts: they hold as long as
// `records` is kept unchanged.
std::vector<std::string_view> transaction_entries(const std::vector<std::string>& records);

// ---- The balances an entry is posted into ----
// An account code (at most its first 4 characters stand in the tables) as a
// number: its length and characters; a longer text has a number no code has.
inline std::uint64_t code_number(std::string_view code) {
  if (code.size() == 4) {  // the usual code: its four characters read at once
    std::uint32_t word;
    std::memcpy(&word, code.data(), 4);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap32(word);
    return std::uint64_t(4) << 32 | word;
  }
  if (code.size() > 4) return ~std::uint64_t(0);
  std::uint64_t number = code.size();
  for (char c : code) number = number << 8 | static_cast<unsigned char>(c);
  return number;
}
// Positions of accounts under the numbers of their codes (`code_number`),
// each code's positions in chart order: a table of slots looked up by a
// hash of the number, the positions of all codes in one array.
struct CodeIndex {
  struct Slot {
    std::uint64_t number = ~std::uint64_t(0);  // a code's number, or none_number
    // The code's one position, or where its positions begin in `positions`
    // when it has more (a look-up of the usual code reads the slot alone).
    int first = 0;
    std::uint32_t count = 0;
  };
  std::vector<Slot> slots;
  std::vector<int> positions;
  static constexpr std::uint64_t none_number = ~std::uint64_t(0);  // no code's number
  // The slot a number is looked for from (`slots` a power of two): a
  // multiplicative hash; the slots after it follow round.
  static std::size_t slot_of(std::uint64_t number, std::size_t slots) {
    return static_cast<std::size_t>((number * 0x9e3779b97f4a7c15u) >> 32) & (slots - 1);
  }
};
// Makes `index` hold each entry's position (the second) under its number
// (the first), the positions of one number in the order given.
void build_code_index(CodeIndex& index, const std::vector<std::pair<std::uint64_t, int>>& entries);
// The positions held under `number`, in chart order; none when no code has it.
inline std::span<const int> indexed_positions(const CodeIndex& index, std::uint64_t number) {
  const std::size_t slots = index.slots.size();
  if (slots == 0 || number == CodeIndex::none_number) return {};
  for (std::size_t slot = CodeIndex::slot_of(number, slots);; slot = (slot + 1) & (slots - 1)) {
    const CodeIndex::Slot& held = index.slots[slot];
    if (held.number == number)
      return held.count == 1
                 ? std::span<const int>(&held.first, 1)
                 : std::span<const int>(index.positions.data() + held.first, held.count);
    if (held.number == CodeIndex::none_number) return {};
  }
}

// Per class 1 to 5 the account entries (positions 1..count) and their
// balances (classes 1-3) or monthly amounts (classes 4-5); index 0 unused.
// `code_positions` holds, for each class, the positions of the accounts of
// each account code in chart order (a code may stand more than once);
// `check_positions` the positions of the asset accounts under the number of
// their first three characters.  Both are built by `index_books` from the
// account entries.
struct EntryBooks {
  std::array<const std::vector<std::string>*, 6> accounts{};
  std::array<int, 6> counts{};
  std::array<std::vector<Decimal>*, 6> balances{};      // classes 1-3
  std::array<std::vector<MonthAmounts>*, 6> amounts{};  // classes 4-5
  std::array<CodeIndex, 6> code_positions;
  CodeIndex check_positions;
};
// The positions in class `account_class` (1 to 5) of the accounts whose
// code is `code`, in chart order; none for a code that no account has.
inline std::span<const int> code_accounts(const EntryBooks& books, int account_class,
                                          std::string_view code) {
  return indexed_positions(books.code_positions[static_cast<std::size_t>(account_class)],
                           code_number(code));
}
// The chart tables and their balances (common/library_state.h), indexed.
EntryBooks chart_books();
// Builds `code_positions` anew from the account entries.
void index_books(EntryBooks& books);

// The position of the asset account a check is drawn on: the first asset
// account, in chart order, whose number (the first three characters of its
// code) is that of the check account code; else the first asset account.
// 0 for books without assets.
int check_account_index(const EntryBooks& books, std::string_view check_account);
// Adds a split's amount to every account of its code: to the balance, or
// for revenue and expenses to month `month` (1 to 12).  A split whose class
// digit is not 1 to 5, or whose code is no account's, posts nothing.
void post_split(EntryBooks& books, const EntrySplit& split, int month);
// Posts one entry whose parts are `parts`.  Every amount is held on its
// account's normal side and a split's amount is signed the same way, so
// posting a split adds it; a check's amount is the one thing subtracted,
// from the asset account the check is drawn on.  A deleted entry ("X") and
// an entry whose month is not 1 to 12 post nothing at all.  The amount of a
// deposit or an adjustment is not posted.
void post_entry(EntryBooks& books, std::string_view entry, const EntryParts& parts);
