// The transaction file as a whole: its records, and its state (the number of
// records and the text of the last one) as the current-balances file names
// it, for whole files, a file whose last record is cut short and one whose
// data end early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/transaction_file.h"
#include "test_support.h"

namespace {

using test_support::TemporaryBooks;
using test_support::write_file;

// One record of 255 bytes: the text in double quotes, blanks, CR LF.
std::string record(const std::string& text) {
  std::string line = "\"" + text + "\"";
  line.append(253 - line.size(), ' ');
  return line + "\r\n";
}

std::string ended(std::string data) {
  data.append(128 - data.size() % 128, '\x1a');
  return data;
}

struct Case {
  const char* what;
  bool exists;
  std::string bytes;
  std::vector<std::string> records;  // as they must be read, from record 1
};

// `count` records "R1", "R2", ... and their texts.
std::string numbered_records(int count, std::vector<std::string>& texts) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    std::string text = "R";
    text += std::to_string(n);
    texts.push_back(text);
    bytes += record(texts.back());
  }
  return bytes;
}

TEST(TransactionFile, RecordsAndStateOfTheFileAsItStands) {
  const std::string first = "0010105301/10/85C6~101 *LANDLORD*250.00*510 =250.00**";
  const std::string second = "0020105101/20/85D*SALES*90*401 =90**";
  const Case cases[] = {
      {"no file", false, "", {}},
      {"an empty file", true, "", {}},
      {"one record", true, ended(record(first)), {first}},
      {"three records",
       true,
       ended(record(first) + record("") + record(second)),
       {first, "", second}},
      {"the last record cut short",
       true,
       ended(record(first) + record(second) + "\"0030105"),
       {first, second, "0030105"}},
      {"the data ended inside record 2",
       true,
       ended(record(first) + "\"00201\x1a" + record(second).substr(7) + record(second)),
       {first, "00201"}},
  };
  // Files of several 16 KB blocks: the last record across the end of one
  // (record 129 holds bytes 32,640 to 32,894), the data ended by code 26
  // in a later block (at byte 3 of record 70, which starts at 17,595), and
  // data that end exactly at the end of the first block (64 records and
  // 64 bytes of the 65th).
  std::vector<Case> long_cases;
  {
    Case c{"the last record across a block's end", true, "", {}};
    c.bytes = ended(numbered_records(129, c.records));
    long_cases.push_back(c);
  }
  {
    Case c{"the data ended in a later block", true, "", {}};
    c.bytes = numbered_records(100, c.records);
    c.bytes[69 * 255 + 3] = '\x1a';
    c.records.resize(70);
    c.records.back() = "R7";
    long_cases.push_back(c);
  }
  {
    Case c{"the data ended at the end of a block", true, "", {}};
    c.bytes = numbered_records(65, c.records);
    c.bytes = ended(c.bytes.substr(0, 16384));
    c.records.back() = "R65";  // in quotes, and 59 of its blanks
    long_cases.push_back(c);
  }
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), long_cases.begin(), long_cases.end());
  for (const Case& c : all) {
    SCOPED_TRACE(c.what);
    TemporaryBooks books;
    if (c.exists) write_file(books.dir / "ACME.TRF", c.bytes);
    std::vector<std::string> expected(1);
    expected.insert(expected.end(), c.records.begin(), c.records.end());
    EXPECT_EQ(read_transaction_records("ACME.TRF", 3), expected);
    const TransactionFileState state = transaction_file_state("ACME.TRF");
    EXPECT_EQ(state.record_count, static_cast<int>(c.records.size()));
    EXPECT_EQ(state.last_record, c.records.empty() ? std::string() : c.records.back());
    // The file is closed again: its number is free.
    if (c.exists && !c.bytes.empty()) {
      file_open("ACME.TRF", transaction_record_length, 3);
      EXPECT_EQ(record_count(3), static_cast<int>(c.records.size()));
      file_close(3);
    }
  }
}

}  // namespace
