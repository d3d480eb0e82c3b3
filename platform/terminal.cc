// The terminal of interactive runs: the in-memory screen shown through
// ncurses, and the keys of a Linux terminal turned into the codes the
// programs know (F1 to F10 as their scan-code characters ";" to "D", the
// cursor and editing keys as theirs, Enter 13, Backspace 8, Esc at once,
// Ctrl-C as the key 3).
#include <curses.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {

namespace {

bool started = false;

// What the terminal shows: the cells and the cursor as last handed to
// ncurses (valid once the whole screen has been handed over).
Cell shown[screen_rows][screen_columns];
bool shown_valid = false;
int shown_row = -1;
int shown_column = -1;

constexpr long long poll_interval_us = 4000;  // between two looks at the terminal
long long last_poll_us = -poll_interval_us;

int map_key(int key) {
  if (key >= KEY_F(1) && key <= KEY_F(10)) return 0x3B + (key - KEY_F(1));
  switch (key) {
    case KEY_UP:
      return 'H';
    case KEY_DOWN:
      return 'P';
    case KEY_LEFT:
      return 'K';
    case KEY_RIGHT:
      return 'M';
    case KEY_HOME:
      return 'G';
    case KEY_END:
      return 'O';
    case KEY_PPAGE:
      return 'I';
    case KEY_NPAGE:
      return 'Q';
    case KEY_IC:
      return 'R';
    case KEY_DC:
      return 'S';
    case KEY_ENTER:
    case '\n':
    case '\r':
      return 13;
    case KEY_BACKSPACE:
    case 127:
    case 8:
      return 8;
    default:
      break;
  }
  if (key >= 0 && key <= 255) return key;
  return -1;  // a key without a code of its own: ignored
}

bool large_enough() { return LINES >= screen_rows && COLS >= screen_columns; }

void show_enlarge_request() {
  erase();
  mvaddstr(0, 0, "Please enlarge the window to 80 x 25.");
  refresh();
}

}  // namespace

void terminal_start() {
  initscr();
  raw();  // Ctrl-C arrives as a key
  noecho();
  keypad(stdscr, TRUE);
  set_escdelay(25);  // Esc at once
  nonl();
  started = true;
  shown_valid = false;
}

// Brings the terminal up to date with the in-memory screen: only cells that
// differ from what the terminal shows are handed to ncurses, and nothing at
// all is done when neither the cells nor the cursor have changed.
void terminal_show() {
  if (!started) return;
  while (!large_enough()) {
    show_enlarge_request();
    shown_valid = false;
    int key = getch();
    if (key == KEY_RESIZE) continue;
  }
  bool changed = !shown_valid;
  for (int r = 0; r < screen_rows; ++r) {
    for (int c = 0; c < screen_columns; ++c) {
      const Cell cell = cell_at(r, c);
      Cell& old = shown[r][c];
      if (shown_valid && old.character == cell.character && old.attribute == cell.attribute)
        continue;
      old = cell;
      changed = true;
      attr_t a = A_NORMAL;
      if (cell.attribute == 0x70)
        a = A_REVERSE;
      else if (cell.attribute == 0x87)
        a = A_BLINK;
      unsigned char ch = static_cast<unsigned char>(cell.character);
      if (ch < 32 || ch > 126) ch = ' ';
      mvaddch(r, c, ch | a);
    }
  }
  shown_valid = true;
  if (!changed && shown_row == cursor_row() && shown_column == cursor_column()) return;
  shown_row = cursor_row();
  shown_column = cursor_column();
  move(shown_row, shown_column);
  refresh();
}

int terminal_wait_key() {
  nodelay(stdscr, FALSE);
  for (;;) {
    terminal_show();
    int key = getch();
    if (key == KEY_RESIZE) shown_valid = false;
    if (key == KEY_RESIZE || key == ERR) continue;
    int code = map_key(key);
    if (code >= 0) return code;
  }
}

// A report looks for a key after every line, thousands of times a second.
// A person cannot tell a look every few milliseconds from one every line,
// so between two looks at the terminal the others find no key at once.
int terminal_poll_key() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long now_us = now.tv_sec * 1000000LL + now.tv_nsec / 1000;
  if (now_us - last_poll_us < poll_interval_us) return -1;
  last_poll_us = now_us;
  terminal_show();
  nodelay(stdscr, TRUE);
  for (;;) {
    int key = getch();
    if (key == KEY_RESIZE) shown_valid = false;
    if (key == ERR) {
      nodelay(stdscr, FALSE);
      return -1;
    }
    int code = map_key(key);
    if (code >= 0) {
      nodelay(stdscr, FALSE);
      return code;
    }
  }
}

void terminal_end(bool keep_screen) {
  if (!started) return;
  endwin();
  started = false;
  if (keep_screen) {
    // What the program showed last stays readable after it has ended; the
    // empty rows below it are left out.
    std::string text = screen_text();
    text.erase(text.find_last_not_of('\n') + 1);
    if (!text.empty()) std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
}

void ring_bell() {
  if (started) beep();
}

}  // namespace platform
