// Transaction entries: the parts read from an entry text (the worked example
// of a check, deposits, damaged texts) and the posting rules (a check lowers
// the asset account it is drawn on, or the first asset account; splits add
// to every account of their code; deleted entries and bad months post
// nothing); the entries of a transaction file as the posting run takes them.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "common/entries.h"
#include "common/values.h"

namespace {

struct PartsCase {
  const char* entry;
  const char* kind;
  const char* date;
  const char* check_no;
  const char* check_account;
  const char* memorandum;
  const char* amount_text;
  std::vector<std::pair<const char*, const char*>> splits;  // code, amount
};

TEST(EntryParts, ReadsEveryPartOfAnEntry) {
  const PartsCase cases[] = {
      // A check of 450.00 to rent, drawn on 100, first entry of record 1.
      {"0010105901/15/85C1234~100 *OFFICE RENT*450.00*510 =450.00**",
       "C",
       "01/15/85",
       "1234",
       "100 ",
       "OFFICE RENT",
       "450.00",
       {{"510 ", "450.00"}}},
      // A deposit of two lines, the amount "0".
      {"0010204903/02/85D*SALES*0*100 =200*400 =200**",
       "D",
       "03/02/85",
       "",
       "",
       "SALES",
       "0",
       {{"100 ", "200"}, {"400 ", "200"}}},
      // An adjustment with a negative line and a contra asset.
      {"0020104512/31/85P*DEPREC*0*150A=-75.5*520 =75.5**",
       "P",
       "12/31/85",
       "",
       "",
       "DEPREC",
       "0",
       {{"150A", "-75.5"}, {"520 ", "75.5"}}},
      // A deleted entry is read like any other.
      {"0010303902/01/85X9~101 *VOID*12*510 =12**",
       "X",
       "02/01/85",
       "",
       "",
       "VOID",
       "12",
       {{"510 ", "12"}}},
      // A check without "~": no check account.
      {"0010103202/01/85C77*PAID*5*510 =5**",
       "C",
       "02/01/85",
       "77",
       "",
       "PAID",
       "5",
       {{"510 ", "5"}}},
      // A damaged split whose account code holds an "=": the amount is the
      // text after the "=" that follows the code's 4 characters, as the
      // ledger sort takes it (from the sixth character).
      {"0010104601/03/85D*SALE*0*100 =5.00*=00 =5.00**",
       "D",
       "01/03/85",
       "",
       "",
       "SALE",
       "0",
       {{"100 ", "5.00"}, {"=00 ", "5.00"}}},
      // Cut short after the memorandum: no amount, no splits.
      {"0010102002/01/85D*SALES*", "D", "02/01/85", "", "", "SALES", "", {}},
      // Nothing but a header.
      {"00101008", "", "", "", "", "", "", {}},
      {"", "", "", "", "", "", "", {}},
  };
  EntryParts parts;
  for (const PartsCase& c : cases) {
    SCOPED_TRACE(c.entry);
    read_entry_parts(c.entry, parts);
    EXPECT_EQ(parts.kind, c.kind);
    EXPECT_EQ(parts.date, c.date);
    EXPECT_EQ(parts.check_no, c.check_no);
    EXPECT_EQ(parts.check_account, c.check_account);
    EXPECT_EQ(parts.memorandum, c.memorandum);
    EXPECT_EQ(parts.amount_text, c.amount_text);
    ASSERT_EQ(parts.splits.size(), c.splits.size());
    for (std::size_t k = 0; k < c.splits.size(); ++k) {
      EXPECT_EQ(parts.splits[k].code, c.splits[k].first);
      EXPECT_EQ(parts.splits[k].amount, parse_number(c.splits[k].second));
    }
  }
}

// The parts of any text are those of a plain reading by std::string_view::find:
// random texts of a header, a kind and up to 60 characters full of "*", "~"
// and "=", also cut short anywhere; every fourth text up to 300 characters
// with fewer "*" (long fields, and texts longer than any entry).
TEST(EntryParts, FieldsAreCutAtEachStarAsAPlainReadingFindsThem) {
  std::mt19937 random(1223);
  for (int round = 0; round < 4000; ++round) {
    std::string entry = "0010104701/15/85";
    entry += "CDPX"[random() % 4];
    if (round % 4 == 3) {
      for (int k = static_cast<int>(random() % 284); k > 0; --k)
        entry += "*~=1a. 0123456789ABC"[random() % 20];
    } else {
      for (int k = static_cast<int>(random() % 61); k > 0; --k) entry += "**~=1a. "[random() % 8];
    }
    if (random() % 5 == 0) entry.resize(random() % (entry.size() + 1));
    // The reading as the rules say it.
    const std::string_view text(entry);
    EntryParts want;
    want.date = mid_view(text, 9, 8);
    want.kind = mid_view(text, 17, 1);
    std::vector<std::string_view> fields;
    for (std::size_t at = std::min<std::size_t>(17, text.size());;) {
      const std::size_t star = text.find('*', at);
      if (star == std::string_view::npos) break;
      fields.push_back(text.substr(at, star - at));
      at = star + 1;
    }
    if (fields.size() >= 1 && want.kind == "C") {
      const std::size_t tilde = fields[0].find('~');
      want.check_no = fields[0].substr(0, tilde);
      if (tilde != std::string_view::npos) want.check_account = mid_view(text, 19 + int(tilde), 4);
    }
    if (fields.size() >= 2) want.memorandum = fields[1];
    if (fields.size() >= 3) want.amount_text = fields[2];
    for (std::size_t k = 3; k < fields.size() && !fields[k].empty(); ++k) {
      const std::string_view field = fields[k];
      const std::size_t equals =
          field.size() > 4 && field[4] == '=' ? std::size_t(4) : field.find('=');
      want.splits.push_back({field.substr(0, 4), equals == std::string_view::npos
                                                     ? Decimal(0)
                                                     : parse_number(field.substr(equals + 1))});
    }
    EntryParts got;
    got.splits.push_back({"junk", Decimal(1)});  // the tables are reused: nothing is left over
    read_entry_parts(entry, got);
    SCOPED_TRACE(entry);
    EXPECT_EQ(got.date, want.date);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.check_no, want.check_no);
    EXPECT_EQ(got.check_account, want.check_account);
    EXPECT_EQ(got.memorandum, want.memorandum);
    EXPECT_EQ(got.amount_text, want.amount_text);
    ASSERT_EQ(got.splits.size(), want.splits.size());
    for (std::size_t k = 0; k < got.splits.size(); ++k) {
      EXPECT_EQ(got.splits[k].code, want.splits[k].code) << k;
      EXPECT_EQ(number_text(got.splits[k].amount), number_text(want.splits[k].amount)) << k;
    }
  }
}

