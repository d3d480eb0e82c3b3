// The record syntax itself: a file of any bytes read as a sequential file or
// as a fixed-length file, field by field into strings, numbers and
// integers as the input's first bytes choose.  What is read must also write
// back and read again to the same values (for the first records): a text without a double quote or
// a line end, an integer, and a number once written in the general form.
#include <cstdint>
#include <string>
#include <vector>

#include "common/fatal.h"
#include "common/record_file.h"
#include "common/values.h"
#include "fuzz/harness.h"

namespace {

constexpr int record_lengths[] = {0, 22, 254, 255, 0, 8, 3, 128};

struct Item {
  int kind;  // 0 string, 1 number, 2 integer
  std::string text;
  Decimal number;
  int integer = 0;
};

// Where a read statement puts each item.
std::vector<ReadTarget> targets_of(std::vector<Item>& items) {
  std::vector<ReadTarget> targets;
  for (Item& item : items) {
    if (item.kind == 0)
      targets.push_back(&item.text);
    else if (item.kind == 1)
      targets.push_back(&item.number);
    else
      targets.push_back(&item.integer);
  }
  return targets;
}

// One read statement of one to three items: the next line of a sequential
// file (record_length 0), else record `record_no` of a fixed-length one.
void read_statement(int file_no, int record_length, int record_no,
                    const std::vector<ReadTarget>& targets) {
  if (record_length == 0) {
    if (targets.size() == 1)
      read_items(file_no, {targets[0]});
    else if (targets.size() == 2)
      read_items(file_no, {targets[0], targets[1]});
    else
      read_items(file_no, {targets[0], targets[1], targets[2]});
  } else {
    if (targets.size() == 1)
      read_items(file_no, record_no, {targets[0]});
    else if (targets.size() == 2)
      read_items(file_no, record_no, {targets[0], targets[1]});
    else
      read_items(file_no, record_no, {targets[0], targets[1], targets[2]});
  }
}

bool plain_text(const std::string& text) {
  return text.find_first_of("\"\r\n") == std::string::npos;
}

// Writes the items as one record and reads them back: the same values.
void write_and_read_back(const std::vector<Item>& items, int record_length) {
  if (items.empty()) return;
  for (const Item& item : items)
    if (item.kind == 0 && !plain_text(item.text)) return;
  file_create("A:BACK.TXT", record_length, 2);
  std::vector<Item> again = items;
  // One write statement per item: three items at most in a record.
  const Item& a = items[0];
  auto value = [](const Item& item) -> WriteItem {
    if (item.kind == 0) return WriteItem(item.text);
    if (item.kind == 1) return WriteItem(item.number);
    return WriteItem(item.integer);
  };
  try {
    if (record_length == 0) {
      if (items.size() == 1)
        write_record(2, {value(a)});
      else if (items.size() == 2)
        write_record(2, {value(a), value(items[1])});
      else
        write_record(2, {value(a), value(items[1]), value(items[2])});
    } else {
      if (items.size() == 1)
        write_record(2, 1, {value(a)});
      else if (items.size() == 2)
        write_record(2, 1, {value(a), value(items[1])});
      else
        write_record(2, 1, {value(a), value(items[1]), value(items[2])});
    }
  } catch (const RunTimeError& error) {
    // Only a record too long for its file may be refused.
    if (error.code != "ER") __builtin_trap();
    file_close(2);
    return;
  }
  file_close(2);
  file_open("A:BACK.TXT", record_length, 2);
  read_statement(2, record_length, 1, targets_of(again));
  file_close(2);
  for (std::size_t k = 0; k < items.size(); ++k) {
    const Item& was = items[k];
    const Item& now = again[k];
    if (was.kind == 0 && was.text != now.text) __builtin_trap();
    if (was.kind == 2 && was.integer != now.integer) __builtin_trap();
    // A number is written to 12 digits: the value read back is that of its
    // written text, and writing it again gives the same text.
    if (was.kind == 1 && number_text(now.number) != number_text(was.number)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int record_length = record_lengths[data[0] & 7];
  const unsigned kinds = data[1];
  fuzz::begin_run("ZQ-MENU");
  fuzz::put_file("DATA.TXT", data + 2, size - 2);
  fuzz::run_reader([&] {
    file_open("A:DATA.TXT", record_length, 1);
    on_end_of_file(1);
    const int statements = record_length == 0 ? 4096 : static_cast<int>(size / record_length) + 2;
    for (int n = 0; n < statements; ++n) {
      // Each statement reads one to three fields of the kinds the second
      // byte chooses.
      const int count = 1 + static_cast<int>((kinds >> ((n % 4) * 2)) % 3);
      std::vector<Item> items(count);
      for (int k = 0; k < count; ++k) items[k].kind = static_cast<int>((kinds >> k) + n + k) % 3;
      const std::vector<ReadTarget> targets = targets_of(items);
      try {
        read_statement(1, record_length, n + 1, targets);
      } catch (const EndOfData&) {
        break;
      } catch (const RunTimeError&) {
        if (record_length == 0) break;  // the position is past the bad field
        continue;                       // the next record is read on its own
      }
      // The first records are also written back and read again.
      if (n >= 64) continue;
      try {
        write_and_read_back(items, record_length);
      } catch (const RunTimeError&) {
        // A number at the end of the decimal type's range may be written
        // rounded beyond it, and is then refused when read back.
        return;
      }
    }
  });
  return 0;
}
