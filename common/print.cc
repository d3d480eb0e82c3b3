// Console and printer output: print statements on the current device, with
// the print zones, tab and line ends, and the column count that both devices
// share.
#include "common/print.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/platform.h"

namespace print_detail {

Device output = Device::console;
int column = 0;

}  // namespace print_detail

namespace {

using print_detail::column;
using print_detail::copy_bytes;
using print_detail::number_room;
using print_detail::output;
using print_detail::sixteen_blanks;

// Writes n blanks, 16 at a time.
inline void write_blanks(char* to, std::size_t n) {
  if (n <= 16) {
    copy_bytes(to, sixteen_blanks, n);
    return;
  }
  for (std::size_t k = 0; k + 16 < n; k += 16) std::memcpy(to + k, sixteen_blanks, 16);
  std::memcpy(to + n - 16, sixteen_blanks, 16);
}

// A statement for the printer is built in the printer's own room (a report
// prints many short items).
constexpr std::size_t usual_room = 512;

// The printer's room for `size` bytes, what is written there kept (out of
// line: the statement's pointers stay in registers around it).
[[gnu::noinline]] char* larger_room(std::size_t size) { return platform::printer_room(size); }

// A statement's output on the printer, from `start` to `at`, with room up
// to `end`; given to the printer in one piece when the statement is done.
struct OnPrinter {
  char* start = platform::printer_room(usual_room);
  char* at = start;
  char* end = start + usual_room;
  char* room(std::size_t n) {
    if (std::size_t(end - at) < n) [[unlikely]] {
      const std::size_t used = std::size_t(at - start);
      const std::size_t size = used + n + usual_room;
      start = larger_room(size);
      at = start + used;
      end = start + size;
    }
    char* here = at;
    at += n;
    return here;
  }
  // Returns the columns that the text takes.
  int put(std::string_view text) {
    copy_bytes(room(text.size()), text.data(), text.size());
    return static_cast<int>(text.size());
  }
  int put_number(Decimal number, bool blank_after) {
    return put_formed(blank_after, console_number_into, number);
  }
  int put_whole(int number, bool blank_after) {
    return put_formed(blank_after, whole_number_into, number);
  }
  // A number's form written in place, and a blank after it if asked.
  template <typename Number>
  int put_formed(bool blank_after, std::size_t (*form)(char*, Number), Number number) {
    char* place = room(number_room);
    std::size_t n = form(place, number);
    if (blank_after) place[n++] = ' ';
    at = place + n;
    return static_cast<int>(n);
  }
  int put(InPicture item) {
    char* place = room(picture_room(item.picture));
    const std::size_t n = format_picture_into(place, item.picture, item.value);
    at = place + n;
    return static_cast<int>(n);
  }
  void blanks(std::size_t n) {
    if (n <= 16) {
      // 16 blanks at once: those past the n are within the room and are
      // written over by what follows (or left out of the statement).
      char* place = room(16);
      std::memcpy(place, sixteen_blanks, 16);
      at = place + n;
      return;
    }
    write_blanks(room(n), n);
  }
  void end_line() {
    char* place = room(2);
    place[0] = '\r';
    place[1] = '\n';
  }
  void done() { platform::printer_take(std::size_t(at - start)); }
};

// A statement's output on the console, character by character.
struct OnConsole {
  int put(std::string_view text) {
    int columns = 0;
    for (char c : text) {
      platform::console_put(c);
      if (c != 7) ++columns;  // the bell takes no place on the line
    }
    return columns;
  }
  int put_number(Decimal number, bool blank_after) {
    return put_formed(blank_after, console_number_into, number);
  }
  int put_whole(int number, bool blank_after) {
    return put_formed(blank_after, whole_number_into, number);
  }
  template <typename Number>
  int put_formed(bool blank_after, std::size_t (*form)(char*, Number), Number number) {
    char text[number_room];
    std::size_t n = form(text, number);
    if (blank_after) text[n++] = ' ';
    return put(std::string_view(text, n));
  }
  int put(InPicture item) { return put(format_picture(item.picture, item.value)); }
  void blanks(std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) platform::console_put(' ');
  }
  void end_line() { platform::console_line_end(); }
  void done() {}
};

// The statement's column is its own while it runs (`col`), the shared
// `column` again when it is done.
template <typename Out>
void line_end(Out& out, int& col) {
  out.end_line();
  col = 0;
}

