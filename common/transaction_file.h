// The transaction file (".TRF") as a whole: the texts of its records, and
// the short description of its state that the current-balances file keeps
// (how many records it holds and the text of the last one), read through
// the library's record-file readers so that every program sees the same
// records.
#pragma once

#include <string>
#include <vector>

// Records of the transaction file: a fixed length, entries back to back in
// each, in double quotes.
inline constexpr int transaction_record_length = 255;

// The texts of the records of the transaction file `name`, from index 1
// (index 0 is unused and empty); only index 0 when the file does not exist
// or is empty.  The file is read as file `file_no`, which is closed again
// whatever happens.
std::vector<std::string> read_transaction_records(const std::string& name, int file_no);

// How many records a transaction file holds and the text of its last one
// ("" when it holds none).
struct TransactionFileState {
  int record_count = 0;
  std::string last_record;
  bool operator==(const TransactionFileState&) const = default;
};
// The state of the transaction file `name`, the same as the count and the
// last text of read_transaction_records, without holding the whole file or
// taking every record apart.
TransactionFileState transaction_file_state(const std::string& name);
