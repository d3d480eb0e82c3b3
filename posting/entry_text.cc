// The parts of the transaction entry asked for last.  The ledger lists an
// entry and the posting run then posts the same entry, so its parts are
// read once (common/entries) and kept until another entry is asked for.
#include "common/entries.h"
#include "posting/posting_state.h"

const EntryParts& entry_parts(const std::string& entry) {
  if (!entry_parsed || entry != parsed_entry) {
    read_entry_parts(entry, parsed_parts);
    parsed_entry = entry;
    entry_parsed = true;
  }
  return parsed_parts;
}
