// Console and printer output (the PRINT statement of the system): a list of
// items, each followed by a separator, printed on the current device.  A
// string item prints unchanged; a number item prints as a sign position,
// the general form and one blank (left out when the item ends the line).
// Separator ";" adds nothing, "," moves to the next print zone (columns 19,
// 39, 59, 79), `tab(n)` moves to column n - 1.  The statement ends the line
// with CR LF unless its last item is followed by ";" or ",".
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "common/values.h"
#include "platform/platform.h"

enum class Device { console, printer };

struct Tab {
  int column;  // 1-based print column, 1 to 255
};
inline Tab tab(int n) { return Tab{n}; }

struct Separator {
  char mark;  // ';' or ','
};
inline constexpr Separator semicolon{';'};
inline constexpr Separator comma{','};

// A string item that is an amount in a numeric picture: the text of
// format_picture(picture, value), written straight into the line.  Where a
// text is wanted it turns into that text.  It holds a view of the picture,
// so it lives, like the statement's other parts, only as long as the
// statement that it is written in.
struct InPicture {
  std::string_view picture;
  Decimal value;
  operator std::string() const { return format_picture(picture, value); }
};
inline InPicture in_picture(std::string_view picture, Decimal value) { return {picture, value}; }

// One part of a print statement: an item or a separator.  A string item is
// held as a view of the text: a part lives only as long as the statement
// that it is written in, and so does any text made for it there.
struct PrintPart {
  std::variant<std::string_view, Decimal, Tab, Separator, InPicture, int> value;
  PrintPart(const char* text) : value(std::string_view(text)) {}
  PrintPart(const std::string& text) : value(std::string_view(text)) {}
  PrintPart(std::string_view text) : value(text) {}
  PrintPart(Decimal number) : value(number) {}
  PrintPart(int number) : value(number) {}  // prints as Decimal(number) does
  PrintPart(Tab t) : value(t) {}
  PrintPart(Separator s) : value(s) {}
  PrintPart(InPicture p) : value(p) {}
};

// One print statement on the current device.  print_items({}) prints an
// empty line.
void print_items(std::initializer_list<PrintPart> parts);

// The same statement with its parts as arguments, print_items(a, b, c) for
// print_items({a, b, c}), print_items() for print_items({}): the kind of
// every part is known where the statement is written, so a statement for
// the printer is written there in one piece, without a part list to go
// through.  (Unlike the list's, the arguments are worked out in no fixed
// order: no part may change what another one shows.)
template <typename... Parts>
void print_items(const Parts&... parts);

// `count` empty lines: print_items({}) `count` times.
void print_empty_lines(int count);

// Shorthands: `print_line(text)` is print_items({text}); `print_text(text)`
// is print_items({text, semicolon}).
void print_line(std::string_view text);
void print_text(std::string_view text);

// Later printing goes to that device; a started line is ended first on the
// old device.
void set_output(Device device);
Device current_output();
// Back to the start: the console, column 0, nothing gathered for the printer.
void reset_print();
// Column of the current line (shared by both devices, 0 after a line end).
int output_column();

