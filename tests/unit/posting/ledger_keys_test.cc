// The transaction ledger's sort keys: packed from each entry and sorted, they
// give the key texts of the entries in the order the system's text sort puts
// them, also with many equal keys, keys cut short and characters above 127;
// each key names the record and entry its characters 12-14 and 15-16 say,
// the same as a stable sort of the keys' texts with what they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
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

// Sorted as sort_texts sorts their texts; each sorted key names the record
// and entry that a stable sort of the (text, record, entry) of every key by
// its text puts at its place.  Every entry whole (keys of one length, as the
// system writes them) or some cut short anywhere.
TEST(LedgerKeys, SortedAsTheirTextsWithEqualAndShortKeys) {
  std::mt19937 random(1985);
  for (const bool all_whole : {false, true}) {
    for (int n : {0, 1, 2, 3, 50, 2000}) {
      for (const char* alphabet : {"0", "01", "0159/C*\xe9 "}) {
        const std::string letters(alphabet);
        reset_posting_state();
        entry_keys.assign(1, EntryKey{});
        std::vector<std::string> texts{"unused"};
        std::vector<std::tuple<std::string, int, int>> named;
        for (int i = 0; i < n; ++i) {
          const std::size_t length =
              !all_whole && random() % 4 == 0 ? random() % 22 : 21 + random() % 10;
          std::string entry(length, ' ');
          for (char& c : entry) c = letters[random() % letters.size()];
          entry_keys.push_back(entry_key(entry));
          texts.push_back(expected_key(entry));
          const EntryKey& key = entry_keys.back();
          ASSERT_EQ(key_text(key), texts.back()) << entry;
          EXPECT_EQ(key.record_no, whole_number(piece(texts.back(), 12, 3))) << entry;
          EXPECT_EQ(key.entry_no, whole_number(piece(texts.back(), 15, 2))) << entry;
          named.emplace_back(texts.back(), key.record_no, key.entry_no);
        }
        sort_texts(texts, 1, std::size_t(n));
        // The system's text ordering: the shorter first, then by character codes.
        std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
          const std::string& x = std::get<0>(a);
          const std::string& y = std::get<0>(b);
          if (x.size() != y.size()) return x.size() < y.size();
          return std::lexicographical_compare(
              x.begin(), x.end(), y.begin(), y.end(), [](char c, char d) {
                return static_cast<unsigned char>(c) < static_cast<unsigned char>(d);
              });
        });
        sort_entry_keys(n);
        ASSERT_EQ(entry_keys.size(), texts.size());
        for (int i = 1; i <= n; ++i) {
          const EntryKey& key = entry_keys[i];
          ASSERT_EQ(key_text(key), texts[i])
              << i << " of " << n << " keys of \"" << alphabet << "\", all whole " << all_whole;
          ASSERT_EQ(std::make_tuple(key_text(key), int(key.record_no), int(key.entry_no)),
                    named[i - 1])
              << i << " of " << n << " keys of \"" << alphabet << "\", all whole " << all_whole;
        }
      }
    }
  }
}

}  // namespace