TEST(EntryParts, ShortTextHelpers) {
  EXPECT_EQ(mid("ABCDEF", 2, 3), "BCD");
  EXPECT_EQ(mid("ABCDEF", 5, 9), "EF");
  EXPECT_EQ(mid("ABCDEF", 7, 1), "");
  EXPECT_EQ(mid("ABCDEF", 0, 2), "A");
  EXPECT_EQ(whole_number("059"), 59);
  EXPECT_EQ(whole_number("2.5"), 3);
  EXPECT_EQ(whole_number("99999"), 32767);
  EXPECT_EQ(whole_number(""), 0);
  EXPECT_TRUE(has_code("510 RENT", "510 "));
  EXPECT_FALSE(has_code("510 RENT", "510A"));
  EXPECT_FALSE(has_code("510 RENT", "510"));
  EXPECT_EQ(code_class("300 "), 3);
  EXPECT_EQ(code_class("600 "), 0);
  EXPECT_EQ(code_class(""), 0);
}

// Small books of their own: assets 101 and 150A, one liability, one equity,
// revenue 400, expenses 510 standing twice and 520.
struct SmallBooks {
  std::vector<std::string> assets{"", "101 CBANK", "150AFDEPRECIATION"};
  std::vector<std::string> liabilities{"", "200 SLOAN"};
  std::vector<std::string> equity{"", "300 RRETAINED"};
  std::vector<std::string> revenue{"", "400 SALES"};
  std::vector<std::string> expenses{"", "510 RENT", "520 WAGES", "510 RENT AGAIN"};
  std::vector<Decimal> asset_amounts = std::vector<Decimal>(3);
  std::vector<Decimal> liability_amounts = std::vector<Decimal>(2);
  std::vector<Decimal> equity_amounts = std::vector<Decimal>(2);
  std::vector<MonthAmounts> revenue_months = std::vector<MonthAmounts>(2);
  std::vector<MonthAmounts> expense_months = std::vector<MonthAmounts>(4);
  EntryBooks books;

  SmallBooks() {
    books.accounts = {nullptr, &assets, &liabilities, &equity, &revenue, &expenses};
    books.counts = {0, 2, 1, 1, 1, 3};
    books.balances = {nullptr,         &asset_amounts, &liability_amounts,
                      &equity_amounts, nullptr,        nullptr};
    books.amounts = {nullptr, nullptr, nullptr, nullptr, &revenue_months, &expense_months};
    index_books(books);
  }
  void post(const std::string& entry) {
    EntryParts parts;
    read_entry_parts(entry, parts);
    post_entry(books, entry, parts);
  }
};

