// Record files.  Each open file is held in memory: opening reads the whole
// file, reading takes fields from that copy, writing changes it.  Closing a
// file that was written puts its data on disk as a new file beside the old
// one (".$ZQ" appended to the name), forced to the disk and then renamed over
// the old file (the platform layer's `replace_file`), so that the file on
// disk is always either the old one or the complete new one.  The data end
// with code 26, which fills out the last block of 128 bytes.
#include "common/record_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <list>
#include <vector>

#include "common/fatal.h"
#include "platform/platform.h"

namespace {

constexpr char end_of_data = 26;
constexpr int block_size = 128;

struct OpenFile {
  bool open = false;
  std::string path;
  int record_length = 0;          // 0: sequential
  bool end_continuation = false;  // set by on_end_of_file
  std::string data;               // the data, up to the end-of-data character
  std::size_t position = 0;       // next byte to read (sequential files)
  bool written = false;           // data changed since the file was opened
  bool created = false;           // made by file_create: not on disk until closed
  bool work = false;              // made by file_create_work: written in place, not forced
  std::string name = {};          // the name the program gave, for error reports
  // Texts read into views that are not the data as they stand (a field
  // with an LF on its own taken out), kept as long as the file is open.
  std::list<std::string> joined_texts = {};
};

std::array<OpenFile, 21> files;  // file numbers 1..20

OpenFile& file(int file_no) {
  if (file_no < 1 || file_no > 20 || !files[file_no].open) raise_error("BN");
  return files[file_no];
}

// An open file that records are written to: a file is written from its
// start, so its first write empties it.
OpenFile& file_to_write(int file_no) {
  OpenFile& f = file(file_no);
  if (!f.written) {
    f.data.clear();
    f.written = true;
  }
  return f;
}

// The bytes of a file on disk, up to its first end-of-data character.
bool read_disk_file(const std::string& path, std::string& data) {
  if (!platform::read_file(path, data)) return false;
  std::size_t end = data.find(end_of_data);
  if (end != std::string::npos) data.resize(end);
  return true;
}

// The bytes a file holds on disk: the data, then code 26 up to the end of
// the block (always at least one).  An empty file stays empty.  Made of the
// data of a file being closed, in their own room.
std::string take_disk_bytes(OpenFile& f) {
  std::string bytes = std::move(f.data);
  f.data.clear();
  if (bytes.empty()) return bytes;
  bytes.append(block_size - bytes.size() % block_size, end_of_data);
  return bytes;
}

// Puts the data on disk in place of the old file, which is replaced only
// when the new one is complete.
void put_on_disk(OpenFile& f) {
  if (!platform::replace_file(f.path, take_disk_bytes(f))) raise_file_error("DW", f.name);
}

[[noreturn]] void end_reached(const OpenFile& f, int file_no) {
  if (f.end_continuation) throw EndOfData{file_no};
  raise_error("EF");
}

// The number (from 1) of the line of a sequential file that starts at or
// holds byte `position`.
int line_number(const std::string& data, std::size_t position) {
  position = std::min(position, data.size());
  return 1 + static_cast<int>(
                 std::count(data.begin(), data.begin() + static_cast<long>(position), '\n'));
}

// The reads themselves (at the end of this file).
void read_sequential_items(OpenFile& f, int file_no, std::initializer_list<ReadTarget> targets);
void read_fixed_items(OpenFile& f, int file_no, int record_no,
                      std::initializer_list<ReadTarget> targets);

// An error raised while a record of the file is read or written gets the
// file's name and the record's number, unless it already names a place.
void add_place(RunTimeError& error, const OpenFile& f, int record_no) {
  if (!error.file.empty()) return;
  error.file = f.name;
  error.record = record_no;
}

// Appends the items of one record to `line`, comma-separated.
void append_record_text(std::string& line, std::initializer_list<WriteItem> items) {
  bool first = true;
  for (const WriteItem& item : items) {
    if (!first) line += ',';
    first = false;
    if (auto* s = std::get_if<std::string_view>(&item.value)) {
      line += '"';
      line += *s;
      line += '"';
    } else if (auto* d = std::get_if<Decimal>(&item.value)) {
      char text[40];
      line.append(text, number_text_into(text, *d));
    } else {
      line += std::to_string(std::get<int>(item.value));
    }
  }
}

std::string record_text(std::initializer_list<WriteItem> items) {
  std::string line;
  append_record_text(line, items);
  return line;
}

// Reads one field from `data` at `pos`, up to `limit`.  Returns false when
// the field starts at the end of the data.  `at_line_end` tells whether the
// field ended at a line end (or at the end of the data).
struct Field {
  std::string_view text;  // a view of the file's data, or of `joined`
  std::string joined;     // the text without the LFs on their own it held
  bool quoted = false;
};

// Position of the first `a` or `b` in data[pos, limit), or `limit`.
std::size_t find_either(const std::string& data, std::size_t pos, std::size_t limit, char a,
                        char b) {
  if (pos >= limit) return limit;
  const char* from = data.data() + pos;
  const std::size_t n = limit - pos;
  const void* pa = std::memchr(from, a, n);
  const std::size_t end_a = pa ? static_cast<const char*>(pa) - from : n;
  const void* pb = std::memchr(from, b, end_a);
  return pos + (pb ? static_cast<std::size_t>(static_cast<const char*>(pb) - from) : end_a);
}

bool take_field(const std::string& data, std::size_t& pos, std::size_t limit, bool sequential,
                Field& field, bool& at_line_end, bool& at_data_end, bool rest_needed = true) {
  if (sequential)
    while (pos < limit && data[pos] == '\n') ++pos;  // an LF on its own is skipped
  if (pos >= limit) return false;
  field.quoted = false;
  if (data[pos] == '"') {
    field.quoted = true;
    ++pos;
    const std::size_t start = pos;
    pos = find_either(data, pos, limit, '"', '\r');
    field.text = std::string_view(data).substr(start, pos - start);
    // What follows up to the next field is skipped: not looked at when no
    // field follows (the last of a fixed-length read).
    if (!rest_needed) return true;
    if (pos < limit && data[pos] == '"') ++pos;
    while (pos < limit && data[pos] != ',' && data[pos] != '\r') ++pos;
  } else {
    const std::size_t start = pos;
    pos = find_either(data, pos, limit, ',', '\r');
    field.text = std::string_view(data).substr(start, pos - start);
  }
  if (sequential &&
      field.text.find('\n') != std::string_view::npos) {  // an LF on its own is skipped
    field.joined.assign(field.text);
    std::erase(field.joined, '\n');
    field.text = field.joined;
  }
  at_line_end = true;
  at_data_end = pos >= limit;
  if (pos < limit && data[pos] == ',') {
    at_line_end = false;
    ++pos;
  } else if (pos < limit && data[pos] == '\r') {
    ++pos;
    if (pos < limit && data[pos] == '\n') ++pos;
  }
  return true;
}

// Stores a field's text in the target.  `joined` tells that the text is not
// a view of the file's data but a text made from it (see Field), which a view
// target then needs a lasting copy of; `blank_free` that the text is known
// to hold no blank.
void store_text(OpenFile& f, std::string_view text, bool joined, const ReadTarget& target,
                bool blank_free = false) {
  if (auto* s = std::get_if<std::string*>(&target)) {
    (*s)->assign(text);
  } else if (auto* v = std::get_if<std::string_view*>(&target)) {
    if (joined) {
      f.joined_texts.emplace_back(text);
      **v = f.joined_texts.back();
    } else {
      **v = text;
    }
  } else if (auto* d = std::get_if<Decimal*>(&target)) {
    // Blanks anywhere in a number field do not count.
    if (blank_free || text.find(' ') == std::string_view::npos) {
      **d = parse_number(text);
      return;
    }
    std::string digits;
    for (char c : text)
      if (c != ' ') digits += c;
    **d = parse_number(digits);
  } else {
    bool in_range = true;
    const int value = integer_value(text, in_range);
    if (!in_range) raise_error("OV");
    *std::get<int*>(target) = value;
  }
}

void store_field(OpenFile& f, const Field& field, const ReadTarget& target) {
  store_text(f, field.text, field.text.data() == field.joined.data(), target);
}

// For each byte, which plain fields it ends (or makes not plain): bit 1 a
// text in quotes, bit 2 an unquoted item.
constexpr std::array<unsigned char, 256> plain_stops = [] {
  std::array<unsigned char, 256> stops{};
  stops['"'] = 1;
  stops['\r'] = 3;
  stops['\n'] = 3;
  stops[','] = 2;
  stops[' '] = 2;
  return stops;
}();

// The first quote, CR or LF at or after `at`, or `end`: byte by byte for
// the first bytes (most texts of the books are short), then, for a long
// text (a transaction line), the closing quote found by memchr and the text
// up to it looked through for a CR or an LF the same way.
const char* quoted_text_end(const char* at, const char* end) {
  constexpr std::ptrdiff_t short_text = 64;
  const char* const short_end = end - at > short_text ? at + short_text : end;
  while (at != short_end && !(plain_stops[static_cast<unsigned char>(*at)] & 1)) ++at;
  if (at != short_end || at == end) return at;
  const void* quote = std::memchr(at, '"', static_cast<std::size_t>(end - at));
  const char* stop = quote ? static_cast<const char*>(quote) : end;
  if (const void* cr = std::memchr(at, '\r', static_cast<std::size_t>(stop - at)))
    stop = static_cast<const char*>(cr);
  if (const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(stop - at)))
    stop = static_cast<const char*>(lf);
  return stop;
}

