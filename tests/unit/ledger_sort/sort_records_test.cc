// The sort records of the general ledger: the order of records held in
// memory is the system's order of texts, and the sort phase and the merge
// give the same work files and the same stream of records whether they take
// the records the gathering kept or read the work files from the disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/values.h"
#include "ledger_sort/ledger_sort_state.h"
#include "test_support.h"

namespace {

using test_support::read_file;
using test_support::TemporaryBooks;

// Records of 22 characters from a small alphabet, so that many are equal or
// share long beginnings; some hold characters above 127.
std::vector<std::string> some_records(std::size_t count, unsigned seed) {
  const std::string alphabet = std::string(" 019-.AZz~") + '\x80' + '\xff';
  std::mt19937 random(seed);
  std::vector<std::string> records;
  for (std::size_t n = 0; n < count; ++n) {
    std::string text(sort_record_length, ' ');
    // The first characters vary least, as account codes and dates do.
    for (std::size_t k = 0; k < text.size(); ++k)
      text[k] = alphabet[random() % (k < 12 ? 3 : alphabet.size())];
    records.push_back(text);
  }
  return records;
}

TEST(SortRecords, OrderOfRecordsInMemoryIsTheOrderOfTheirTexts) {
  const std::vector<std::string> texts = some_records(3000, 7);
  std::vector<SortRecord> records;
  for (const std::string& text : texts) {
    records.push_back(SortRecord::of(text));
    std::string back(sort_record_length, '?');
    records.back().copy_text(back.data());
    EXPECT_EQ(back, text);
  }
  std::sort(records.begin(), records.end());
  std::vector<std::string> table(1);
  table.insert(table.end(), texts.begin(), texts.end());
  sort_texts(table, 1, texts.size());
  for (std::size_t n = 0; n < records.size(); ++n) {
    std::string text(sort_record_length, '?');
    records[n].copy_text(text.data());
    ASSERT_EQ(text, table[n + 1]) << "at " << n;
  }
  // A shorter text is padded with blanks.
  std::string padded(sort_record_length, '?');
  SortRecord::of("100 850131-5").copy_text(padded.data());
  EXPECT_EQ(padded, "100 850131-5          ");
}

// The sort of the kept records against an independent ordering: a stable
// sort of the texts compared byte by byte as unsigned codes.  Each record
// carries its place in the input as its amount, so that records of one
// text must come out in the order they went in.
TEST(SortRecords, TheSortKeepsRecordsOfOneTextInTheirOrder) {
  auto unsigned_less = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  };
  std::vector<std::vector<std::string>> inputs;
  for (std::size_t count : {0, 1, 2, 16, 17, 40, 300, 3000})
    inputs.push_back(some_records(count, static_cast<unsigned>(count)));
  inputs.push_back(std::vector<std::string>(500, "100 850131-5          "));  // all alike
  std::vector<std::string> two_kinds;
  for (int n = 0; n < 400; ++n) two_kinds.push_back(n % 3 ? "200 850101\xff" : "200 850101\x80");
  inputs.push_back(two_kinds);
  for (const std::vector<std::string>& texts : inputs) {
    std::vector<SortRecord> records;
    std::vector<std::pair<std::string, int>> expected;
    for (std::size_t n = 0; n < texts.size(); ++n) {
      std::string padded = texts[n];
      padded.resize(sort_record_length, ' ');
      records.push_back(SortRecord::of(padded, Decimal(static_cast<int>(n))));
      expected.emplace_back(padded, static_cast<int>(n));
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const auto& a, const auto& b) { return unsigned_less(a.first, b.first); });
    sort_records(records);
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t n = 0; n < records.size(); ++n) {
      std::string text(sort_record_length, '?');
      records[n].copy_text(text.data());
      ASSERT_EQ(text, expected[n].first) << "at " << n << " of " << texts.size();
      ASSERT_EQ(records[n].amount.to_integer(), expected[n].second)
          << "at " << n << " of " << texts.size();
    }
  }
}

