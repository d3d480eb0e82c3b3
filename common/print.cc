// Console and printer output: print statements on the current device, with
// the print zones, tab and line ends, and the column count that both devices
// share.
#include "common/print.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace {

Device output = Device::console;
int column = 0;
// What a print statement sends to the printer, gathered here and handed to
// the printer in one piece when the statement is done (a report prints many
// short items): the bytes from the start of `gathered` up to `gather_at`,
// with room up to `gather_end`.  The room is kept blank, so that blanks to a
// column or zone need only be passed over.  The store only grows.
std::vector<char> gathered(1024, ' ');
char* gather_at = gathered.data();
char* gather_end = gathered.data() + gathered.size();

[[gnu::noinline]] void grow_gathered(std::size_t n) {
  const std::size_t used = std::size_t(gather_at - gathered.data());
  gathered.resize(2 * (used + n), ' ');
  gather_at = gathered.data() + used;
  gather_end = gathered.data() + gathered.size();
}

// Room for `n` more bytes of the statement, blank; returns where they go.
inline char* printer_room(std::size_t n) {
  if (std::size_t(gather_end - gather_at) < n) grow_gathered(n);
  char* at = gather_at;
  gather_at += n;
  return at;
}

// Hands on what is gathered and blanks its room again.
void flush_printer() {
  const std::size_t used = std::size_t(gather_at - gathered.data());
  if (used == 0) return;
  platform::printer_write(std::string_view(gathered.data(), used));
  std::memset(gathered.data(), ' ', used);
  gather_at = gathered.data();
}

// Copies n bytes; pieces of up to 16 (most print items) without a call.
inline void copy_bytes(char* to, const char* from, std::size_t n) {
  if (n >= 8 && n <= 16) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n < 4) {
    if (n > 0) to[0] = from[0];
    if (n > 1) to[1] = from[1];
    if (n > 2) to[2] = from[2];
  } else {
    std::memcpy(to, from, n);
  }
}

void emit(std::string_view text) {
  if (output == Device::printer) {
    copy_bytes(printer_room(text.size()), text.data(), text.size());
    column += static_cast<int>(text.size());
    return;
  }
  for (char c : text) {
    platform::console_put(c);
    if (c != 7) ++column;  // the bell takes no place on the line
  }
}

void line_end() {
  if (output == Device::printer) {
    char* at = printer_room(2);
    at[0] = '\r';
    at[1] = '\n';
  } else {
    platform::console_line_end();
  }
  column = 0;
}

void blanks_to(int target) {
  if (target <= column) return;
  const std::size_t n = std::size_t(target - column);
  if (output == Device::printer) {
    printer_room(n);  // blank already
    column = target;
    return;
  }
  for (std::size_t k = 0; k < n; ++k) platform::console_put(' ');
  column = target;
}

// A number item: the console form, and a blank after it unless it ends the
// statement.
void emit_number(Decimal number, bool blank_after) {
  char text[48];
  std::size_t length = console_number_into(text, number);
  if (blank_after) text[length++] = ' ';
  emit(std::string_view(text, length));
}

// Separator ",": blanks up to the next zone start (19, 39, 59, 79); nothing
// when the line stands exactly at one; past the last zone a new line.
void next_zone() {
  for (int zone : {19, 39, 59, 79}) {
    if (column == zone) return;
    if (column < zone) {
      blanks_to(zone);
      return;
    }
  }
  line_end();
}

void tab_to(int n) {
  int target = n - 1;
  if (column > target) line_end();
  blanks_to(target);
}

}  // namespace

void print_items(std::initializer_list<PrintPart> parts) {
  bool ends_line = true;
  const PrintPart* last = parts.size() ? parts.end() - 1 : nullptr;
  for (const PrintPart& part : parts) {
    ends_line = true;
    if (auto* text = std::get_if<std::string_view>(&part.value)) {
      emit(*text);
    } else if (auto* number = std::get_if<Decimal>(&part.value)) {
      emit_number(*number, &part != last);
    } else if (auto* t = std::get_if<Tab>(&part.value)) {
      tab_to(t->column);
    } else if (auto* s = std::get_if<Separator>(&part.value)) {
      if (s->mark == ',') next_zone();
      ends_line = false;
    }
  }
  if (ends_line) line_end();
  flush_printer();
}

void print_line(const std::string& text) { print_items({text}); }

void print_text(const std::string& text) { print_items({text, semicolon}); }

void reset_print() {
  output = Device::console;
  column = 0;
  std::fill(gathered.begin(), gathered.end(), ' ');
  gather_at = gathered.data();
}

void set_output(Device device) {
  if (device == output) return;
  if (column > 0) line_end();
  flush_printer();
  output = device;
}

Device current_output() { return output; }

int output_column() { return column; }