// The plain field of a sequential file, as nearly every record holds it: a
// text in quotes with no CR or LF in it, or an unquoted item with no blank,
// CR or LF in it, ended at once by a comma or by CR LF, both within the data.
// Takes it as take_field would and returns true; anything else (an LF on its
// own, a blank, something after the closing quote, a record that the end of
// the data cuts short) is left to take_field: false, `pos` as it was.
bool take_plain_field(const std::string& data, std::size_t& pos, std::string_view& text,
                      bool& blank_free) {
  const char* const begin = data.data();
  const char* const end = begin + data.size();
  const char* at = begin + pos;
  if (at == end) return false;
  const char* from = at;
  const bool quoted = *at == '"';
  if (quoted) {
    from = ++at;
    at = quoted_text_end(at, end);
    if (at == end || *at != '"') return false;
    text = std::string_view(from, static_cast<std::size_t>(at - from));
    ++at;
  } else {
    while (at != end && !(plain_stops[static_cast<unsigned char>(*at)] & 2)) ++at;
    text = std::string_view(from, static_cast<std::size_t>(at - from));
  }
  if (at == end) return false;
  if (*at == ',') {
    ++at;
  } else if (*at == '\r' && at + 1 != end && at[1] == '\n') {
    at += 2;
  } else {
    return false;
  }
  pos = static_cast<std::size_t>(at - begin);
  blank_free = !quoted;
  return true;
}