// An entry with its record header: record number, entry number, length.
std::string with_header(int record_no, int entry_no, const std::string& body) {
  auto digits = [](int value, int width) {
    std::string text = std::to_string(value);
    return std::string(width - text.size(), '0') + text;
  };
  return digits(record_no, 3) + digits(entry_no, 2) + digits(static_cast<int>(body.size()) + 8, 3) +
         body;
}

TEST(TransactionEntries, EveryEntryOfTheRecordsAsThePostingRunTakesThem) {
  const std::string a = with_header(1, 1, "01/15/85C1234~100 *OFFICE RENT*450.00*510 =450.00**");
  const std::string b = with_header(1, 2, "03/02/85D*SALES*0*100 =200*400 =200**");
  const std::string c = with_header(2, 1, "12/31/85P*DEPREC*0*150A=-75.5*520 =75.5**");
  const std::string zero = with_header(0, 1, "01/01/85D*X*0*100 =1*400 =1**");
  const std::string beyond = with_header(9, 1, "01/01/85D*X*0*100 =1*400 =1**");
  struct Case {
    const char* what;
    std::vector<std::string> records;  // records 1..n
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"no records", {}, {}},
      {"two records", {a + b, c}, {a, b, c}},
      {"a record ending in blanks", {a + "   "}, {a}},
      // A header naming record 0 is passed over, and one naming record 9,
      // beyond the file; the entries are stepped over by their lengths.
      {"record 0 and record 9", {zero + b, beyond}, {b}},
      // Each entry is taken from the record its header names, by its number.
      {"a header naming the first entry of record 1",
       {a + b, with_header(1, 1, "01/20/85D*MISNUMBERED*0*100 =5*400 =5**")},
       {a, b, a}},
      // A piece too short for a whole header names no record.
      {"a short piece", {a + b, "00101012xx**"}, {a, b}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> records{""};
    records.insert(records.end(), k.records.begin(), k.records.end());
    const std::vector<std::string_view> entries = transaction_entries(records);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.end()), k.entries);
  }
}

// The entries of a transaction file are those that the keys of its records'
// pieces name, each found by stepping from the front of the record named:
// random records of whole and broken entries (headers naming their own
// record, another one, none, or one past the file).
TEST(TransactionEntries, TheEntriesTheKeysName) {
  std::mt19937 random(1224);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> records{""};
    const int count = 1 + static_cast<int>(random() % 6);
    for (int r = 1; r <= count; ++r) {
      std::string record;
      for (int e = 1, entries = 1 + static_cast<int>(random() % 5); e <= entries; ++e) {
        const int named = random() % 4 == 0 ? static_cast<int>(random() % (count + 2)) : r;
        std::string body = "01/15/85D*M*0*100 =" + std::to_string(random() % 100) + "**";
        if (random() % 6 == 0) body.resize(random() % body.size());  // broken
        if (random() % 5 == 0) body += "**";
        record += with_header(named, random() % 5 == 0 ? static_cast<int>(random() % 7) : e, body);
      }
      if (random() % 3 == 0) record += "   ";
      records.push_back(record);
    }
    std::vector<std::string> want;
    for (int r = 1; r <= count; ++r) {
      std::vector<EntryKey> keys;
      add_record_keys(records[static_cast<std::size_t>(r)], keys);
      for (const EntryKey& key : keys) {
        if (key.record_no <= 0 || key.record_no > count) continue;
        want.emplace_back(
            record_entry(records[static_cast<std::size_t>(key.record_no)], key.entry_no));
      }
    }
    const std::vector<std::string_view> got = transaction_entries(records);
    ASSERT_EQ(std::vector<std::string>(got.begin(), got.end()), want) << round;
  }
}

