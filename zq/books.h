// Reading the books for zq: the chart into the library's class tables, a
// master file into their balances, and the entries of transaction files.
// Every reader here takes the files as the programs take them and throws a
// Failure, naming the file and the record, where a program would stop; zq
// check reports the details.
#pragma once

#include <string>
#include <vector>

namespace zq {

// Loads the books' chart file (".ACT") into the class tables, every amount
// zero.  Missing or cut short: a Failure.
void read_chart();

// Reads the master file `name` (same layout as the new master file and the
// current-balances file) into the balances of the class tables.  A file that
// is missing, holds fewer or more records than the chart needs, or holds the
// codes of another chart is a Failure.
void read_master(const std::string& name);

// One transaction entry as the posting run finds it: the text, the file it
// came from and where it stands there.
struct StoredEntry {
  std::string text;
  std::string file;  // the name as given, e.g. "B:ACME.TRF"
  int record_no = 0;
  int entry_no = 0;
};

// The entries of the transaction file `name`, in file order.  Entries are
// cut from each record as the posting run does (up to each "**"), and each
// one's length field must agree with that cut: a length field that does not
// (an entry the posting run would read wrongly) is a Failure.
std::vector<StoredEntry> read_transaction_file(const std::string& name);

// Cuts the entries out of the text of one record, as the posting run does:
// each entry is the text up to and including its "**"; the record ends when
// the rest is empty or begins with a blank.
std::vector<std::string> cut_entries(const std::string& record_text);

// Where a record stands, for messages: "ACME.TRF record 3".
std::string where(const std::string& file, int record_no);

}  // namespace zq
