// The terminal of interactive runs: the in-memory screen shown through
// ncurses, and the keys of a Linux terminal turned into the codes the
// programs know (F1 to F10 as their scan-code characters ";" to "D", the
// cursor and editing keys as theirs, Enter 13, Backspace 8, Esc at once,
// Ctrl-C as the key 3).
#include <curses.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {

namespace {

bool started = false;

int map_key(int key) {
  if (key >= KEY_F(1) && key <= KEY_F(10)) return 0x3B + (key - KEY_F(1));
  switch (key) {
    case KEY_UP: return 'H';
    case KEY_DOWN: return 'P';
    case KEY_LEFT: return 'K';
    case KEY_RIGHT: return 'M';
    case KEY_HOME: return 'G';
    case KEY_END: return 'O';
    case KEY_PPAGE: return 'I';
    case KEY_NPAGE: return 'Q';
    case KEY_IC: return 'R';
    case KEY_DC: return 'S';
    case KEY_ENTER: case '\n': case '\r': return 13;
    case KEY_BACKSPACE: case 127: case 8: return 8;
    default: break;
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
}

void terminal_show() {
  if (!started) return;
  while (!large_enough()) {
    show_enlarge_request();
    int key = getch();
    if (key == KEY_RESIZE) continue;
  }
  for (int r = 0; r < screen_rows; ++r) {
    for (int c = 0; c < screen_columns; ++c) {
      Cell cell = cell_at(r, c);
      attr_t a = A_NORMAL;
      if (cell.attribute == 0x70) a = A_REVERSE;
      else if (cell.attribute == 0x87) a = A_BLINK;
      unsigned char ch = static_cast<unsigned char>(cell.character);
      if (ch < 32 || ch > 126) ch = ' ';
      mvaddch(r, c, ch | a);
    }
  }
  move(cursor_row(), cursor_column());
  refresh();
}

int terminal_wait_key() {
  nodelay(stdscr, FALSE);
  for (;;) {
    terminal_show();
    int key = getch();
    if (key == KEY_RESIZE || key == ERR) continue;
    int code = map_key(key);
    if (code >= 0) return code;
  }
}

int terminal_poll_key() {
  terminal_show();
  nodelay(stdscr, TRUE);
  for (;;) {
    int key = getch();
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