// An entry whose sort records do not all fit in the current work file: as
// many as it takes, the rest in the next one, each file a line per record
// padded to 22 characters, and the kept records alike.
TEST(SortRecords, AnEntryGoesOnInTheNextWorkFile) {
  TemporaryBooks books(reset_ledger_sort_state);
  for (int k = 1; k <= last_work_file; ++k) merge_heads[k] = high_value;
  create_work_file(1);
  records_kept = true;
  records_in_file = work_file_capacity - 2;  // room for two more
  // A deposit of three splits, dated 01/31/85.
  const std::string entry =
      "00101052"
      "01/31/85"
      "D"
      "*M*0*100 =5.00*200 =7.00*300 =0.5**";
  ASSERT_EQ(entry.size(), 52u);
  split_entries(entry);
  EXPECT_EQ(work_file_no, 2);
  EXPECT_EQ(records_in_file, 1);
  ASSERT_EQ(work_records[1].size(), 2u);
  ASSERT_EQ(work_records[2].size(), 1u);
  file_close_all();
  auto lines = [](std::initializer_list<std::string> records) {
    std::string data;
    for (const std::string& record : records) data += "\"" + record + "\"\r\n";
    data.append(128 - data.size() % 128, '\x1a');
    return data;
  };
  EXPECT_EQ(read_file(books.dir / "SORT1.$$$"),
            lines({"100 8501315.00        ", "200 8501317.00        "}));
  EXPECT_EQ(read_file(books.dir / "SORT2.$$$"), lines({"300 8501310.5         "}));
  std::string text(sort_record_length, '?');
  work_records[2][0].copy_text(text.data());
  EXPECT_EQ(text, "300 8501310.5         ");
  EXPECT_EQ(number_text(work_records[2][0].amount), "0.5");
}

struct Outcome {
  std::vector<std::string> work_files;  // the bytes of SORT1.$$$ to SORT3.$$$ ("" when missing)
  std::vector<std::string> stream;      // the records the merge delivers
};

// Writes the records as the gathering does, with the records kept in memory
// or not, then runs the sort phase and the merge.
Outcome sort_and_merge(const std::vector<std::string>& records, bool kept) {
  TemporaryBooks books(reset_ledger_sort_state);
  for (int k = 1; k <= last_work_file; ++k) merge_heads[k] = high_value;
  create_work_file(1);
  records_kept = kept;
  for (const std::string& record : records) write_sort_record(record);
  sort_work_files();
  Outcome outcome;
  for (int k = 1; k <= last_work_file; ++k)
    outcome.work_files.push_back(read_file(books.dir / work_file_name(k)));
  open_merge();
  for (;;) {
    next_record();
    if (ledger_record.empty()) break;
    outcome.stream.emplace_back(ledger_record);
    // A kept record brings the value of its amount, as read from its text.
    if (kept) {
      const Decimal read = parse_number(std::string_view(ledger_record).substr(10));
      EXPECT_EQ(number_text(ledger_amount), number_text(read)) << ledger_record;
    }
  }
  file_close_all();
  return outcome;
}

TEST(SortRecords, KeptRecordsGiveWhatTheWorkFilesOnDiskGive) {
  // Two full work files and part of a third; shorter records are padded.
  std::vector<std::string> records = some_records(3200, 11);
  records[5] = "100 850131-5";
  records[6] = "100 850131-5";
  records[7] = "100 850131123.45";
  records[8] = "100 850131-0.5 ";
  const Outcome from_disk = sort_and_merge(records, false);
  const Outcome from_memory = sort_and_merge(records, true);
  EXPECT_EQ(from_memory.work_files, from_disk.work_files);
  EXPECT_EQ(from_memory.stream, from_disk.stream);
  // The stream is every record once, in order.
  ASSERT_EQ(from_disk.stream.size(), records.size());
  for (std::size_t n = 1; n < from_disk.stream.size(); ++n)
    EXPECT_LE(text_compare(from_disk.stream[n - 1], from_disk.stream[n]), 0);
  EXPECT_FALSE(from_disk.work_files[2].empty());
}

}  // namespace