// A number out of range read from a file: the error says which file and
// which record (for a sequential file, which line) held it.
void name_the_place(RunTimeError& error, const OpenFile& f, std::size_t at, int record_no) {
  if (!error.detail.empty()) return;
  std::string shown = f.path;
  if (shown.compare(0, 2, "./") == 0) shown.erase(0, 2);
  if (record_no == 0) {
    record_no = 1;
    for (std::size_t k = 0; k < at && k < f.data.size(); ++k)
      if (f.data[k] == '\n') ++record_no;
    error.detail = "IN " + shown + ", LINE " + std::to_string(record_no);
  } else {
    error.detail = "IN " + shown + ", RECORD " + std::to_string(record_no);
  }
}

// The usual line of a master-type file, a text in quotes and a number
// ("100 ",4230.9 CR LF), read into a view and a number: when the two
// targets are those and the line is of that form (the text with no quote,
// CR or LF in it, the comma right after its closing quote, the number with
// no quote before it and no comma, blank, CR or LF in it, ended by CR LF), takes it as the
// reads of the two plain fields would, and returns true; otherwise false,
// nothing read.
bool read_text_and_number(OpenFile& f, std::initializer_list<ReadTarget> targets) {
  auto* const text = std::get_if<std::string_view*>(targets.begin());
  auto* const number = std::get_if<Decimal*>(targets.begin() + 1);
  if (!text || !number) return false;
  const char* const begin = f.data.data();
  const char* const end = begin + f.data.size();
  const char* at = begin + f.position;
  if (at == end || *at != '"') return false;
  const char* const text_start = ++at;
  while (at != end && !(plain_stops[static_cast<unsigned char>(*at)] & 1)) ++at;
  if (end - at < 2 || at[0] != '"' || at[1] != ',') return false;
  const char* const text_end = at;
  at += 2;
  // A number in quotes is a text field of its own kind.
  if (at != end && *at == '"') return false;
  const char* const number_start = at;
  // The number as it is scanned: its usual form; then, if anything else
  // follows before the field's end, on to that end.
  Decimal value;
  const bool usual = scan_usual_number(at, end, value);
  bool plain_number = true;
  while (at != end && !(plain_stops[static_cast<unsigned char>(*at)] & 2)) {
    plain_number = false;
    ++at;
  }
  if (end - at < 2 || at[0] != '\r' || at[1] != '\n') return false;
  **text = std::string_view(text_start, static_cast<std::size_t>(text_end - text_start));
  f.position = static_cast<std::size_t>(at + 2 - begin);
  if (plain_number && usual) {
    **number = value;  // what parse_number reads from such a text
    return true;
  }
  try {
    **number =
        parse_number(std::string_view(number_start, static_cast<std::size_t>(at - number_start)));
  } catch (RunTimeError& error) {
    name_the_place(error, f, static_cast<std::size_t>(number_start - begin), 0);
    throw;
  }
  return true;
}

}  // namespace