// The entries of a record stepped through once are those found by stepping
// from its front for each: by the length fields, whatever the pieces.
TEST(TransactionEntries, TheEntriesOfARecordInOneStep) {
  const std::string a = with_header(1, 1, "01/15/85C1234~100 *OFFICE RENT*450.00*510 =450.00**");
  const std::string b = with_header(1, 2, "03/02/85D*SALES*0*100 =200*400 =200**");
  // A length field of 20 where the entry is longer: the next entry starts
  // within it.
  const std::string short_length = "00101020" + a.substr(8);
  const struct {
    std::string record;
    int count;
    std::vector<std::string> entries;
  } cases[] = {
      {a + b + "   ", 2, {a, b}},
      {a + b, 3, {a, b, ""}},
      {short_length, 2, {short_length.substr(0, 20), short_length.substr(20, 0)}},
      {"", 1, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    std::vector<EntrySpan> entries;
    add_record_entries(c.record, c.count, entries);
    ASSERT_EQ(entries.size(), c.entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
      EXPECT_EQ(entry_at(c.record, entries[k]), c.entries[k]) << k;
      EXPECT_EQ(entry_at(c.record, entries[k]), record_entry(c.record, static_cast<int>(k) + 1))
          << k;
    }
  }
}

// A record's text (short ones and ones longer than a record) is cut at
// every first "**" as std::string_view::find finds it, also among runs of
// "*" and at either end; each piece's key is the key of that piece.  Every
// third text has few "*" and fewer blanks, so that a "**" stands anywhere
// in a long stretch without one.
TEST(TransactionEntries, RecordsAreCutAtEachDoubleStar) {
  std::mt19937 random(1985);
  for (int round = 0; round < 3000; ++round) {
    std::string text(round % 2 ? random() % 40 : random() % 300, ' ');
    if (round % 3 == 2) {
      for (char& c : text) c = random() % 60 == 0 ? ' ' : "*abcdefg0."[random() % 10];
    } else {
      for (char& c : text) c = "**a0 "[random() % 5];
    }
    std::vector<std::string> pieces;  // the cut as the rule says it
    std::size_t at = 0;
    while (true) {
      const std::size_t end = std::string_view(text).find("**", at);
      if (end == std::string_view::npos) {
        pieces.push_back(text.substr(at));
        break;
      }
      pieces.push_back(text.substr(at, end + 1 - at));
      at = end + 2;
      if (at >= text.size() || text[at] == ' ') break;
    }
    std::vector<EntryKey> keys;
    add_record_keys(text, keys);
    ASSERT_EQ(keys.size(), pieces.size()) << text;
    for (std::size_t k = 0; k < keys.size(); ++k)
      EXPECT_EQ(key_text(keys[k]), key_text(entry_key(pieces[k]))) << text << " piece " << k;
  }
}

TEST(PostEntry, CheckAccountIsTheAssetOfItsNumberOrTheFirstAsset) {
  SmallBooks small;
  const std::pair<const char*, int> cases[] = {
      {"101 ", 1}, {"150A", 2}, {"150 ", 2}, {"100 ", 1}, {"510 ", 1}, {"", 1},
  };
  for (const auto& [code, index] : cases)
    EXPECT_EQ(check_account_index(small.books, code), index) << code;
  EntryBooks none;
  EXPECT_EQ(check_account_index(none, "101 "), 0);
}

// The accounts of a code, as the index finds them, are those a plain walk
// through the chart finds, in chart order: random charts of short codes (an
// alphabet of four characters, one above 127; codes of 0 to 5 characters,
// many alike) and every code of 0 to 4 characters of that alphabet looked up.
TEST(PostEntry, CodesFindTheAccountsOfAPlainWalk) {
  std::mt19937 random(20261223);
  const std::string alphabet = "1 A\xe9";
  std::vector<std::string> queries{""};
  for (std::size_t from = 0; queries.size() < 1 + 4 + 16 + 64 + 256;) {
    const std::size_t to = queries.size();
    for (std::size_t q = from; q < to; ++q)
      for (char c : alphabet) queries.push_back(queries[q] + c);
    from = to;
  }
  for (int round = 0; round < 40; ++round) {
    std::array<std::vector<std::string>, 6> tables;
    EntryBooks books;
    for (int c = 1; c <= 5; ++c) {
      tables[c].assign(1, "");
      const int count = static_cast<int>(random() % 60);
      for (int i = 0; i < count; ++i) {
        std::string code;
        for (int k = static_cast<int>(random() % 6); k > 0; --k) code += alphabet[random() % 4];
        tables[c].push_back(code + (random() % 2 ? "NAME" : ""));
      }
      books.accounts[c] = &tables[c];
      // Sometimes fewer counted than the table holds.
      books.counts[c] = count - static_cast<int>(random() % 2) * std::min(count, 3);
    }
    index_books(books);
    for (int c = 1; c <= 5; ++c) {
      for (const std::string& code : queries) {
        std::vector<int> walk;
        for (int i = 1; i <= books.counts[c]; ++i)
          if (std::string_view(tables[c][i]).substr(0, 4) == code) walk.push_back(i);
        const std::span<const int> found = code_accounts(books, c, code);
        EXPECT_EQ(std::vector<int>(found.begin(), found.end()), walk) << c << " '" << code << "'";
      }
      EXPECT_TRUE(code_accounts(books, c, "1 A 1").empty());
    }
    for (const std::string& check : queries) {
      int first = books.counts[1] >= 1 ? 1 : 0;
      for (int i = 1; i <= books.counts[1]; ++i) {
        if (std::string_view(tables[1][i]).substr(0, 3) == std::string_view(check).substr(0, 3)) {
          first = i;
          break;
        }
      }
      EXPECT_EQ(check_account_index(books, check), first) << "'" << check << "'";
    }
  }
}

TEST(PostEntry, PostsEachKindByTheRules) {
  struct Case {
    const char* entry;
    // Expected after the entry: 101, 150A, 200, 300, revenue 400 in its
    // month, 510 (both) and 520 in the month.
    const char* bank;
    const char* contra;
    const char* loan;
    const char* equity;
    const char* sales;
    const char* rent;
    const char* wages;
    int month;
  };
  const Case cases[] = {
      // A check of 450.00 to rent drawn on 101: the bank lowered, both rent accounts raised.
      {"0010105901/15/85C1234~101 *OFFICE RENT*450.00*510 =450.00**", "-450", "0", "0", "0", "0",
       "450", "0", 1},
      // Drawn on 100, which these books lack: taken off the first asset account.
      {"0010105903/15/85C1235~100 *OFFICE RENT*100*520 =100**", "-100", "0", "0", "0", "0", "0",
       "100", 3},
      // A check paying the loan stores the negated split, which lowers it.
      {"0010105904/15/85C7~101 *BANK*300*200 =-300**", "-300", "0", "-300", "0", "0", "0", "0", 4},
      // A deposit: its amount is not posted, only its lines.
      {"0010204903/02/85D*SALES*100*101 =200*400 =200**", "200", "0", "0", "0", "200", "0", "0", 3},
      // An adjustment over a contra asset and equity.
      {"0010204912/31/85P*DEPREC*0*150A=-75.5*300 =-75.5**", "0", "-75.5", "0", "-75.5", "0", "0",
       "0", 12},
      // A deleted entry posts nothing.
      {"0010303902/01/85X9~101 *VOID*12*510 =12**", "0", "0", "0", "0", "0", "0", "0", 2},
      // Month 13 posts nothing at all, not even the check.
      {"0010105913/15/85C1234~101 *BAD*450.00*510 =450.00**", "0", "0", "0", "0", "0", "0", "0", 1},
      // A split of class 6 or an unknown code posts nothing; the rest posts.
      {"0010105905/15/85C1~101 *X*10*610 =10*530 =10*520 =10**", "-10", "0", "0", "0", "0", "0",
       "10", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    SmallBooks small;
    small.post(c.entry);
    EXPECT_EQ(small.asset_amounts[1], parse_number(c.bank));
    EXPECT_EQ(small.asset_amounts[2], parse_number(c.contra));
    EXPECT_EQ(small.liability_amounts[1], parse_number(c.loan));
    EXPECT_EQ(small.equity_amounts[1], parse_number(c.equity));
    EXPECT_EQ(small.revenue_months[1][c.month], parse_number(c.sales));
    EXPECT_EQ(small.expense_months[1][c.month], parse_number(c.rent));
    EXPECT_EQ(small.expense_months[3][c.month], parse_number(c.rent));
    EXPECT_EQ(small.expense_months[2][c.month], parse_number(c.wages));
    // No other month moves.
    for (int month = 1; month <= 12; ++month) {
      if (month == c.month) continue;
      EXPECT_TRUE(small.revenue_months[1][month].is_zero()) << month;
      EXPECT_TRUE(small.expense_months[1][month].is_zero()) << month;
      EXPECT_TRUE(small.expense_months[2][month].is_zero()) << month;
    }
  }
}

TEST(PostEntry, EntriesAddUp) {
  SmallBooks small;
  small.asset_amounts[1] = parse_number("1000");
  small.post("0010105901/15/85C1234~101 *OFFICE RENT*450.00*510 =450.00**");
  small.post("0010204901/20/85D*SALES*0*101 =200.25*400 =200.25**");
  small.post("0010305901/25/85C1236~101 *RENT*49.75*510 =49.75**");
  EXPECT_EQ(small.asset_amounts[1], parse_number("700.5"));
  EXPECT_EQ(small.expense_months[1][1], parse_number("499.75"));
  EXPECT_EQ(small.revenue_months[1][1], parse_number("200.25"));
}

}  // namespace
