// The in-memory screen: 80 x 25 cells of a character and an attribute, and
// the cursor.  Every video service and all console printing work on it; the
// terminal (interactive runs) and the screen log (scripted runs) only show
// it.
#include <algorithm>
#include <array>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {

namespace {

std::array<std::array<Cell, screen_columns>, screen_rows> cells;
int row = 0;
int column = 0;
// Set after a character was printed in column 79: the next character (or a
// line end) first moves to the next row.
bool wrap_pending = false;

void blank_row(int r, std::uint8_t attribute) {
  for (auto& c : cells[r]) c = Cell{' ', attribute};
}

// Moves the cursor to column 0 of the next row, scrolling the whole screen
// up one row from row 24.
void next_row() {
  wrap_pending = false;
  column = 0;
  if (row < screen_rows - 1) {
    ++row;
  } else {
    scroll_window(1, 0, 0, screen_rows - 1, screen_columns - 1, 7);
  }
}

}  // namespace

Cell cell_at(int r, int c) { return cells[r][c]; }

void set_cursor(int r, int c) {
  row = std::clamp(r, 0, screen_rows - 1);
  column = std::clamp(c, 0, screen_columns - 1);
  wrap_pending = false;
}

int cursor_row() { return row; }
int cursor_column() { return column; }

void scroll_window(int lines, int top, int left, int bottom, int right, std::uint8_t attribute) {
  top = std::clamp(top, 0, screen_rows - 1);
  bottom = std::clamp(bottom, 0, screen_rows - 1);
  left = std::clamp(left, 0, screen_columns - 1);
  right = std::clamp(right, 0, screen_columns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines == 0 || lines >= height || -lines >= height) {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) cells[r][c] = Cell{' ', attribute};
    return;
  }
  if (lines > 0) {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c)
        cells[r][c] = r + lines <= bottom ? cells[r + lines][c] : Cell{' ', attribute};
  } else {
    for (int r = bottom; r >= top; --r)
      for (int c = left; c <= right; ++c)
        cells[r][c] = r + lines >= top ? cells[r + lines][c] : Cell{' ', attribute};
  }
}

void write_cells(char character, std::uint8_t attribute, int count) {
  int r = row;
  int c = column;
  for (int i = 0; i < count && r < screen_rows; ++i) {
    cells[r][c] = Cell{character, attribute};
    if (++c == screen_columns) {
      c = 0;
      ++r;
    }
  }
}

void console_put(char character) {
  if (character == 7) {
    ring_bell();
    return;
  }
  if (wrap_pending) next_row();
  cells[row][column] = Cell{character, 7};
  if (column == screen_columns - 1) {
    wrap_pending = true;
  } else {
    ++column;
  }
}

void console_line_end() { next_row(); }

std::string screen_text() {
  std::string text;
  for (const auto& line : cells) {
    std::string s;
    for (const Cell& c : line) s += c.character;
    s.erase(s.find_last_not_of(' ') + 1);
    text += s;
    text += '\n';
  }
  return text;
}

void clear_cells() {
  for (int r = 0; r < screen_rows; ++r) blank_row(r, 7);
  row = column = 0;
  wrap_pending = false;
}

}  // namespace platform
