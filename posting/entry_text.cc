// The parts of the transaction entry being listed and posted.  The ledger
// lists an entry and the posting run then posts the same entry, so its parts
// are read once (common/entries), as views of the transaction file's data.
#include "common/entries.h"
#include "posting/posting_state.h"

const EntryParts& entry_parts(std::string_view entry) {
  read_entry_parts(entry, parsed_parts);
  return parsed_parts;
}
