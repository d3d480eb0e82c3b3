// zq check: reads every file of the books and reports, one line each, what
// cannot be read or would post wrongly (errors) and what a bookkeeper should
// look at (warnings).  The files are read byte by byte here, more strictly
// than the programs read them: the programs take any text and make the best
// of it, while a check must say where a file is not what they expect.  The
// entries are taken apart by the posting run's own parser (common/entries.h).
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

#include "common/entries.h"
#include "common/library_state.h"
#include "common/run_parameters.h"
#include "common/values.h"
#include "platform/platform.h"
#include "zq/zq.h"

namespace zq {

// Reads the files of the books and gathers what is wrong with them as findings, printed together
// at the end. check_command runs the parts of one Checker in a fixed order: the chart comes before
// the master file and the transaction file, because their account codes are compared with it, and
// the master file comes before the transaction file, because their ages are compared. Findings are
// stored rather than thrown, so a damaged file does not keep the later ones from being checked.
// Last, the master amounts are added up to see whether the books balance, and the errors, not the
// warnings, decide the exit status.
const char* const check_usage =
    "Usage: zq check [OPTION]...\n"
    "Read every file of the books and report what is wrong, one line each with the\n"
    "file name and the record (or line) number.\n"
    "\n"
    "  --books NAME  the books, as in B:ACME (default: those named in ZQ-.DEF)\n"
    "  -h, --help    show this help and stop\n"
    "\n"
    "Errors are what the programs cannot read as it is, or entries that would post\n"
    "wrongly; warnings are what a bookkeeper should look at, which may be intended.\n"
    "Exit status: 0 no errors (warnings may have been printed), 1 errors found or\n"
    "the books cannot be read, 2 bad usage.\n";

namespace {

constexpr char end_of_data = 26;

struct Finding {
  std::string place;  // "ACME.TRF record 3", "ACME.NMF"
  bool error = false;
  std::string text;
};

// A file's bytes up to the end-of-data character.
struct RawFile {
  std::string name;  // as the user names it: "B:ACME.TRF"
  std::string path;
  // True once at least one byte was read; a missing, empty or unreadable file stays false, and the
  // callers treat these alike.
  bool exists = false;
  bool has_end = false;  // the end-of-data character was found
  std::string data;
  // Stays 0 when the time cannot be had; check_transaction_file then leaves out its age
  // comparison.
  std::time_t modified = 0;
};

RawFile read_raw(const std::string& name) {
  RawFile f;
  f.name = name;
  const std::optional<std::string> path = platform::file_path(name);
  if (!path) return f;
  f.path = *path;
  std::string bytes;
  if (platform::file_bytes(f.path) <= 0 || !platform::read_file(f.path, bytes)) return f;
  f.exists = true;
  // The first mark ends the data, and bytes after it are not looked at. Without a mark, end is
  // npos and substr takes the whole file, so the records can still be checked.
  const std::size_t end = bytes.find(end_of_data);
  f.has_end = end != std::string::npos;
  f.data = bytes.substr(0, end);
  if (const auto status = platform::file_status(f.path)) f.modified = status->modified_seconds;
  return f;
}

// One item of a record: a quoted string or a bare field.
struct Item {
  bool quoted = false;
  std::string text;
};

// Takes one line of a record file apart, strictly: items separated by
// ",", strings wholly in double quotes.  False (with the reason) when the
// line is not in the record syntax.
bool split_items(const std::string& line, std::vector<Item>& items, std::string& reason) {
  // items starts empty on each call, but reason is written on failure alone. A caller that reuses
  // its string and prints it has to clear it, as check_chart does.
  items.clear();
  std::size_t at = 0;
  while (true) {
    Item item;
    if (at < line.size() && line[at] == '"') {
      const std::size_t close = line.find('"', at + 1);
      if (close == std::string::npos) {
        reason = "a text in quotes is not closed";
        return false;
      }
      item.quoted = true;
      item.text = line.substr(at + 1, close - at - 1);
      at = close + 1;
      // After the closing quote there may be a comma or the end of the line. A doubled quote
      // inside a text is therefore refused, and so are padding blanks, which is why callers trim
      // the record first.
      if (at < line.size() && line[at] != ',') {
        reason = "something stands after a closing quote";
        return false;
      }
    } else {
      // A bare field runs to the next comma or to the end. An empty line thus yields one empty
      // bare item, not zero items.
      const std::size_t comma = line.find(',', at);
      item.text = line.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      at = comma == std::string::npos ? line.size() : comma;
      if (item.text.find('"') != std::string::npos) {
        reason = "a quote stands inside a field";
        return false;
      }
    }
    items.push_back(item);
    // With a comma at the very end of the line, the loop goes round once more and adds an empty
    // item, so "1," has two items and fails a test for one.
    if (at >= line.size()) return true;
    ++at;  // the ","
  }
}

bool is_digits(const std::string& text) {
  // The test for empty text is needed because all_of is true for an empty range.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number as the programs write it: the general form, such as -1234.5,
// 0.01, 1.23456789012E13 or 9.99E-03.
bool is_number(const std::string& text) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  // Digits are counted together on both sides of the point, so ".5" and "5." pass while "." and
  // "-" fail for want of a digit.
  std::size_t digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    // At least one digit must follow the E and its sign: in "9.99E-03" the rest is "03", while
    // "1E" leaves nothing and fails.
    if (!is_digits(text.substr(at))) return false;
    return true;
  }
  return at == text.size();
}

// An amount as the entry screens take it: digits, a sign in front only,
// points anywhere ("+5", ".50", "1..5" and a sign alone all pass the
// screens' number test), or a number in the general form.  The programs
// read its value up to the first character that does not fit.
bool is_amount(const std::string& text) {
  if (text.empty()) return false;
  // Tried first because the loop below would refuse the E of a number such as 1.5E13.
  if (is_number(text)) return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= '0' && c <= '9') || c == '.') continue;
    if ((c == '-' || c == '+') && i == 0) continue;
    return false;
  }
  return true;
}