int integer_value(std::string_view text, bool& in_range) {
  // An optional sign, then the digits up to the first non-digit.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  in_range = true;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 32768) {
      in_range = false;
      return 0;
    }
  }
  if (negative) value = -value;
  if (value > 32767) {
    in_range = false;
    return 0;
  }
  return static_cast<int>(value);
}

void file_create(const std::string& name, int record_length, int file_no) {
  if (file_no < 1 || file_no > 20) raise_error("BN");
  if (files[file_no].open) raise_error("AO");
  auto path = platform::file_path(name);
  // The new file is made beside the old one, which stays as it is until the
  // new one is complete at its close.
  if (!path || !platform::create_temporary(*path)) raise_file_error("ME", name);
  files[file_no] = OpenFile{true, *path, record_length, false, {}, 0, true, true};
  files[file_no].name = name;
}

void file_create_work(const std::string& name, int record_length, int file_no) {
  if (file_no < 1 || file_no > 20) raise_error("BN");
  if (files[file_no].open) raise_error("AO");
  auto path = platform::file_path(name);
  if (!path || !platform::write_work_file(*path, "")) raise_file_error("ME", name);
  OpenFile f{true, *path, record_length, false, {}, 0, true, false};
  f.work = true;
  f.name = name;
  files[file_no] = std::move(f);
}

void file_open(const std::string& name, int record_length, int file_no) {
  if (file_no < 1 || file_no > 20) raise_error("BN");
  if (files[file_no].open) raise_error("AO");
  auto path = platform::file_path(name);
  OpenFile f{true, path ? *path : std::string(), record_length, false, {}, 0, false, false};
  f.name = name;
  if (!path || !read_disk_file(*path, f.data)) raise_file_error("OE", name);
  files[file_no] = std::move(f);
}

void file_close(int file_no) {
  if (file_no < 1 || file_no > 20 || !files[file_no].open) return;
  OpenFile f = std::move(files[file_no]);
  files[file_no] = OpenFile{};
  if (!f.written) return;
  if (!f.work)
    put_on_disk(f);
  else if (!platform::write_work_file(f.path, take_disk_bytes(f)))
    raise_file_error("DW", f.name);
}

void file_close_together(std::initializer_list<int> file_nos) {
  std::vector<platform::FileData> written;
  std::string names;
  for (int file_no : file_nos) {
    if (file_no < 1 || file_no > 20 || !files[file_no].open) continue;
    OpenFile f = std::move(files[file_no]);
    files[file_no] = OpenFile{};
    if (!f.written) continue;
    written.push_back({f.path, take_disk_bytes(f)});
    names += (names.empty() ? "" : " ") + f.name;
  }
  if (!platform::replace_files(written)) raise_file_error("DW", names);
}

ClosedTogether::ClosedTogether() { platform::defer_directory_forcing(); }

ClosedTogether::~ClosedTogether() {
  if (!finished_) platform::force_deferred_directories();
}

