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
using print_detail::number_room;
using print_detail::output;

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
  const int zone = print_detail::next_zone_start(col);
  if (zone < 0) {
    line_end(out, col);
  } else {
    blanks_to(out, col, zone);
  }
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

// A statement of a part list on the printer: written as a statement with
// its parts as arguments is (print.h), each part taken from the list.
void print_list_on_printer(std::initializer_list<PrintPart> parts) {
  using print_detail::room_of;
  std::size_t room = 2;
  for (const PrintPart& part : parts)
    room += std::visit([](const auto& value) { return room_of(value); }, part.value);
  char* const start = platform::printer_room(room);
  print_detail::PrinterLine line{start, column};
  const PrintPart* const last = parts.size() ? parts.end() - 1 : nullptr;
  for (const PrintPart& part : parts) {
    std::visit([&line, at_end = &part == last](
                   const auto& value) { print_detail::put_part(line, value, at_end); },
               part.value);
  }
  // A statement whose last item is followed by a separator leaves the line
  // open.
  if (parts.size() == 0 || last->value.index() != 3) line.end_line();
  platform::printer_take(std::size_t(line.at - start));
  column = line.col;
}

}  // namespace

void print_items(std::initializer_list<PrintPart> parts) {
  if (output == Device::printer) {
    print_list_on_printer(parts);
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
    const std::size_t n = 2 * std::size_t(count);
    char* at = platform::printer_room(n);
    for (int k = 0; k < count; ++k, at += 2) {
      at[0] = '\r';
      at[1] = '\n';
    }
    platform::printer_take(n);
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
      print_detail::PrinterLine line{platform::printer_room(2), column};
      line.end_line();
      platform::printer_take(2);
    } else {
      platform::console_line_end();
    }
    column = 0;
  }
  output = device;
}

Device current_output() { return output; }

int output_column() { return column; }