// Years 50 to 99 fall in the 1900s and 00 to 49 in the 2000s: 85 gives 1985 and 24 gives 2024.
int full_year(int two_digits) { return two_digits >= 50 ? 1900 + two_digits : 2000 + two_digits; }

// month must be 1 to 12, as it indexes the table; check_entry turns other months away before it
// calls this. The year 2000 has its 29 February because it divides by 400.
int days_in_month(int year, int month) {
  static const int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return days[month];
}

std::string trimmed(const std::string& text) {
  // Trailing blanks alone are cut. Text made up of blanks gives an empty string.
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? "" : text.substr(0, last + 1);
}

// Indexed by the class number 1 to 5, so slot 0 is a filler.
const char* const class_names[6] = {"", "asset", "liability", "equity", "revenue", "expense"};

struct ChartAccount {
  std::string entry;
  // The first four characters of the entry: the three-digit number and the blank or A after it.
  // The blank belongs to the code, so comparisons use "101 " and messages trim it.
  std::string code;
};

// Holds the findings and what one check learns for a later one. check_chart fills chart and
// chart_read, on which the checks of the balances files and the entries depend; check_master_files
// fills master and master_amounts; the entries add to set_up_entries, which check_command quotes
// if the balances disagree.
class Checker {
 public:
  std::vector<Finding> findings;
  int accounts_checked = 0;
  int entries_checked = 0;
  int files_checked = 0;

  void error(const std::string& place, const std::string& text) {
    findings.push_back({place, true, text});
  }
  void warning(const std::string& place, const std::string& text) {
    findings.push_back({place, false, text});
  }

  void check_run_parameters();
  void check_company();
  void check_chart();
  // A master file, new master file or current-balances file.  Returns the
  // amounts per record when the file could be read.
  bool check_balances_file(const RawFile& f, const std::string& what,
                           std::vector<Decimal>& amounts);
  void check_master_files();
  void check_transaction_file();
  void check_left_overs();

  // Set at the end of check_chart. While it is false, comparisons with the chart are skipped, so
  // an unreadable chart does not bring a flood of errors about the other files.
  bool chart_read = false;
  std::vector<ChartAccount> chart[6];  // classes 1-5
  RawFile master;
  // One amount per record, in file order; left empty when the master file has errors in its
  // records, which also stops the final balance test.
  std::vector<Decimal> master_amounts;
  std::vector<std::string> set_up_entries;  // where the "SET UP" entries stand

 private:
  // The lines of a sequential file; a last line without its CR LF is a
  // cut-off record.  False when the file cannot be used at all.
  bool sequential_lines(const RawFile& f, std::vector<std::string>& lines);
  // One record for each asset, liability and equity account, and twelve monthly ones for each
  // revenue and expense account. With 30 accounts of the first kind and 25 of the second that is
  // 30 + 12 * 25 = 330.
  std::size_t records_needed() const {
    std::size_t n = chart[1].size() + chart[2].size() + chart[3].size();
    return n + 12 * (chart[4].size() + chart[5].size());
  }
  std::string code_at(
      std::size_t record) const;  // the chart's code for a record of a master file (from 0)
  void check_entry(const std::string& place, const std::string& entry, int record_no, int entry_no,
                   const std::string& file);
};

bool Checker::sequential_lines(const RawFile& f, std::vector<std::string>& lines) {
  lines.clear();
  // Reported, but the lines are still taken apart, so that damage further in is found in the same
  // run.
  if (!f.has_end) {
    error(f.name,
          "the end-of-data mark (code 26) is missing: the file was cut off or written by another "
          "program; restore it from your backup copy");
  }
  std::size_t at = 0;
  while (at < f.data.size()) {
    const std::size_t end = f.data.find("\r\n", at);
    if (end == std::string::npos) {
      // lines holds the complete records so far, so the unfinished one has the next number.
      error(f.name + " record " + std::to_string(lines.size() + 1),
            "the last record has no line end, so it may be cut off: restore the file from your "
            "backup copy");
      // The unfinished record is kept too, so it is counted and its text is checked like the
      // others.
      std::string line = f.data.substr(at);
      std::erase(line, '\n');
      // A file cut between CR and LF leaves the CR behind; it is not part of the record's text.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      break;
    }
    std::string line = f.data.substr(at, end - at);
    std::erase(line, '\n');  // an LF on its own is skipped by the programs
    lines.push_back(line);
    at = end + 2;
  }
  return true;
}

void Checker::check_run_parameters() {
  const RawFile f = read_raw(run_parameter_file);
  // A missing file is no finding here, since the books can also be named with --books.
  if (!f.exists) return;
  ++files_checked;
  const std::string place = f.name + " record 1";
  if (!f.has_end)
    error(f.name,
          "the end-of-data mark (code 26) is missing: leave the menu with F10 and start it again");
  // 252 characters of text and the CR LF at positions 252 and 253 make the 254. The size test
  // comes first so that the comparison stays inside the data.
  if (f.data.size() < 254 || f.data.compare(252, 2, "\r\n") != 0) {
    error(place,
          "the record is not 254 characters ended by a line end: leave the menu with F10 and start "
          "it "
          "again, which writes the file anew");
    return;
  }
  std::vector<Item> items;
  std::string reason;
  // The blanks that pad the record have to go before the split, which refuses text after a closing
  // quote. What remains must be three quoted texts and a bare whole number.
  if (!split_items(trimmed(f.data.substr(0, 252)), items, reason) || items.size() != 4 ||
      !items[0].quoted || !items[1].quoted || !items[2].quoted || items[3].quoted ||
      !is_digits(items[3].text)) {
    error(place,
          "the run parameters (drive, accounting file, report date, run mode) cannot be read: "
          "leave the "
          "menu with F10 and start it again");
  }
}