// ---- How print_items(a, b, c) is written (the details of the above) ----
namespace print_detail {

// The current device and the column of the current line.
extern Device output;
extern int column;

// Copies n bytes; pieces of up to 16 (most print items) without a call.
[[gnu::always_inline]] inline void copy_bytes(char* to, const char* from, std::size_t n) {
  // A text of a length known only as the program runs: the compiler is not
  // to judge the ways for other lengths by the array the text lies in (they
  // are not taken, but it warns of them).  A constant length keeps its
  // constant stores.
  if (!__builtin_constant_p(n)) asm("" : "+r"(from));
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

inline constexpr char sixteen_blanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                            ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Writes n blanks at `to`, where there is room for at least 16 bytes and
// for n: up to 16 as one store (those past the n are written over by what
// follows, or left out of the statement), more 16 at a time.
[[gnu::always_inline]] inline void blanks_in_room(char* to, std::size_t n) {
  std::memcpy(to, sixteen_blanks, 16);
  if (n > 16) [[unlikely]] {
    for (std::size_t k = 16; k + 16 < n; k += 16) std::memcpy(to + k, sixteen_blanks, 16);
    std::memcpy(to + n - 16, sixteen_blanks, 16);
  }
}

// Room for a number's console form (at most 40 characters) and a blank.
inline constexpr std::size_t number_room = 48;

// Each part as one of the kinds of PrintPart, by the same choice of
// conversion as PrintPart's constructors.
inline std::string_view part_of(const char* text) { return text; }
inline std::string_view part_of(const std::string& text) { return text; }
inline std::string_view part_of(std::string_view text) { return text; }
inline Decimal part_of(Decimal number) { return number; }
inline int part_of(int number) { return number; }
inline Tab part_of(Tab t) { return t; }
inline Separator part_of(Separator s) { return s; }
inline const InPicture& part_of(const InPicture& p) { return p; }

// The most that a part can write on the printer, line ends included.
inline std::size_t room_of(std::string_view text) { return text.size(); }
inline std::size_t room_of(Decimal) { return number_room; }
inline std::size_t room_of(int) { return number_room; }
// A line end, then blanks up to the tab's column (at least one store of 16).
inline std::size_t room_of(Tab t) { return 2 + std::size_t(std::max(16, t.column - 1)); }
// Blanks up to column 79 at most, or a line end.
inline std::size_t room_of(Separator s) { return s.mark == ',' ? 96 : 0; }
inline std::size_t room_of(const InPicture& p) { return picture_room(p.picture); }

// Where a "," separator takes a line that stands at column `col`: blanks
// up to the next zone start (19, 39, 59, 79), nothing when it stands exactly
// at one; -1 past the last zone, for a new line.
constexpr int next_zone_start(int col) {
  for (int zone : {19, 39, 59, 79})
    if (col <= zone) return zone;
  return -1;
}

// A statement on the printer: `at` is where the next byte goes, `col` the
// line's column.
struct PrinterLine {
  char* at;
  int col;

  void end_line() {
    at[0] = '\r';
    at[1] = '\n';
    at += 2;
    col = 0;
  }
  void blanks_to(int target) {
    if (target <= col) return;
    const std::size_t n = std::size_t(target - col);
    blanks_in_room(at, n);
    at += n;
    col = target;
  }
  void put(std::string_view text) {
    copy_bytes(at, text.data(), text.size());
    at += text.size();
    col += static_cast<int>(text.size());
  }
  void put(Tab t) {
    const int target = t.column - 1;
    if (col > target) end_line();
    blanks_to(target);
  }
  void put(Separator s) {
    if (s.mark != ',') return;
    const int zone = next_zone_start(col);
    if (zone < 0) {
      end_line();
    } else {
      blanks_to(zone);
    }
  }
  void put(const InPicture& p) {
    const std::size_t n = format_picture_into(at, p.picture, p.value);
    at += n;
    col += static_cast<int>(n);
  }
  template <typename Number>
  void put_number(std::size_t (*form)(char*, Number), Number number, bool blank_after) {
    std::size_t n = form(at, number);
    if (blank_after) at[n++] = ' ';
    at += n;
    col += static_cast<int>(n);
  }
  void put(Decimal number, bool blank_after) {
    put_number(console_number_into, number, blank_after);
  }
  void put(int number, bool blank_after) { put_number(whole_number_into, number, blank_after); }
};

// One part of a statement; `last` when it ends the statement.
template <typename Part>
[[gnu::always_inline]] inline void put_part(PrinterLine& line, const Part& part, bool last) {
  if constexpr (std::is_same_v<Part, Decimal> || std::is_same_v<Part, int>) {
    // A number has a blank after it unless it ends the statement.
    line.put(part, !last);
  } else {
    line.put(part);
  }
}

template <typename... Parts, std::size_t... Index>
[[gnu::always_inline]] inline void print_on_printer(std::index_sequence<Index...>,
                                                    const Parts&... parts) {
  constexpr std::size_t count = sizeof...(Parts);
  const std::size_t room = (room_of(parts) + ... + 2);
  char* const start = platform::printer_room(room);
  PrinterLine line{start, column};
  (put_part(line, parts, Index + 1 == count), ...);
  // A statement whose last part is a separator leaves the line open.
  if constexpr (count == 0) {
    line.end_line();
  } else if constexpr (!std::is_same_v<std::tuple_element_t<count - 1, std::tuple<Parts...>>,
                                       Separator>) {
    line.end_line();
  }
  platform::printer_take(std::size_t(line.at - start));
  column = line.col;
}

}  // namespace print_detail

template <typename... Parts>
[[gnu::always_inline]] inline void print_items(const Parts&... parts) {
  if (print_detail::output == Device::printer) [[likely]] {
    print_detail::print_on_printer(std::index_sequence_for<Parts...>{},
                                   print_detail::part_of(parts)...);
  } else {
    print_items({PrintPart(parts)...});
  }
}
