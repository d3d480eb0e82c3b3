// Posting one transaction entry into the balances held in memory, by the
// posting rules of common/entries.  The chart's accounts are indexed by code
// at the first entry.
#include "common/entries.h"
#include "posting/posting_state.h"

void post_entry(std::string_view entry, const EntryParts& parts) {
  if (!code_positions_built) {
    posting_books = chart_books();
    code_positions_built = true;
  }
  post_entry(posting_books, entry, parts);
}