void Checker::check_company() {
  const RawFile f = read_raw(accounting_name(".DEF"));
  if (!f.exists) {
    warning(f.name,
            "there is no company definition file, so the reports have no company heading; type the "
            "company's name and address in the set-up program ZQ-INITL");
    return;
  }
  ++files_checked;
  const std::string place = f.name + " record 1";
  if (!f.has_end)
    error(
        f.name,
        "the end-of-data mark (code 26) is missing: type the company definition again in ZQ-INITL");
  std::vector<Item> items;
  std::string reason;
  // The order of these tests matters: the record is cut out once its size is known, and items is
  // looked at after split_items has filled it.
  if (f.data.size() < 254 || f.data.compare(252, 2, "\r\n") != 0 ||
      !split_items(trimmed(f.data.substr(0, 252)), items, reason) || items.size() != 5 ||
      std::any_of(items.begin(), items.end(), [](const Item& i) { return !i.quoted; })) {
    error(
        place,
        "the company name and address cannot be read as five texts in a record of 254 characters: "
        "type the company definition again in ZQ-INITL");
  }
}

void Checker::check_chart() {
  const RawFile f = read_raw(accounting_name(".ACT"));
  if (!f.exists) {
    error(f.name,
          "the chart of accounts is missing or empty: are these the right books? Otherwise restore "
          "it "
          "from your backup copy");
    return;
  }
  ++files_checked;
  std::vector<std::string> lines;
  sequential_lines(f, lines);
  std::size_t at = 0;
  bool readable = true;
  std::vector<Item> items;
  std::string reason;
  // at is the index of the next unread record across all classes, so messages add 1 to it.
  // readable turns false when the place of the following records is no longer known, and that ends
  // the loop.
  for (int c = 1; c <= 5 && readable; ++c) {
    const std::string count_place = f.name + " record " + std::to_string(at + 1);
    if (at >= lines.size()) {
      error(count_place, std::string("the chart ends before the number of ") + class_names[c] +
                             " accounts: restore it from your backup copy");
      readable = false;
      break;
    }
    // The limit of four digits keeps std::stoi in range. An empty line gives one empty item, which
    // is_digits refuses.
    if (!split_items(lines[at], items, reason) || items.size() != 1 || items[0].quoted ||
        !is_digits(items[0].text) || items[0].text.size() > 4) {
      error(count_place, std::string("the number of ") + class_names[c] +
                             " accounts cannot be read (\"" + lines[at] +
                             "\"): restore the chart from your backup copy");
      readable = false;
      break;
    }
    const int count = std::stoi(items[0].text);
    ++at;
    // A warning and not a stop: the count is usable, and the accounts are read on as it says.
    if (count > 99) {
      warning(count_place, std::string("the chart holds ") + std::to_string(count) + " " +
                               class_names[c] +
                               " accounts; the set-up program takes at most 99 per class, so it "
                               "cannot change this chart: keep "
                               "the chart as it is, or set it up anew with at most 99");
    }
    // Made anew for each class, so duplicates are looked for within a class. The whole code is
    // compared: "150 " and "150A" may stand side by side.
    std::set<std::string> codes;
    int retained = 0;
    std::string previous;
    // i and at advance together in the loop header, so a continue after a bad account still moves
    // on to the next record.
    for (int i = 1; i <= count; ++i, ++at) {
      const std::string place = f.name + " record " + std::to_string(at + 1);
      if (at >= lines.size()) {
        error(place, std::string("the chart ends after ") + std::to_string(i - 1) + " of its " +
                         std::to_string(count) + " " + class_names[c] +
                         " accounts: restore it from your backup copy");
        readable = false;
        break;
      }
      if (!split_items(lines[at], items, reason) || items.size() != 1 || !items[0].quoted) {
        error(place, "the account cannot be read as one text in quotes (" +
                         (reason.empty() ? "\"" + lines[at] + "\"" : reason) +
                         "): restore the chart from your backup copy");
        // Cleared because the next bad account may split well and fail on its item count; its
        // message would otherwise repeat this reason.
        reason.clear();
        continue;
      }
      const std::string& entry = items[0].text;
      ++accounts_checked;
      const std::string code = entry.substr(0, 4);
      const std::string number = entry.substr(0, 3);
      // Stored before its number and type are judged, so an account with a wrong number still
      // keeps its place when code_at counts through the chart.
      chart[c].push_back({entry, code});
      // Asset, liability and equity accounts carry a type at index 4 and so need 5 characters;
      // revenue and expense accounts need 4. Past this test, code[3] and, in the first three
      // classes, entry[4] can be read. is_digits refuses an empty number before number[0] is
      // touched.
      if (entry.size() < (c <= 3 ? 5u : 4u) || !is_digits(number) ||
          number[0] != static_cast<char>('0' + c)) {
        error(place, "account \"" + entry + "\" has no " + class_names[c] + " account number (" +
                         std::to_string(c) + "00 to " + std::to_string(c) +
                         "99): correct the chart in ZQ-INITL");
        continue;
      }
      if (code[3] != ' ' && code[3] != 'A') {
        error(place, "account " + number + " has \"" + code.substr(3) +
                         "\" after its number, where only a blank or A (a contra asset) may stand: "
                         "correct the chart in ZQ-INITL");
      } else if (code[3] == 'A' && c != 1) {
        warning(place, "account " + code +
                           " is marked A (contra asset) but is no asset account; the balance sheet "
                           "treats it as an ordinary account: correct the chart in ZQ-INITL");
      }
      if (c <= 3) {
        const char type = entry[4];
        const std::string allowed = c == 1 ? "CFI" : c == 2 ? "SL" : " R";
        // The type must be one of the letters allowed for its class; for equity a blank is allowed
        // beside R, so " R" is two choices and not one text.
        if (allowed.find(type) == std::string::npos) {
          warning(place, "account " + trimmed(code) + " has the type \"" + std::string(1, type) +
                             "\" (" +
                             (c == 1   ? "C, F or I"
                              : c == 2 ? "S or L"
                                       : "R or a blank") +
                             " expected); the balance sheet leaves it out of its groups: correct "
                             "the chart in ZQ-INITL");
        }
        if (c == 3 && type == 'R') ++retained;
      }
      // The description begins at index 5 in classes 1 to 3 and at index 4 in the others, so 25
      // characters of it end at a length of 30 or 29.
      if (entry.size() > (c <= 3 ? 30u : 29u)) {
        warning(place, "the description of account " + trimmed(code) +
                           " is longer than 25 characters; reports show "
                           "only the first 25: shorten it in ZQ-INITL if the rest matters");
      }
      if (!codes.insert(code).second) {
        error(place, "account code " + trimmed(code) + " stands twice among the " +
                         std::string(class_names[c]) +
                         " accounts, so every split to it is posted to both: remove or renumber "
                         "one in ZQ-INITL");
      }
      // Compares the three digits without the fourth character. previous is set at the end of the
      // loop body, so an account whose number was refused above does not serve as the measure for
      // the next.
      if (!previous.empty() && text_less(number, previous)) {
        warning(place, "account " + number + " comes after account " + previous +
                           ": the chart is not in the order of the account numbers, which the "
                           "general ledger relies on; put "
                           "it in order in ZQ-INITL");
      }
      previous = number;
    }
    // Judged only when the equity accounts were read to the end; in a chart that breaks off, the R
    // account might be among the missing ones.
    if (c == 3 && readable && retained != 1) {
      error(
          f.name,
          retained == 0
              ? "no equity account has the type R (retained earnings): the year-end close would "
                "lose the year's profit; give one equity account the type R in ZQ-INITL"
              : "several equity accounts have the type R: the year-end close would put the year's "
                "profit into each of them; keep the type R on one account only");
    }
  }
  if (readable && at < lines.size()) {
    error(f.name + " record " + std::to_string(at + 1),
          "records follow the last expense account, where the chart must end: restore it from your "
          "backup copy");
  }
  chart_read = readable;
}

