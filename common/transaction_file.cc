/*
 * Loads a transaction file into memory record by record, or reduces it to a count and last text;
 * both routes return early on size zero, before any open.
 */
#include "common/transaction_file.h"

#include "common/record_file.h"

namespace {

// Opens the file for reading with EndOfData at its end, and closes it
// whatever happens while it is read.
struct OpenTransactionFile {
  int file_no;
  OpenTransactionFile(const std::string& name, int number) : file_no(number) {
    file_open(name, transaction_record_length, file_no);
    on_end_of_file(file_no);
  }
  ~OpenTransactionFile() { file_close(file_no); }
  // A copy would close the same file number a second time.
  OpenTransactionFile(const OpenTransactionFile&) = delete;
  OpenTransactionFile& operator=(const OpenTransactionFile&) = delete;
};

}  // namespace

std::vector<std::string> read_transaction_records(const std::string& name, int file_no) {
  std::vector<std::string> records(1);
  if (file_size(name) == 0) return records;
  OpenTransactionFile open(name, file_no);
  // One extra slot for the unused index 0: 3 records reserve 4.
  records.reserve(static_cast<std::size_t>(record_count(file_no)) + 1);
  // No bound of its own: EndOfData from read_items ends the loop, and the count above only sizes
  // the reservation.
  for (int record_no = 1;; ++record_no) {
    std::string text;
    try {
      read_items(file_no, record_no, {&text});
    } catch (const EndOfData&) {
      break;
    }
    records.push_back(std::move(text));
  }
  return records;
}

TransactionFileState transaction_file_state(const std::string& name) {
  TransactionFileState state;
  if (file_size(name) == 0) return state;
  state.record_count = last_record_text(name, transaction_record_length, state.last_record);
  return state;
}
