// The work files "SORT1.$$$" to "SORT3.$$$" and the sort phase: each work
// file in use, the last one first, is read into the sort table, sorted and
// written back in ascending order followed by its end marker, the empty
// string.  Only one work file is in memory at a time.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/fatal.h"
#include "common/print.h"
#include "common/record_file.h"
#include "common/values.h"
#include "ledger_sort/ledger_sort_state.h"

namespace {

// The most a work file holds: a full one's lines of a quoted record and
// CR LF, its end marker and the block of code 26 that ends the data.
constexpr std::size_t work_file_bytes = work_file_capacity * (sort_record_length + 4) + 4 + 128;

// Reads work file `number` into the sort table from position 1; returns the
// number of records read.
int load_sort_table(int number) {
  step_marker = "AT 2020";
  open_work_file(number);
  on_end_of_file(number);
  sort_table.assign(sort_table_size + 1, "");
  int n = 0;
  while (true) {
    std::string record;
    try {
      read_items(number, {&record});
    } catch (const EndOfData&) {
      break;
    }
    if (n == sort_table_size) raise_error("BS");  // beyond the sort table
    sort_table[++n] = record;
  }
  file_close(number);
  return n;
}

void sort_table_records(int n) {
  step_marker = "AT 2140";
  sort_texts(sort_table, 1, std::size_t(n));
}

void rewrite_work_file(int number, int n) {
  step_marker = "AT 5400";
  file_create_work(work_file_name(number), 0, number);
  for (int i = 1; i <= n; ++i) write_record(number, {sort_table[i]});
  write_record(number, {""});
  file_close(number);
}

// Byte `k` (from 0) of a record's text.
unsigned byte_of(const SortRecord& record, std::size_t k) {
  return static_cast<unsigned>(record.words[k / 8] >> (56 - 8 * (k % 8))) & 0xFF;
}

// Records [first, last) in order by insertion; records of one text keep
// the order they came in.
void insertion_sort(SortRecord* first, SortRecord* last) {
  for (SortRecord* next = first + 1; next < last; ++next) {
    if (!(*next < next[-1])) continue;
    const SortRecord record = *next;
    SortRecord* at = next;
    do {
      *at = at[-1];
      --at;
    } while (at > first && record < at[-1]);
    *at = record;
  }
}

// The `count` records at `from`, which agree in their first `byte` bytes,
// in order, put at `to` when `to_other`, else left at `from`; the other
// place is room for them.  Records of one text keep the order they came in.
// The records are put into groups by byte `byte` (at `to`, each group in
// the order the records came), then each group in order by the next byte,
// ending where this call's result belongs; a few records by insertion.
// Fewer comparisons that could go either way than a comparison sort needs:
// faster on a processor.
void sort_from_byte(SortRecord* from, SortRecord* to, std::size_t count, std::size_t byte,
                    bool to_other) {
  constexpr std::size_t few = 16;
  while (count > few && byte < sort_record_length) {
    std::array<std::uint32_t, 256> in_group{};
    unsigned lowest = 255, highest = 0;
    for (const SortRecord* record = from; record < from + count; ++record) {
      const unsigned b = byte_of(*record, byte);
      ++in_group[b];
      lowest = std::min(lowest, b);
      highest = std::max(highest, b);
    }
    if (lowest == highest) {  // one group: the next byte decides
      ++byte;
      continue;
    }
    std::array<std::uint32_t, 256> place;
    std::uint32_t sum = 0;
    for (unsigned b = lowest; b <= highest; ++b) {
      place[b] = sum;
      sum += in_group[b];
    }
    for (const SortRecord* record = from; record < from + count; ++record)
      to[place[byte_of(*record, byte)]++] = *record;
    // Each group is at `to` now; its result belongs back at `from` unless
    // this call's belongs at `to`.
    std::size_t at = 0;
    for (unsigned b = lowest; b <= highest; ++b) {
      if (in_group[b] > 0) sort_from_byte(to + at, from + at, in_group[b], byte + 1, !to_other);
      at += in_group[b];
    }
    return;
  }
  SortRecord* const result = to_other ? to : from;
  if (to_other) std::copy(from, from + count, to);
  insertion_sort(result, result + count);
}

// The same for the records kept in memory: sorted there and written back.
void sort_kept_records(int number) {
  step_marker = "AT 2140";
  std::vector<SortRecord>& records = work_records[number];
  sort_records(records);
  step_marker = "AT 5400";
  file_create_work(work_file_name(number), 0, number);
  reserve_data(number, work_file_bytes);
  char* text = text_records_room(number, records.size(), sort_record_length);
  for (const SortRecord& record : records) {
    record.copy_text(text);
    text += sort_record_length + 4;
  }
  write_record(number, {""});
  file_close(number);
}

}  // namespace

void sort_records(std::vector<SortRecord>& records) {
  if (records.size() < 2) return;  // (an empty vector may have no place at all)
  // Every kept record has the sort record length, and texts of one length
  // are in the system's order when their bytes, as unsigned codes, are.
  std::vector<SortRecord> room(records.size());
  sort_from_byte(records.data(), room.data(), records.size(), 0, false);
}

SortRecord SortRecord::of(std::string_view text) {
  std::string padded(text.substr(0, sort_record_length));
  padded.resize(sort_record_length, ' ');
  return of(padded, parse_number(mid_view(padded, 11, 32767)));
}

namespace {

// Puts `word` at `to` as eight bytes, the highest first.
void put_big_endian(char* to, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  std::memcpy(to, &word, sizeof word);
}

}  // namespace

// The words are read from and written to the text directly, the last one
// as the eight bytes 14 to 21 (its first two are the second word's last
// two): no copy through a buffer of 24 bytes, which the processor would
// have to take apart again.
SortRecord SortRecord::of(std::string_view text, const Decimal& amount) {
  static_assert(sort_record_length == 22);
  char padded[sort_record_length];
  const char* bytes = text.data();
  if (text.size() != sort_record_length) {  // nearly every record has the full length
    std::fill(padded + text.copy(padded, sort_record_length), padded + sort_record_length, ' ');
    bytes = padded;
  }
  SortRecord record;
  record.amount = amount;
  record.words[0] = big_endian_at(bytes);
  record.words[1] = big_endian_at(bytes + 8);
  record.words[2] = big_endian_at(bytes + 14) << 16;
  return record;
}

void SortRecord::copy_text(char* to) const {
  put_big_endian(to, words[0]);
  put_big_endian(to + 8, words[1]);
  put_big_endian(to + 14, (words[1] << 48) | (words[2] >> 16));
}

std::string work_file_name(int number) { return "SORT" + std::to_string(number) + ".$$$"; }

void create_work_file(int number) {
  step_marker = "AT 5200";
  file_create_work(work_file_name(number), 0, number);
  reserve_data(number, work_file_bytes);
}

void open_work_file(int number) {
  try {
    file_open(work_file_name(number), 0, number);
  } catch (const RunTimeError& error) {
    if (error.code != "OE") throw;
    print_line("OOPS, LOST COUNT OF SORT FILES");
    end_after_message();
  }
}

void sort_work_files() {
  step_marker = "AT 2000";
  file_close(work_file_no);
  for (int number = work_file_no; number >= 1; --number) {
    if (records_kept) {
      sort_kept_records(number);
      continue;
    }
    int n = load_sort_table(number);
    sort_table_records(n);
    rewrite_work_file(number, n);
  }
}