// Finds which account a record belongs to by taking off the sizes of classes 1 to 3 and then whole
// months. With 30 balance accounts, 10 revenue and 15 expense accounts, record 67 becomes 37, then
// 37 % 25 = 12, which is past the 10 revenue accounts and so the expense account at index 2.
std::string Checker::code_at(std::size_t record) const {
  std::size_t r = record;
  for (int c = 1; c <= 3; ++c) {
    if (r < chart[c].size()) return chart[c][r].code;
    r -= chart[c].size();
  }
  const std::size_t month_size = chart[4].size() + chart[5].size();
  // Without revenue and expense accounts there is no monthly part, and the remainder below would
  // divide by zero.
  if (month_size == 0) return "";
  r %= month_size;
  return r < chart[4].size() ? chart[4][r].code : chart[5][r - chart[4].size()].code;
}

bool Checker::check_balances_file(const RawFile& f, const std::string& what,
                                  std::vector<Decimal>& amounts) {
  ++files_checked;
  std::vector<std::string> lines;
  sequential_lines(f, lines);
  amounts.clear();
  bool good = true;
  std::vector<Item> items;
  std::string reason;
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const std::string place = f.name + " record " + std::to_string(r + 1);
    if (!split_items(lines[r], items, reason) || items.size() != 2 || !items[0].quoted ||
        items[1].quoted || !is_number(items[1].text)) {
      error(place, "the record is not an account code in quotes and an amount (\"" + lines[r] +
                       "\"): the " + what + " is damaged; restore it from your backup copy");
      good = false;
      // A zero takes the place of the unreadable amount, so later amounts keep the index of their
      // record.
      amounts.push_back(Decimal());
      continue;
    }
    amounts.push_back(parse_number(items[1].text));
    // Records beyond the number needed have no account to compare with; the count below reports
    // them.
    if (chart_read && r < records_needed() && items[0].text != code_at(r)) {
      // The choice hangs on the exact text of what, so the name that check_master_files passes in
      // must stay the same as this one.
      const std::string advice =
          what == "master file"
              ? "post once with ZQ-POSTG (menu choice 5), whose new master file follows the chart"
              : "post again with ZQ-POSTG (menu choice 5), which writes it for the chart";
      error(place, "holds account " + trimmed(items[0].text) + " where the chart has " +
                       trimmed(code_at(r)) + ": the " + what +
                       " belongs to another chart (accounts added or removed since); " + advice +
                       ", or restore the matching chart");
      good = false;
      // One foreign code is enough: after an account was added or removed, the records behind it
      // are shifted too, and each would bring the same error.
      break;
    }
  }
  if (chart_read && lines.size() != records_needed()) {
    error(f.name,
          "holds " + std::to_string(lines.size()) + " records where the chart needs " +
              std::to_string(records_needed()) + ": the " + what +
              " does not belong to this chart or was cut off; restore it from your backup copy");
    good = false;
  }
  return good;
}