template <typename Out>
void blanks_to(Out& out, int& col, int target) {
  if (target <= col) return;
  out.blanks(std::size_t(target - col));
  col = target;
}

// Separator ",": blanks up to the next zone start (19, 39, 59, 79); nothing
// when the line stands exactly at one; past the last zone a new line.
template <typename Out>
void next_zone(Out& out, int& col) {
  for (int zone : {19, 39, 59, 79}) {
    if (col == zone) return;
    if (col < zone) {
      blanks_to(out, col, zone);
      return;
    }
  }
  line_end(out, col);
}

template <typename Out>
void tab_to(Out& out, int& col, int n) {
  const int target = n - 1;
  if (col > target) line_end(out, col);
  blanks_to(out, col, target);
}

// The alternatives of a part by their place, as the statement's loop takes
// them.
using PartValue = decltype(PrintPart::value);
static_assert(std::is_same_v<std::variant_alternative_t<0, PartValue>, std::string_view> &&
              std::is_same_v<std::variant_alternative_t<1, PartValue>, Decimal> &&
              std::is_same_v<std::variant_alternative_t<2, PartValue>, Tab> &&
              std::is_same_v<std::variant_alternative_t<3, PartValue>, Separator> &&
              std::is_same_v<std::variant_alternative_t<4, PartValue>, InPicture> &&
              std::is_same_v<std::variant_alternative_t<5, PartValue>, int> &&
              std::variant_size_v<PartValue> == 6);
// A part is always one of them (made from a plain value, copied without a
// throw), so the last one left is a separator.
static_assert(std::is_nothrow_copy_constructible_v<PrintPart>);

template <typename Out>
[[gnu::always_inline]] inline void print_on(Out& out, std::initializer_list<PrintPart> parts) {
  int col = column;
  const PrintPart* const last = parts.size() ? parts.end() - 1 : nullptr;
  for (const PrintPart& part : parts) {
    // By how often they come: texts, tabs, amounts, then the rest.
    const std::size_t kind = part.value.index();
    if (kind == 0) {  // a text
      col += out.put(*std::get_if<0>(&part.value));
    } else if (kind == 2) {  // tab(n)
      tab_to(out, col, std::get_if<2>(&part.value)->column);
    } else if (kind == 4) {  // an amount in a picture
      col += out.put(*std::get_if<4>(&part.value));
    } else if (kind == 5) {  // a whole number: the same form as a number's
      col += out.put_whole(*std::get_if<5>(&part.value), &part != last);
    } else if (kind == 1) {  // a number: its console form, a blank after it unless it ends
      col += out.put_number(*std::get_if<1>(&part.value), &part != last);
    } else if (std::get_if<3>(&part.value)->mark == ',') {  // ";" or ","
      next_zone(out, col);
    }
  }
  // A statement whose last item is followed by a separator leaves the line
  // open.
  if (parts.size() == 0 || last->value.index() != 3) line_end(out, col);
  out.done();
  column = col;
}

}  // namespace

void print_items(std::initializer_list<PrintPart> parts) {
  if (output == Device::printer) {
    OnPrinter out;
    print_on(out, parts);
  } else {
    OnConsole out;
    print_on(out, parts);
  }
}

void print_empty_lines(int count) {
  if (count <= 0) return;
  if (output == Device::printer) {
    // The first line end ends a started line, the others are lines of their
    // own: all of them line ends, given in one piece.
    OnPrinter out;
    char* at = out.room(2 * std::size_t(count));
    for (int k = 0; k < count; ++k, at += 2) {
      at[0] = '\r';
      at[1] = '\n';
    }
    out.done();
  } else {
    for (int k = 0; k < count; ++k) platform::console_line_end();
  }
  column = 0;
}

void print_line(std::string_view text) { print_items(text); }

void print_text(std::string_view text) { print_items(text, semicolon); }

void reset_print() {
  output = Device::console;
  column = 0;
}

void set_output(Device device) {
  if (device == output) return;
  if (column > 0) {
    if (output == Device::printer) {
      OnPrinter out;
      out.end_line();
      out.done();
    } else {
      platform::console_line_end();
    }
    column = 0;
  }
  output = device;
}

Device current_output() { return output; }

int output_column() { return column; }
