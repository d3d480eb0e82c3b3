// Posting one transaction entry into the balances held in memory.  Every
// amount is held on its account's normal side and a split's amount is signed
// the same way, so posting a split adds it; a check's amount is the one
// thing subtracted, from the asset account the check is drawn on.
//
// An entry that could only come from a file changed by other means is kept
// out of the books rather than posted in part: an entry whose month is not
// 1 to 12 posts nothing at all, and a split whose class digit is not 1 to 5
// posts nothing.  The ledger still lists both as they stand.
#include <string_view>

#include "common/chart.h"
#include "posting/posting_state.h"

namespace {

void build_code_positions() {
  for (int account_class = 1; account_class <= 5; ++account_class) {
    const std::vector<std::string>& accounts = class_accounts(account_class);
    for (int i = 1; i <= class_count(account_class); ++i) {
      code_positions[account_class][accounts[i].substr(0, 4)].push_back(i);
    }
  }
  code_positions_built = true;
}

// The first asset account, in chart order, whose number (the first three
// characters of its code) is that of the check account code; else the
// first asset account of the chart.  0 for a chart without assets.
int check_account_index(const std::string& check_account) {
  const std::string_view number = std::string_view(check_account).substr(0, 3);
  for (int i = 1; i <= asset_count; ++i) {
    if (std::string_view(asset_accounts[i]).substr(0, 3) == number) return i;
  }
  return asset_count >= 1 ? 1 : 0;
}

void post_split(const EntrySplit& split, int month) {
  const int account_class = code_class(split.code);
  if (account_class == 0) return;
  const auto found = code_positions[account_class].find(split.code);
  if (found == code_positions[account_class].end()) return;
  for (int i : found->second) {
    if (account_class <= 3) {
      class_balances(account_class)[i] += split.amount;
    } else {
      class_amounts(account_class)[i][month] += split.amount;
    }
  }
}

}  // namespace

void post_entry(const std::string& entry) {
  if (!code_positions_built) build_code_positions();
  const EntryParts& parts = entry_parts(entry);
  if (parts.kind == "X") return;
  const int month = whole_number(mid_view(entry, 9, 2));
  if (month < 1 || month > 12) return;
  if (parts.kind == "C") {
    const int i = check_account_index(parts.check_account);
    if (i > 0) asset_balances[i] -= parse_number(parts.amount_text);
  }
  for (const EntrySplit& split : parts.splits) post_split(split, month);
}