void Checker::check_master_files() {
  // Kept in the member because check_transaction_file later needs to know that it exists and when
  // it was changed.
  master = read_raw(accounting_name(".MRF"));
  if (!master.exists) {
    error(
        master.name,
        "the master file is missing or empty: the programs cannot start without it; rename the new "
        "master file to it, or restore it from your backup copy");
  } else if (!check_balances_file(master, "master file", master_amounts)) {
    // Amounts from a file with errors must not reach the balance test in check_command, which
    // takes an empty list as the sign to leave it out.
    master_amounts.clear();
  }
  const RawFile nmf = read_raw(accounting_name(".NMF"));
  if (nmf.exists) {
    // The amounts of the new master file are not added up; the list is there because the check
    // needs somewhere to put them.
    std::vector<Decimal> unused;
    check_balances_file(nmf, "new master file", unused);
    warning(nmf.name,
            "a new master file is waiting to be renamed: after a posting run rename the "
            "transaction file "
            "(say to TRmmdd.yy), then the new master file to " +
                accounting_name(".MRF") + " (zq close-period does both)");
  }
  RawFile cur = read_raw(accounting_name(".CUR"));
  if (cur.exists) {
    // ZQ-MENU ends the file with one more record, "TRF:", the number of
    // the transaction file's records and the text of its last one: the
    // state of the entries the balances include, not a balance.
    if (cur.data.size() >= 2 && cur.data.compare(cur.data.size() - 2, 2, "\r\n") == 0) {
      // Looks for the line end before the last one, which begins at size - 2, hence the search
      // from size - 3. The size test keeps that subtraction from wrapping round. The last record
      // starts two characters after the line end found, or at 0 when there is just one record.
      const std::size_t before =
          cur.data.size() >= 4 ? cur.data.rfind("\r\n", cur.data.size() - 3) : std::string::npos;
      const std::size_t last = before == std::string::npos ? 0 : before + 2;
      // The extra record is cut off before the check, which would otherwise count it as one record
      // more than the chart needs.
      if (cur.data.compare(last, 7, "\"TRF:\",") == 0) cur.data.erase(last);
    }
    std::vector<Decimal> unused;
    check_balances_file(cur, "current-balances file", unused);
  }
}

