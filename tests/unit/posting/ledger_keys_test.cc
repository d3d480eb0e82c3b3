// The transaction ledger's sort keys: packed from each entry and sorted, they
// give the key texts of the entries in the order the system's text sort puts
// them, also with many equal keys, keys cut short and characters above 127;
// each key names the record and entry its characters 12-14 and 15-16 say.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/entries.h"
#include "common/values.h"
#include "posting/posting_state.h"

namespace {

// Characters `start` (from 1) to `start` + `count` - 1 of `text`, as far as
// it reaches.
std::string piece(const std::string& text, std::size_t start, std::size_t count) {
  return start - 1 < text.size() ? text.substr(start - 1, count) : std::string();
}

// The key as the ledger defines it: year, month, day, the kind and the four
// characters after it, record number, entry number.
std::string expected_key(const std::string& entry) {
  return piece(entry, 15, 2) + piece(entry, 9, 2) + piece(entry, 12, 2) + piece(entry, 17, 5) +
         piece(entry, 1, 3) + piece(entry, 4, 2);
}

TEST(LedgerKeys, SortedAsTheirTextsWithEqualAndShortKeys) {
  std::mt19937 random(1985);
  for (int n : {0, 1, 2, 3, 50, 2000}) {
    for (const char* alphabet : {"0", "01", "0159/C*\xe9 "}) {
      const std::string letters(alphabet);
      reset_posting_state();
      entry_keys.assign(1, EntryKey{});
      std::vector<std::string> texts{"unused"};
      for (int i = 0; i < n; ++i) {
        // Most entries whole, some cut short anywhere.
        const std::size_t length = random() % 4 == 0 ? random() % 22 : 21 + random() % 10;
        std::string entry(length, ' ');
        for (char& c : entry) c = letters[random() % letters.size()];
        entry_keys.push_back(entry_key(entry));
        texts.push_back(expected_key(entry));
        const EntryKey& key = entry_keys.back();
        ASSERT_EQ(key_text(key), texts.back()) << entry;
        EXPECT_EQ(key.record_no, whole_number(piece(texts.back(), 12, 3))) << entry;
        EXPECT_EQ(key.entry_no, whole_number(piece(texts.back(), 15, 2))) << entry;
      }
      sort_texts(texts, 1, std::size_t(n));
      sort_entry_keys(n);
      ASSERT_EQ(entry_keys.size(), texts.size());
      for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(key_text(entry_keys[i]), texts[i])
            << i << " of " << n << " keys of \"" << alphabet << "\"";
      }
    }
  }
}

}  // namespace
