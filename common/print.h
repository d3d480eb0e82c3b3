// Console and printer output (the PRINT statement of the system): a list of
// items, each followed by a separator, printed on the current device.  A
// string item prints unchanged; a number item prints as a sign position,
// the general form and one blank (left out when the item ends the line).
// Separator ";" adds nothing, "," moves to the next print zone (columns 19,
// 39, 59, 79), `tab(n)` moves to column n - 1.  The statement ends the line
// with CR LF unless its last item is followed by ";" or ",".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "common/values.h"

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