void ClosedTogether::finish(const std::string& name) {
  if (finished_) return;
  finished_ = true;
  if (!platform::force_deferred_directories()) raise_file_error("DW", name);
}

void file_close_all() {
  // Every file is closed even when one of them cannot be written; the
  // first failure is reported after.
  std::string failed;  // the name of the first file that could not be written
  bool any_failed = false;
  for (int n = 1; n <= 20; ++n) {
    try {
      file_close(n);
    } catch (const RunTimeError& error) {
      if (!any_failed) failed = error.file;
      any_failed = true;
    }
  }
  if (any_failed) raise_file_error("DW", failed);
}

void file_delete(int file_no) {
  OpenFile& f = file(file_no);
  std::string path = f.path;
  const bool created = f.created;
  files[file_no] = OpenFile{};
  if (created) platform::discard_temporary(path);
  platform::remove_file(path);
}

void forget_open_files() { files = {}; }

void on_end_of_file(int file_no) { file(file_no).end_continuation = true; }

void tidy_books(const std::string& books) {
  if (auto path = platform::file_path(books)) platform::tidy_books(*path);
}

int file_size(const std::string& name) {
  auto path = platform::file_path(name);
  if (!path) return 0;
  const long long bytes = platform::file_bytes(*path);
  if (bytes <= 0) return 0;
  return static_cast<int>((bytes + 1023) / 1024);
}

void write_record(int file_no, std::initializer_list<WriteItem> items) {
  OpenFile& f = file_to_write(file_no);
  // A line of one short text, as work files hold them, in one piece.
  constexpr std::size_t short_text = 252;
  if (items.size() == 1) {
    if (auto* s = std::get_if<std::string_view>(&items.begin()->value);
        s && s->size() <= short_text) {
      char line[short_text + 4];
      line[0] = '"';
      std::copy(s->begin(), s->end(), line + 1);  // (an empty view may hold no pointer)
      std::memcpy(line + 1 + s->size(), "\"\r\n", 3);
      f.data.append(line, s->size() + 4);
      return;
    }
  }
  // A line of a short text and a number, as the master file and the
  // current balances hold them, in one piece.
  constexpr std::size_t short_code = 32;
  if (items.size() == 2) {
    const auto* s = std::get_if<std::string_view>(&items.begin()->value);
    const auto* d = std::get_if<Decimal>(&(items.begin() + 1)->value);
    if (s && d && s->size() <= short_code) {
      char line[1 + short_code + 2 + 40 + 2];  // the number: at most 40
      char* at = line;
      *at++ = '"';
      at = std::copy(s->begin(), s->end(), at);
      *at++ = '"';
      *at++ = ',';
      at += number_text_into(at, *d);
      *at++ = '\r';
      *at++ = '\n';
      f.data.append(line, static_cast<std::size_t>(at - line));
      return;
    }
  }
  append_record_text(f.data, items);
  f.data += "\r\n";
}

char* text_records_room(int file_no, std::size_t count, std::size_t length) {
  OpenFile& f = file_to_write(file_no);
  const std::size_t start = f.data.size();
  f.data.resize(start + count * (length + 4));
  char* const room = f.data.data() + start + 1;
  for (char* at = room; at != room + count * (length + 4); at += length + 4) {
    at[-1] = '"';
    std::memcpy(at + length, "\"\r\n", 3);
  }
  return room;
}

void write_text_records(int file_no, std::string_view texts, std::size_t length) {
  const std::size_t count = length == 0 ? 0 : texts.size() / length;
  char* at = text_records_room(file_no, count, length);
  for (std::size_t k = 0; k < count; ++k, at += length + 4)
    std::memcpy(at, texts.data() + k * length, length);
}

void reserve_data(int file_no, std::size_t bytes) { file(file_no).data.reserve(bytes); }

void write_same_records(int from_file_no, int file_no) {
  const OpenFile& from = file(from_file_no);
  OpenFile& f = file_to_write(file_no);
  if (from.written) f.data += from.data;
}

bool record_fits(int record_length, std::initializer_list<WriteItem> items) {
  return record_length >= 2 &&
         record_text(items).size() <= static_cast<std::size_t>(record_length) - 2;
}