void Checker::check_entry(const std::string& place, const std::string& entry, int record_no,
                          int entry_no, const std::string& file) {
  // Counted before any test, so the total includes damaged and deleted entries. The tests below go
  // from the fixed positions to the meaning, and most return at the first error, because later
  // steps rely on what earlier ones have established.
  ++entries_checked;
  const std::string what_to_do =
      "; the posting run would read it wrongly: restore the transaction file from your "
      "backup copy before posting";
  char header[8];
  // Three digits of record number and two of entry number: the third entry of record 12 must begin
  // with "01203".
  std::snprintf(header, sizeof header, "%03d%02d", record_no % 1000, entry_no % 100);
  if (entry.size() < 17 || entry.compare(0, 5, header) != 0) {
    error(place, "does not begin with its record number " + std::string(header, 3) +
                     " and entry number " + std::string(header + 3, 2) + " (\"" +
                     entry.substr(0, 5) + "\")" + what_to_do);
    return;
  }
  char length[8];
  std::snprintf(length, sizeof length, "%03zu", entry.size() % 1000);
  // An entry has 8 characters of numbers and length, 8 of date and then its fields from index 16.
  // The length field at index 5 counts the whole entry, its "**" included.
  if (entry.size() > 999 || entry.compare(5, 3, length) != 0) {
    error(place, "its length field says " + entry.substr(5, 3) + " where the entry has " +
                     std::to_string(entry.size()) + " characters" + what_to_do);
    return;
  }
  EntryParts parts;
  read_entry_parts(entry, parts);
  const std::string date(parts.date);
  const std::string label = place + " (" + date + " " + std::string(parts.memorandum) + ")";
  // The pattern has to match at position 1, the start of the date, before its parts are read as
  // numbers.
  if (find_pattern("##/##/##", date, 1) != 1) {
    error(place, "its date \"" + date + "\" is not MM/DD/YY" + what_to_do);
    return;
  }
  // mid_view counts positions from 1: the date begins at index 8, so its month is at 9, the day at
  // 12 and the year at 15.
  const int month = whole_number(mid_view(entry, 9, 2));
  const int day = whole_number(mid_view(entry, 12, 2));
  const int year = full_year(whole_number(mid_view(entry, 15, 2)));
  if (month < 1 || month > 12) {
    error(
        place,
        "is dated " + date + ": there is no month " + std::to_string(month) +
            ", so the posting run passes over it: enter the transaction again with its right date");
    return;
  }
  if (parts.kind == "X") return;  // deleted: nothing of it is posted
  // A wrong day is a warning and the entry is checked further, because posting goes by the month.
  // The month was tested above, so days_in_month can use it as an index.
  if (day < 1 || day > days_in_month(year, month)) {
    warning(label,
            "is dated on a day that does not exist, saved by an earlier version; it is posted in "
            "month " +
                std::to_string(month) +
                " all the same; nothing needs doing for the balances, but note the right date with "
                "the voucher");
  }
  if (parts.kind != "C" && parts.kind != "D" && parts.kind != "P") {
    error(place, "its kind \"" + std::string(parts.kind) +
                     "\" is none of C (check), D (deposit), P (adjustment), X (deleted)" +
                     what_to_do);
    return;
  }
  // The fields: the check part, memorandum, amount, the splits, an empty
  // field at the end.
  const std::string body = entry.substr(16);
  std::vector<std::string> fields;
  // Splitting at each "*" gives one field more than there are stars, so the closing "**" leaves
  // two empty fields. "P*RENT*0*501 =25*101 =-25**" gives seven: P, RENT, 0, the two splits and
  // two empty ones.
  for (std::size_t at = 0;;) {
    const std::size_t star = body.find('*', at);
    if (star == std::string::npos) {
      fields.push_back(body.substr(at));
      break;
    }
    fields.push_back(body.substr(at, star - at));
    at = star + 1;
  }
  // fields: [0] kind + check part, [1] memorandum, [2] amount, [3..n-3] splits, [n-2] "", [n-1] "".
  if (fields.size() < 5 || !fields[fields.size() - 1].empty() ||
      !fields[fields.size() - 2].empty()) {
    error(place,
          "its fields (memorandum, amount, splits, each ended by *) are not complete" + what_to_do);
    return;
  }
  if (!is_amount(fields[2])) {
    error(place, "its amount \"" + fields[2] + "\" is not a number" + what_to_do);
    return;
  }
  if (parts.kind == "C") {
    const std::size_t tilde = fields[0].find('~');
    // The tilde must be followed by exactly a four-character code, and at least one character must
    // stand between the C and the tilde. In "C123~101 " the tilde is at 4 and the size is 9.
    if (tilde == std::string::npos || fields[0].size() != tilde + 5 || tilde < 2) {
      error(place,
            "the check number and the account it is drawn on (number~account) cannot be read" +
                what_to_do);
      return;
    }
    const std::string drawn(parts.check_account);
    // The posting run draws a check on the first asset account of the
    // number of the account the check names.
    const ChartAccount* first = nullptr;
    // Compares the three digits and keeps the first match in chart order, so a check on "101A"
    // finds "101 " if that account stands earlier; the warning below is for this case.
    for (const ChartAccount& a : chart[1]) {
      if (!first && a.code.compare(0, 3, drawn, 0, 3) == 0) first = &a;
    }
    if (chart_read && !first) {
      error(place, "check " + std::string(parts.check_no) + " is drawn on account " +
                       trimmed(drawn) +
                       ", which is no asset account of the chart, so the posting run takes its "
                       "amount from the first "
                       "asset account " +
                       trimmed(chart[1].empty() ? "" : chart[1][0].code) +
                       ": add the bank account to the chart before posting, or after posting enter "
                       "an adjustment that "
                       "moves the amount to the right bank account");
    } else if (chart_read && first->code != drawn) {
      // first cannot be null here: with a readable chart, that case went into the branch above.
      warning(place, "check " + std::string(parts.check_no) + " is drawn on account " +
                         trimmed(drawn) + ", but the posting run takes its amount from account " +
                         trimmed(first->code) + ", the first of number " + drawn.substr(0, 3) +
                         " in the chart: if the money left " + trimmed(drawn) +
                         ", enter an adjustment after posting that moves it");
    }
  } else if (!fields[0].empty() && fields[0] != parts.kind) {
    error(place, "a deposit or adjustment has something before its memorandum (\"" +
                     fields[0].substr(1) + "\")" + what_to_do);
    return;
  }
  // Tests how the memorandum begins, so "SET UP BANK" counts as well. Such entries are remembered
  // for the message about the opening balances.
  const bool set_up = parts.memorandum.compare(0, 6, "SET UP") == 0;
  if (set_up)
    set_up_entries.push_back(file + " record " + std::to_string(record_no) + " entry " +
                             std::to_string(entry_no));
  Decimal class_totals[6];
  int split_count = 0;
  bool splits_good = true;
  // The last two fields are the empty ones of the closing "**". With seven fields, k takes the
  // values 3 and 4.
  for (std::size_t k = 3; k + 2 < fields.size(); ++k) {
    const std::string& split = fields[k];
    ++split_count;
    // A split is a four-character code, "=" at index 4 and at least one character of amount, hence
    // the minimum of 6; "101 =50" has 7.
    if (split.size() < 6 || split[4] != '=' || !is_amount(split.substr(5))) {
      error(place, "split " + std::to_string(split_count) + " \"" + split +
                       "\" is not an account code, = and an amount" + what_to_do);
      // The loop goes on so that each bad split gets its own error; the balance is not worked out
      // afterwards, since its total would lack an amount.
      splits_good = false;
      continue;
    }
    const std::string code = split.substr(0, 4);
    const int c = code_class(code);
    bool known = false;
    if (c > 0) {
      for (const ChartAccount& a : chart[c]) known = known || a.code == code;
    }
    if (chart_read && !known) {
      error(place, "split " + std::to_string(split_count) + " goes to account " + trimmed(code) +
                       ", which is not in the chart, so the posting run posts nothing of it: add "
                       "the account in "
                       "ZQ-INITL before posting, or after posting enter an adjustment that puts "
                       "the amount on the right account");
    }
    // Added even when the account is not in the chart: the balance test judges the entry as it was
    // typed, and the unknown account has its own error.
    if (c > 0) class_totals[c] += parse_number(split.substr(5));
  }
  if (split_count == 0) {
    error(place, "has no split, so nothing of it is posted: enter the transaction again");
    return;
  }
  if (!splits_good) return;
  const Decimal amount = parse_number(fields[2]);
  if (parts.kind != "C" && !amount.is_zero()) {
    warning(label, "this " + std::string(parts.kind == "D" ? "deposit" : "adjustment") +
                       " carries an amount of its own (" + fields[2] +
                       "), saved by an earlier version; the posting run posts only its splits: if "
                       "they do not carry the whole "
                       "deposit, enter an adjustment for the rest after posting");
  }
  // A check may have a single split, because its own amount, drawn on the bank account, is the
  // other side. Deposits and adjustments need two splits.
  if (parts.kind == "C" && split_count == 1) {
    const std::string code = fields[3].substr(0, 4);
    if (code_class(code) == 1 && code[3] != ' ') {
      error(place,
            "check " + std::string(parts.check_no) + " is written to the contra asset " +
                trimmed(code) +
                ", which the entry screen refuses (\"CAN'T WRITE A CHECK TO AN AMMORATIZATION "
                "ACOUNT\"): "
                "after posting, enter an adjustment that moves the amount to the right account");
      return;
    }
  } else if (set_up) {
    return;  // the balance rule does not judge a "SET UP" entry
  } else if (split_count < 2) {
    error(place,
          "has only one split, which the balance rule refuses (\"MUST HAVE MORE THAN 1 ACCOUNT\"): "
          "its "
          "posting would put the books out of balance; after posting, enter an adjustment for the "
          "other side");
    return;
  }
  // The check amount counts as a credit, like liabilities, equity and revenue; asset and expense
  // splits are subtracted. A check of 50 with "501 =50" gives 50 - 50 = 0, and a deposit with 50
  // to an asset and 50 to revenue gives 0 - 50 + 50 = 0.
  const Decimal imbalance = (amount - class_totals[1] + class_totals[2] + class_totals[3] +
                             class_totals[4] - class_totals[5])
                                .abs();
  // A difference below 0.0001 passes as balanced.
  if (!(imbalance < parse_number("0.0001"))) {
    error(place, "does not balance by " + number_text(imbalance) +
                     " (\"ACCOUNTS DON'T BALANCE\"): its posting would put the books out of "
                     "balance; after posting, "
                     "enter an adjustment for the difference");
    return;
  }
}

