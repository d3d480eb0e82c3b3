// zq export: the books as a journal that hledger, ledger-cli and beancount
// read, or as a table of postings for a spreadsheet.
//
// The journal starts from a master file: one opening transaction for the
// balances of the asset, liability and equity accounts, and one for each
// month whose revenue and expense amounts are not all zero, each against
// "Equity:Opening Balances" (which nets to zero when the master file
// balances).  Then every entry of the transaction files, in date order and
// within a date in file order.  An entry's postings are found by the posting
// run's own rules (common/entries.h): each split is posted on its own into
// empty balances and read back, and a check's credit is the posting of the
// check without its splits.  What an entry posts in all is also posted into
// the books' tables, as the posting run does, and the journal is compared
// with them at the end, account by account and month by month.
//
// Signs: a posting is a debit when positive.  The programs hold asset and
// expense amounts positive for a debit balance and liability, equity and
// revenue amounts positive for a credit balance, so the amounts of classes 2
// to 4 change their sign.  An entry whose postings do not sum to zero (a
// "SET UP" entry, which the balance rule does not judge, an amount of its
// own saved by earlier versions, a split to an account not in the chart)
// gets one more posting on "Equity:Unbalanced Entries" with the difference.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <span>
#include <tuple>

#include "common/chart.h"
#include "common/entries.h"
#include "common/fatal.h"
#include "common/library_state.h"
#include "common/record_file.h"
#include "common/run_parameters.h"
#include "platform/platform.h"
#include "zq/books.h"
#include "zq/zq.h"