void write_record(int file_no, int record_no, std::initializer_list<WriteItem> items) {
  OpenFile& f = file(file_no);
  if (record_no < 1) raise_file_error("BR", f.name, record_no);
  std::string line = record_text(items);
  const std::size_t length = static_cast<std::size_t>(f.record_length);
  if (length < 2 || line.size() > length - 2) raise_file_error("ER", f.name, record_no);
  line.append(length - 2 - line.size(), ' ');
  line += "\r\n";
  const std::size_t start = (static_cast<std::size_t>(record_no) - 1) * length;
  if (f.data.size() < start) f.data.append(start - f.data.size(), ' ');
  f.data.replace(start, std::min(length, f.data.size() - start), line);
  f.written = true;
}

void read_items(int file_no, std::initializer_list<ReadTarget> targets) {
  OpenFile& f = file(file_no);
  const std::size_t start = f.position;
  try {
    if (targets.size() == 2 && read_text_and_number(f, targets)) return;
    read_sequential_items(f, file_no, targets);
  } catch (RunTimeError& error) {
    add_place(error, f, line_number(f.data, start));
    throw;
  }
}

void read_items(int file_no, int record_no, std::initializer_list<ReadTarget> targets) {
  OpenFile& f = file(file_no);
  try {
    read_fixed_items(f, file_no, record_no, targets);
  } catch (RunTimeError& error) {
    add_place(error, f, record_no);
    throw;
  }
}

int record_count(int file_no) {
  const OpenFile& f = file(file_no);
  if (f.record_length < 1) raise_error("BR");
  const std::size_t length = static_cast<std::size_t>(f.record_length);
  return static_cast<int>((f.data.size() + length - 1) / length);
}

int last_record_text(const std::string& name, int record_length, std::string& last_text) {
  if (record_length < 1) raise_error("BR");
  const std::size_t length = static_cast<std::size_t>(record_length);
  auto path = platform::file_path(name);
  // The last record alone, read as record 1 of a file that holds only it.
  OpenFile last{true, path ? *path : std::string(), record_length, true, {}, 0, false, false};
  last.name = name;
  std::size_t data_size = 0;
  if (!path || !platform::read_file_end(*path, end_of_data, length, data_size, last.data))
    raise_file_error("OE", name);
  last_text.clear();
  const int count = static_cast<int>((data_size + length - 1) / length);
  if (count > 0) read_fixed_items(last, 0, 1, {&last_text});
  return count;
}

namespace {

void read_sequential_items(OpenFile& f, int file_no, std::initializer_list<ReadTarget> targets) {
  for (const ReadTarget& target : targets) {
    const std::size_t start = f.position;
    std::string_view text;
    bool joined = false;
    Field field;
    bool blank_free = false;  // known to hold no blank
    if (!take_plain_field(f.data, f.position, text, blank_free)) {
      bool at_line_end = false, at_data_end = false;
      if (!take_field(f.data, f.position, f.data.size(), true, field, at_line_end, at_data_end))
        end_reached(f, file_no);
      text = field.text;
      joined = field.text.data() == field.joined.data();
    }
    try {
      store_text(f, text, joined, target, blank_free);
    } catch (RunTimeError& error) {
      name_the_place(error, f, start, 0);
      throw;
    }
  }
}

void read_fixed_items(OpenFile& f, int file_no, int record_no,
                      std::initializer_list<ReadTarget> targets) {
  if (record_no < 1) raise_error("BR");
  const std::size_t length = static_cast<std::size_t>(f.record_length);
  std::size_t pos = (static_cast<std::size_t>(record_no) - 1) * length;
  const std::size_t limit = std::min(pos + length, f.data.size());
  bool at_line_end = false, at_data_end = false;
  bool first = true;
  for (const ReadTarget& target : targets) {
    if (!first && at_line_end) {
      // A field is still expected: past the end of the data it is the end of
      // the file, at the record's line end a bad record.
      if (at_data_end) end_reached(f, file_no);
      raise_error("RE");
    }
    first = false;
    Field field;
    const bool last = &target == targets.end() - 1;
    if (!take_field(f.data, pos, limit, false, field, at_line_end, at_data_end, !last))
      end_reached(f, file_no);
    try {
      store_field(f, field, target);
    } catch (RunTimeError& error) {
      name_the_place(error, f, 0, record_no);
      throw;
    }
  }
}

}  // namespace