void Checker::check_transaction_file() {
  const RawFile f = read_raw(accounting_name(".TRF"));
  if (!f.exists) return;  // no entries since the last period
  ++files_checked;
  if (!f.has_end) {
    error(f.name,
          "the end-of-data mark (code 26) is missing: the file was cut off or written by another "
          "program; "
          "restore it from your backup copy");
  }
  // Records have a fixed length of 255 characters, so they are found by position and not by their
  // line ends. A file of 600 characters has 2 whole records and 90 characters left over, which are
  // reported but not taken apart.
  const std::size_t records = f.data.size() / 255;
  if (f.data.size() % 255 != 0) {
    error(f.name + " record " + std::to_string(records + 1),
          "the last record is cut off (" + std::to_string(f.data.size() % 255) +
              " of 255 characters): restore the file from your backup copy");
  }
  // Entries carry their record number in three digits, so record 1000 could not be told apart by
  // it.
  if (records > 999) {
    error(f.name, "holds " + std::to_string(records) +
                      " records, more than the 999 that entries can number: post it "
                      "and start a new transaction file");
  }
  for (std::size_t r = 0; r < records; ++r) {
    const int record_no = static_cast<int>(r + 1);
    const std::string place = f.name + " record " + std::to_string(record_no);
    const std::string record = f.data.substr(r * 255, 255);
    std::vector<Item> items;
    std::string reason;
    // The CR LF must stand at the end of the record, at 253, and no CR may come earlier. The
    // padding blanks are trimmed because split_items would take them for text after the closing
    // quote.
    if (record.compare(253, 2, "\r\n") != 0 || record.find('\r') < 253 ||
        !split_items(trimmed(record.substr(0, 253)), items, reason) || items.size() != 1 ||
        !items[0].quoted) {
      error(place, "the record is not one text in quotes, filled with blanks to 255 characters (" +
                       (reason.empty() ? std::string("record syntax") : reason) +
                       "): restore the transaction file from your backup copy");
      continue;
    }
    const std::string& text = items[0].text;
    if (text.size() > 250) {
      error(place, "holds " + std::to_string(text.size()) +
                       " characters of entries, more than 250: restore the "
                       "transaction file from your backup copy");
    }
    if (text.empty()) {
      warning(place,
              "holds no entries; the programs pass over it, so nothing needs doing unless entries "
              "are missing");
      continue;
    }
    // The entries as the posting run cuts them: each up to its "**".
    std::string rest = text;
    int entry_no = 0;
    // The same cut as cut_entries makes, done here step by step so that the text left over can be
    // reported. A blank at the start of the rest ends the entries.
    while (!rest.empty() && rest[0] != ' ') {
      ++entry_no;
      const std::size_t end = rest.find("**");
      const std::string entry = end == std::string::npos ? rest : rest.substr(0, end + 2);
      rest.erase(0, entry.size());
      const std::string entry_place = place + " entry " + std::to_string(entry_no);
      if (end == std::string::npos) {
        // Counted here because an entry without its end does not go to check_entry, which counts
        // the others.
        ++entries_checked;
        error(entry_place,
              "does not end with ** (the entry is cut off): restore the transaction file from your "
              "backup copy before posting");
        break;
      }
      check_entry(entry_place, entry, record_no, entry_no, f.name);
    }
    // The entries stopped at a blank and something still follows. After a cut-off entry rest is
    // empty, so that case is not reported twice.
    if (!rest.empty()) {
      error(place, "text stands after the last entry (\"" + rest.substr(0, 20) +
                       "\"): restore the transaction file "
                       "from your backup copy");
    }
  }
  // A time of 0 means unknown, and then no comparison is made. Equal times bring no warning.
  if (master.exists && f.modified != 0 && master.modified != 0 && f.modified < master.modified) {
    warning(f.name,
            "the transaction file is older than the master file: if it has been posted already, "
            "posting it "
            "again counts every entry twice; rename it (say to TRmmdd.yy) once it is posted");
  }
}