namespace zq {

const char* const export_usage =
    "Usage: zq export [OPTION]... [TRANSACTION FILE]...\n"
    "Write the books to standard output as a journal: the accounts of the chart, the\n"
    "opening balances of the master file and every entry of the transaction files.\n"
    "\n"
    "  --format FORMAT  ledger (the default; read by hledger and ledger),\n"
    "                   beancount, or csv (one row per posting)\n"
    "  --master FILE    the master file to start from (default: the books' master\n"
    "                   file; for a whole year, the master file the year began with)\n"
    "  --books NAME     the books, as in B:ACME (default: those named in ZQ-.DEF)\n"
    "  -h, --help       show this help and stop\n"
    "\n"
    "Without TRANSACTION FILE the books' own transaction file is exported; for a\n"
    "whole year name the posted files of the year (TR0131.85 TR0228.85 ...).\n"
    "File names are names of the books' drive, as in B:TR0131.85.\n"
    "Positive amounts are debits.  The difference of an entry that does not balance\n"
    "goes to Equity:Unbalanced Entries.\n";

namespace {

enum class Format { ledger, beancount, csv };

struct Account {
  int account_class = 0;  // 1-5; 3 for the two accounts of the export's own
  int index = 0;          // position in its class table; 0 for the export's own
  std::string code;       // "100", "150A"; empty for the export's own
  std::string name;       // in the format's syntax
};

struct Posting {
  std::size_t account;  // into the account list
  Decimal amount;       // a debit when positive
};

struct Transaction {
  int year = 0, month = 0, day = 0;
  bool opening = false;
  std::string kind;  // "opening", "check", "deposit", "adjustment", ...
  std::string number;
  std::string memorandum;
  std::string source;  // "ACME.TRF record 1 entry 2" or the master file
  std::vector<std::string> notes;
  std::vector<Posting> postings;
};

// ---- Amounts ----

// The exact value in fixed notation with at least two decimals: "-1234.50".
std::string amount_text(Decimal value) {
  std::string digits = std::to_string(value.mantissa());
  int exponent = value.exponent();
  if (value.is_zero()) {
    digits = "0";
    exponent = 0;
  }
  if (exponent > 0) {
    digits.append(static_cast<std::size_t>(exponent), '0');
    exponent = 0;
  }
  std::size_t decimals = static_cast<std::size_t>(-exponent);
  if (digits.size() <= decimals) digits.insert(0, decimals - digits.size() + 1, '0');
  std::string whole = digits.substr(0, digits.size() - decimals);
  std::string fraction = digits.substr(digits.size() - decimals);
  while (fraction.size() < 2) fraction += '0';
  return (value.is_negative() ? "-" : "") + whole + "." + fraction;
}

// The amount as the journal holds it: a debit when positive.
Decimal as_debit(int account_class, Decimal held) {
  return account_class == 1 || account_class == 5 ? held : -held;
}

// ---- Account names ----

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool is_alphanumeric(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A description as part of a ledger account name: single blanks between
// words, and only characters that the peers take inside a name.
std::string ledger_words(const std::string& text) {
  static const std::string kept = "&-.,'/#%+";
  std::string out;
  for (char c : text) {
    const char d = is_alphanumeric(c) || c == ' ' || kept.find(c) != std::string::npos ? c : '-';
    if (d == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += d;
  }
  return trimmed(out);
}

// The same for beancount: letters, digits and "-" only, words joined by "-".
std::string beancount_words(const std::string& text) {
  std::string out;
  for (char c : text) {
    const char d = is_alphanumeric(c) ? c : '-';
    if (d == '-' && (out.empty() || out.back() == '-')) continue;
    out += d;
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

const char* const ledger_roots[6] = {"", "Assets", "Liabilities", "Equity", "Revenue", "Expenses"};
const char* const beancount_roots[6] = {"",       "Assets", "Liabilities",
                                        "Equity", "Income", "Expenses"};

std::string opening_name(Format f) {
  return f == Format::beancount ? "Equity:Opening-Balances" : "Equity:Opening Balances";
}
std::string unbalanced_name(Format f) {
  return f == Format::beancount ? "Equity:Unbalanced-Entries" : "Equity:Unbalanced Entries";
}

// ---- The export ----

struct Export {
  Format format = Format::ledger;
  std::string master_name;
  std::vector<std::string> transaction_names;

  std::vector<Account> accounts;
  std::vector<std::size_t> class_first;  // per class, the list position of its index 1
  std::size_t opening_account = 0;
  std::size_t unbalanced_account = 0;
  std::vector<Transaction> transactions;
  int left_out = 0;  // entries that post nothing although not deleted

  std::size_t account_of(int account_class, int index) const {
    return class_first[static_cast<std::size_t>(account_class)] + static_cast<std::size_t>(index) -
           1;
  }

  void name_accounts();
  void add_openings(int year);
  void add_entry(const StoredEntry& stored, EntryBooks& books, EntryBooks& scratch);
  void check_against(const EntryBooks& books) const;
  void write() const;
  void write_ledger() const;
  void write_beancount() const;
  void write_csv() const;
};

void Export::name_accounts() {
  std::set<std::string> taken;
  auto unique = [&](std::string name) {
    std::string candidate = name;
    for (int n = 2; taken.count(candidate); ++n) candidate = name + "-" + std::to_string(n);
    taken.insert(candidate);
    return candidate;
  };
  class_first.assign(6, 0);
  for (int c = 1; c <= 5; ++c) {
    class_first[static_cast<std::size_t>(c)] = accounts.size();
    for (int i = 1; i <= class_count(c); ++i) {
      const std::string& entry = class_accounts(c)[static_cast<std::size_t>(i)];
      Account a;
      a.account_class = c;
      a.index = i;
      a.code = trimmed(account_code(entry));
      const std::string description =
          entry.size() > (c <= 3 ? 5u : 4u) ? entry.substr(c <= 3 ? 5 : 4, 25) : "";
      if (format == Format::beancount) {
        std::string words = beancount_words(a.code + " " + description);
        if (words.empty() || !is_alphanumeric(words[0])) words = "X" + words;
        a.name = unique(std::string(beancount_roots[c]) + ":" + words);
      } else {
        std::string words = ledger_words(a.code + " " + description);
        if (words.empty()) words = "account";
        a.name = unique(std::string(ledger_roots[c]) + ":" + words);
      }
      accounts.push_back(a);
    }
  }
  opening_account = accounts.size();
  accounts.push_back({3, 0, "", unique(opening_name(format))});
  unbalanced_account = accounts.size();
  accounts.push_back({3, 0, "", unique(unbalanced_name(format))});
}

void Export::add_openings(int year) {
  Transaction balances;
  balances.year = year;
  balances.month = 1;
  balances.day = 1;
  balances.opening = true;
  balances.kind = "opening";
  balances.memorandum = "Opening balances";
  balances.source = master_name;
  Decimal sum;
  for (int c = 1; c <= 3; ++c) {
    for (int i = 1; i <= class_count(c); ++i) {
      const Decimal held = class_balances(c)[static_cast<std::size_t>(i)];
      if (held.is_zero()) continue;
      balances.postings.push_back({account_of(c, i), as_debit(c, held)});
      sum += as_debit(c, held);
    }
  }
  if (!balances.postings.empty()) {
    if (!sum.is_zero()) balances.postings.push_back({opening_account, -sum});
    transactions.push_back(balances);
  }
  for (int m = 1; m <= 12; ++m) {
    Transaction month;
    month.year = year;
    month.month = m;
    month.day = 1;
    month.opening = true;
    month.kind = "opening";
    month.memorandum = "Revenue and expenses of month " + std::to_string(m);
    month.source = master_name;
    Decimal month_sum;
    for (int c = 4; c <= 5; ++c) {
      for (int i = 1; i <= class_count(c); ++i) {
        const Decimal held =
            class_amounts(c)[static_cast<std::size_t>(i)][static_cast<std::size_t>(m)];
        if (held.is_zero()) continue;
        month.postings.push_back({account_of(c, i), as_debit(c, held)});
        month_sum += as_debit(c, held);
      }
    }
    if (month.postings.empty()) continue;
    if (!month_sum.is_zero()) month.postings.push_back({opening_account, -month_sum});
    transactions.push_back(month);
  }
}

int full_year(int two_digits) { return two_digits >= 50 ? 1900 + two_digits : 2000 + two_digits; }

int days_in_month(int year, int month) {
  static const int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return days[month];
}

// Reads the cell of account `index` of `account_class` in the scratch books
// and empties it.
Decimal take_cell(EntryBooks& scratch, int account_class, int index, int month) {
  Decimal value;
  if (account_class <= 3) {
    std::swap(value, (*scratch.balances[static_cast<std::size_t>(
                         account_class)])[static_cast<std::size_t>(index)]);
  } else {
    std::swap(value,
              (*scratch.amounts[static_cast<std::size_t>(account_class)])[static_cast<std::size_t>(
                  index)][static_cast<std::size_t>(month)]);
  }
  return value;
}

void Export::add_entry(const StoredEntry& stored, EntryBooks& books, EntryBooks& scratch) {
  const std::string& text = stored.text;
  EntryParts parts;
  read_entry_parts(text, parts);
  Transaction t;
  t.source = stored.file + " record " + std::to_string(stored.record_no) + " entry " +
             std::to_string(stored.entry_no);
  t.memorandum = parts.memorandum;
  if (parts.kind == "X") return;  // deleted: posts nothing, left out
  const int month = whole_number(mid_view(text, 9, 2));
  if (month < 1 || month > 12) {
    message(t.source + " is dated " + std::string(parts.date) + ": month " + std::to_string(month) +
            " does not exist and the posting run posts nothing of it; it is left out");
    ++left_out;
    return;
  }
  post_entry(books, text, parts);

  t.year = full_year(whole_number(mid_view(text, 15, 2)));
  t.month = month;
  t.day = whole_number(mid_view(text, 12, 2));
  if (t.day < 1 || t.day > days_in_month(t.year, month)) {
    t.notes.push_back("dated " + std::string(parts.date) +
                      " in the books, a day that does not exist");
    t.day = std::clamp(t.day, 1, days_in_month(t.year, month));
  }
  if (parts.kind == "C") {
    t.kind = "check";
    t.number = parts.check_no;
    EntryParts check_only = parts;
    check_only.splits.clear();
    post_entry(scratch, text, check_only);
    const int i = check_account_index(scratch, parts.check_account);
    if (i > 0) {
      t.postings.push_back({account_of(1, i), take_cell(scratch, 1, i, month)});
    } else {
      t.notes.push_back("the chart has no asset account to draw the check on");
    }
  } else {
    t.kind = parts.kind == "D"   ? "deposit"
             : parts.kind == "P" ? "adjustment"
                                 : "entry of kind " + std::string(parts.kind);
    if (!parse_number(parts.amount_text).is_zero()) {
      t.notes.push_back("its amount " + std::string(parts.amount_text) +
                        " is not posted; only its splits are");
    }
  }
  for (const EntrySplit& split : parts.splits) {
    post_split(scratch, split, month);
    const int c = code_class(split.code);
    const std::span<const int> found =
        c == 0 ? std::span<const int>() : code_accounts(scratch, c, split.code);
    if (found.empty()) {
      t.notes.push_back("split " + trimmed(std::string(split.code)) +
                        " is no account of the chart; the posting run posts nothing of it");
      continue;
    }
    for (int i : found)
      t.postings.push_back({account_of(c, i), as_debit(c, take_cell(scratch, c, i, month))});
  }
  if (t.postings.empty()) {
    message(t.source + " posts nothing (no account of the chart is named in it); it is left out");
    return;
  }
  Decimal sum;
  for (const Posting& p : t.postings) sum += p.amount;
  if (!sum.is_zero()) {
    const bool set_up = parts.memorandum.compare(0, 6, "SET UP") == 0;
    t.notes.push_back("its postings differ by " + amount_text(sum) +
                      (set_up ? " (a SET UP entry, which the balance rule does not judge)" : "") +
                      "; the difference is on " + accounts[unbalanced_account].name);
    t.postings.push_back({unbalanced_account, -sum});
  }
  transactions.push_back(std::move(t));
}

void Export::check_against(const EntryBooks& books) const {
  // The opening balances plus the journal's postings, as the programs hold them.
  std::vector<Decimal> balance(accounts.size());
  std::vector<MonthAmounts> amounts(accounts.size());
  for (const Transaction& t : transactions) {
    for (const Posting& p : t.postings) {
      const Account& a = accounts[p.account];
      if (a.index == 0) continue;
      const Decimal held = as_debit(a.account_class, p.amount);
      if (a.account_class <= 3)
        balance[p.account] += held;
      else
        amounts[p.account][static_cast<std::size_t>(t.month)] += held;
    }
  }
  for (std::size_t k = 0; k < accounts.size(); ++k) {
    const Account& a = accounts[k];
    if (a.index == 0) continue;
    const std::size_t c = static_cast<std::size_t>(a.account_class),
                      i = static_cast<std::size_t>(a.index);
    bool same = true;
    if (a.account_class <= 3)
      same = balance[k] == (*books.balances[c])[i];
    else
      for (std::size_t m = 1; m <= 12; ++m)
        same = same && amounts[k][m] == (*books.amounts[c])[i][m];
    if (!same)
      throw Failure{"the journal does not give the posting run's balance of account " + a.code};
  }
}

// ---- Writing ----

std::string date_text(const Transaction& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

std::string books_files(const Export& x) {
  std::string files;
  for (const std::string& n : x.transaction_names) files += " " + n;
  return files.empty() ? " (none)" : files;
}

void Export::write() const {
  switch (format) {
    case Format::ledger:
      write_ledger();
      break;
    case Format::beancount:
      write_beancount();
      break;
    case Format::csv:
      write_csv();
      break;
  }
}

// The memorandum on a ledger transaction line: a ";" would start a comment.
std::string ledger_description(std::string text) {
  std::replace(text.begin(), text.end(), ';', ',');
  return trimmed(text);
}

void Export::write_ledger() const {
  std::printf(
      "; The books %s, exported by zq: chart %s, opening balances %s,\n; transaction files%s.\n",
      books_name().c_str(), accounting_name(".ACT").c_str(), master_name.c_str(),
      books_files(*this).c_str());
  std::printf(
      "; Positive amounts are debits.  Entries that do not balance have their\n"
      "; difference on %s.\n\n",
      accounts[unbalanced_account].name.c_str());
  // Amounts without a commodity symbol, shown with all their decimals.
  std::size_t decimals = 2;
  for (const Transaction& t : transactions) {
    for (const Posting& p : t.postings) {
      const std::string text = amount_text(p.amount);
      decimals = std::max(decimals, text.size() - text.find('.') - 1);
    }
  }
  std::printf("commodity 1000.%s\n\n", std::string(decimals, '0').c_str());
  for (const Account& a : accounts) std::printf("account %s\n", a.name.c_str());
  for (const Transaction& t : transactions) {
    std::string number = t.number;
    std::replace(number.begin(), number.end(), ')', '-');
    std::printf("\n%s *%s %s\n", date_text(t).c_str(),
                number.empty() ? "" : (" (" + number + ")").c_str(),
                ledger_description(t.memorandum).c_str());
    std::printf("    ; %s, %s\n", t.kind.c_str(), t.source.c_str());
    for (const std::string& note : t.notes) std::printf("    ; %s\n", note.c_str());
    for (const Posting& p : t.postings) {
      std::printf("    %-44s  %14s\n", accounts[p.account].name.c_str(),
                  amount_text(p.amount).c_str());
    }
  }
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void Export::write_beancount() const {
  std::printf(
      "; The books %s, exported by zq: chart %s, opening balances %s,\n; transaction files%s.\n",
      books_name().c_str(), accounting_name(".ACT").c_str(), master_name.c_str(),
      books_files(*this).c_str());
  std::printf("; Entries that do not balance have their difference on %s.\n\n",
              accounts[unbalanced_account].name.c_str());
  std::printf("option \"title\" %s\noption \"operating_currency\" \"USD\"\n\n",
              quoted(books_name()).c_str());
  Transaction first;
  first.year = 9999;
  first.month = first.day = 1;
  for (const Transaction& t : transactions) {
    if (std::tie(t.year, t.month, t.day) < std::tie(first.year, first.month, first.day)) first = t;
  }
  if (transactions.empty()) first.year = 2000;
  for (const Account& a : accounts)
    std::printf("%s open %s\n", date_text(first).c_str(), a.name.c_str());
  for (const Transaction& t : transactions) {
    std::string narration = t.kind;
    if (!t.number.empty()) narration += " " + t.number;
    std::printf("\n%s * %s %s\n", date_text(t).c_str(), quoted(trimmed(t.memorandum)).c_str(),
                quoted(narration).c_str());
    std::printf("  source: %s\n", quoted(t.source).c_str());
    for (std::size_t n = 0; n < t.notes.size(); ++n) {
      std::printf("  note%s: %s\n", n == 0 ? "" : std::to_string(n + 1).c_str(),
                  quoted(t.notes[n]).c_str());
    }
    for (const Posting& p : t.postings) {
      std::printf("  %-46s  %14s USD\n", accounts[p.account].name.c_str(),
                  amount_text(p.amount).c_str());
    }
  }
}

// One field of a CSV row, quoted when it must be (RFC 4180).
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void Export::write_csv() const {
  std::printf("date,kind,number,memorandum,account code,account name,debit,credit\r\n");
  for (const Transaction& t : transactions) {
    for (const Posting& p : t.postings) {
      const Account& a = accounts[p.account];
      const std::string debit = p.amount.is_negative() ? "" : amount_text(p.amount);
      const std::string credit = p.amount.is_negative() ? amount_text(-p.amount) : "";
      std::printf("%s,%s,%s,%s,%s,%s,%s,%s\r\n", date_text(t).c_str(), csv_field(t.kind).c_str(),
                  csv_field(t.number).c_str(), csv_field(trimmed(t.memorandum)).c_str(),
                  csv_field(a.code).c_str(), csv_field(a.name).c_str(), debit.c_str(),
                  credit.c_str());
    }
  }
}

// When a file of the books was last changed; 0 when unknown.
std::time_t modified(const std::string& name) {
  const std::optional<std::string> path = platform::file_path(name);
  const auto status = path ? platform::file_status(*path) : std::nullopt;
  return status ? static_cast<std::time_t>(status->modified_seconds) : 0;
}

// Empty balances beside the chart's, for reading off one posting at a time.
struct ScratchBalances {
  std::array<std::vector<Decimal>, 6> balances;
  std::array<std::vector<MonthAmounts>, 6> amounts;
  EntryBooks books;
  ScratchBalances() {
    books = chart_books();
    for (int c = 1; c <= 5; ++c) {
      const std::size_t k = static_cast<std::size_t>(c);
      if (c <= 3) {
        balances[k].assign(class_balances(c).size(), Decimal());
        books.balances[k] = &balances[k];
      } else {
        amounts[k].assign(class_amounts(c).size(), MonthAmounts{});
        books.amounts[k] = &amounts[k];
      }
    }
  }
};

}  // namespace

int export_command(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed =
      parse_arguments(arguments, {{"format", true}, {"master", true}, {"books", true}});
  if (parsed.help) {
    std::fputs(export_usage, stdout);
    return status_ok;
  }
  Export x;
  const std::string format = parsed.value("format", "ledger");
  if (format == "ledger")
    x.format = Format::ledger;
  else if (format == "beancount")
    x.format = Format::beancount;
  else if (format == "csv")
    x.format = Format::csv;
  else
    throw UsageError{"unknown format '" + format + "': use ledger, beancount or csv"};
  if (parsed.has("master")) check_file_name(parsed.value("master"), "master file");
  for (const std::string& name : parsed.operands) check_file_name(name, "transaction file");
  choose_books(parsed);

  read_chart();
  x.master_name = parsed.value("master", accounting_name(".MRF"));
  read_master(x.master_name);
  x.transaction_names = parsed.operands;
  if (x.transaction_names.empty()) {
    if (file_size(accounting_name(".TRF")) > 0)
      x.transaction_names.push_back(accounting_name(".TRF"));
    else
      message("the books have no transaction file " + accounting_name(".TRF") +
              ": only the opening balances are exported");
    if (!x.transaction_names.empty() &&
        modified(accounting_name(".TRF")) < modified(x.master_name)) {
      message("the transaction file " + accounting_name(".TRF") +
              " is older than the master file " + x.master_name +
              ": if it has been posted already, its entries are counted twice in this export");
    }
  }
  std::vector<StoredEntry> entries;
  for (const std::string& name : x.transaction_names) {
    std::vector<StoredEntry> more = read_transaction_file(name);
    entries.insert(entries.end(), more.begin(), more.end());
  }

  x.name_accounts();
  // The year of the books: the year most entries are dated in (the later
  // one of a tie), else the year of today's date.
  std::map<int, int> entries_in_year;
  for (const StoredEntry& e : entries) {
    if (e.text.size() > 16 && e.text[16] != 'X')
      ++entries_in_year[full_year(whole_number(mid_view(e.text, 15, 2)))];
  }
  int year = 0, most = 0;
  for (const auto& [y, n] : entries_in_year) {
    if (n >= most) year = y, most = n;
  }
  if (year == 0) year = full_year(whole_number(std::string_view(platform::today()).substr(0, 2)));
  x.add_openings(year);

  EntryBooks books = chart_books();
  ScratchBalances scratch;
  for (const StoredEntry& e : entries) {
    try {
      x.add_entry(e, books, scratch.books);
    } catch (RunTimeError& error) {
      // A number out of range in an entry: say where the entry stands.
      if (error.detail.empty())
        error.detail = "IN " + e.file + ", RECORD " + std::to_string(e.record_no);
      throw;
    }
  }
  x.check_against(books);
  std::stable_sort(x.transactions.begin(), x.transactions.end(),
                   [](const Transaction& a, const Transaction& b) {
                     return std::tie(a.year, a.month, a.day, b.opening) <
                            std::tie(b.year, b.month, b.day, a.opening);
                   });
  x.write();
  return status_ok;
}

}  // namespace zq
