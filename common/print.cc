// Console and printer output: print statements on the current device, with
// the print zones, tab and line ends, and the column count that both devices
// share.
#include "common/print.h"

#include <string_view>

#include "platform/platform.h"

namespace {

Device output = Device::console;
int column = 0;
// What a print statement sends to the printer, handed to the printer in one
// piece when the statement is done (a report prints many short items).
std::string printer_text;

void flush_printer() {
  if (printer_text.empty()) return;
  platform::printer_write(printer_text);
  printer_text.clear();
}

void emit(std::string_view text) {
  if (output == Device::printer) {
    printer_text.append(text);
    column += static_cast<int>(text.size());
    return;
  }
  for (char c : text) {
    platform::console_put(c);
    if (c != 7) ++column;  // the bell takes no place on the line
  }
}

void line_end() {
  if (output == Device::printer)
    printer_text += "\r\n";
  else
    platform::console_line_end();
  column = 0;
}

void blanks_to(int target) {
  static const std::string blanks(256, ' ');
  if (target > column) emit(std::string_view(blanks).substr(0, std::size_t(target - column)));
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
      emit(console_number(*number));
      if (&part != last) emit(" ");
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
  printer_text.clear();
}

void set_output(Device device) {
  if (device == output) return;
  if (column > 0) line_end();
  flush_printer();
  output = device;
}

Device current_output() { return output; }

int output_column() { return column; }