void Checker::check_left_overs() {
  // The general ledger's work files stand in the current directory; the
  // temporary files of an interrupted save beside the books.
  for (int n = 1; n <= 3; ++n) {
    const std::string name = "SORT" + std::to_string(n) + ".$$$";
    // Zero bytes count here too: an empty work file is still a file left behind.
    if (platform::file_bytes(*platform::file_path(name)) >= 0) {
      warning(name,
              "a work file of the general ledger was left behind (the general ledger was stopped); "
              "delete it "
              "when no general ledger is being printed");
    }
  }
  const std::optional<std::string> chart_path = platform::file_path(accounting_name(".ACT"));
  const std::string directory = chart_path->substr(0, chart_path->rfind('/'));
  const std::string prefix = accounting_file + ".";
  const auto names = platform::directory_names(directory);
  // If the directory cannot be listed, the search for temporary files is left out without a
  // finding.
  if (!names) return;
  std::vector<std::string> left;
  for (const std::string& name : *names) {
    const bool temporary = name.size() > 4 && name.compare(name.size() - 4, 4, ".$ZQ") == 0;
    // The name must begin with that of these books and a point, "ACME." for example, so that files
    // of other books in the same directory are not reported.
    if ((temporary && name.compare(0, prefix.size(), prefix) == 0) || name == "ZQ-.$ZJ")
      left.push_back(name);
  }
  // Sorted so that the report does not depend on the order in which the directory is listed.
  std::sort(left.begin(), left.end());
  for (const std::string& name : left) {
    warning(accounting_drive + name,
            "a temporary file of an interrupted save was left behind; the next start of "
            "any program of the system tidies it away");
  }
}

}  // namespace

int check_command(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = parse_arguments(arguments, {{"books", true}});
  // Answered before the operands and the books are looked at, so the help can be shown where no
  // books are named.
  if (parsed.help) {
    std::fputs(check_usage, stdout);
    return status_ok;
  }
  allow_operands(parsed, 0);
  choose_books(parsed);

  Checker checker;
  checker.check_run_parameters();
  checker.check_company();
  checker.check_chart();
  checker.check_master_files();
  checker.check_transaction_file();
  checker.check_left_overs();

  // The master file's balances: assets and expenses against liabilities,
  // equity and revenue.
  if (checker.chart_read && !checker.master_amounts.empty()) {
    Decimal debits, credits;
    // Runs through the amounts in the order of the file: classes 1 to 3, then revenue and expense
    // month by month. It stays in range because master_amounts is kept only if its size equals the
    // number of records the chart needs.
    std::size_t r = 0;
    for (int c = 1; c <= 3; ++c) {
      for (std::size_t i = 0; i < checker.chart[c].size(); ++i)
        (c == 1 ? debits : credits) += checker.master_amounts[r++];
    }
    for (int m = 1; m <= 12; ++m) {
      for (int c = 4; c <= 5; ++c) {
        for (std::size_t i = 0; i < checker.chart[c].size(); ++i)
          (c == 5 ? debits : credits) += checker.master_amounts[r++];
      }
    }
    const Decimal difference = debits - credits;
    // Here the difference must be exactly zero; the small tolerance given to a single entry does
    // not apply.
    if (!difference.is_zero()) {
      std::string text = "the balances do not balance: assets and expenses come to " +
                         number_text(debits) + ", liabilities, equity and revenue to " +
                         number_text(credits) + ", a difference of " + number_text(difference) +
                         "; check the opening balances typed at set-up";
      if (!checker.set_up_entries.empty()) {
        text += ", and the SET UP entries meant as opening entries:";
        // At most ten entries are named. With 13 of them, the text ends with "and 3 more".
        for (std::size_t k = 0; k < checker.set_up_entries.size() && k < 10; ++k)
          text += " " + checker.set_up_entries[k];
        if (checker.set_up_entries.size() > 10)
          text += " and " + std::to_string(checker.set_up_entries.size() - 10) + " more";
      }
      checker.warning(checker.master.name, text);
    }
  }

  // Counted before printing because the summary line with the totals comes ahead of the findings.
  int errors = 0, warnings = 0;
  for (const Finding& f : checker.findings) (f.error ? errors : warnings) += 1;
  std::printf(
      "zq check: books %s: %d entries and %d accounts checked in %d files: %d error%s, %d "
      "warning%s\n",
      books_name().c_str(), checker.entries_checked, checker.accounts_checked,
      checker.files_checked, errors, errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s");
  for (const Finding& f : checker.findings) {
    std::printf("%s: %s: %s\n", f.place.c_str(), f.error ? "error" : "warning", f.text.c_str());
  }
  std::fflush(stdout);
  // Warnings alone leave the status at ok; a single error makes it failed.
  return errors > 0 ? status_failed : status_ok;
}

}  // namespace zq
