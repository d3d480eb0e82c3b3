// The screen and keyboard library: cursor placement, blanking and attribute
// output on the 80 x 25 screen, and `read_field`, the one routine through
// which every keyboard entry of every program is made, with the checks
// `check_number` and `check_cents` for amounts.  Row 23 is the entry row and
// row 22 carries the "too long" message.
#pragma once

#include <string>

#include "common/library_state.h"

// Thrown by read_field on ESC or Ctrl-C in the menu programs: the activity
// under way is abandoned and the program's menu loop starts again.
struct BackToMenu {};

// The single low-level video routine: service `ah` with the byte arguments
// in AL, BH, BL, CH, CL, DH, DL.  Service 03h returns DX (row * 256 + column);
// services 09h, 0Ah and 0Ch take CX whole from `ch` and DX from `dh`.
int video_call(int ah, int al, int bh, int bl, int ch, int cl, int dh, int dl);

int get_cursor();  // row * 256 + column
void locate(int row, int column);
void home_cursor();
void clear_screen();
void cursor_up();
void cursor_down();
void cursor_right();
void cursor_left();
void insert_line();
void clear_to_eol();
void clear_below();
void print_attr(const std::string& text, int attribute);
void print_reverse(const std::string& text);
void print_blink(const std::string& text);

// Waits for one key, without echo, and returns its code.
int wait_key();

// Reads one entry of at most `field_max` characters on row 23 into
// `field_text`; `last_key` is the key that ended it.
void read_field();
// Sets `entry_ok` to 1 when `field_text` holds only digits and points, with
// a sign allowed in front (the empty text passes).
void check_number();
// Sets `entry_ok` to 1 when `field_text` is not empty and has exactly two
// characters after its first point, or no point at all.
void check_cents();

// The answers to a Y/N question: Y or y is yes, N or n is no.
bool is_yes(const std::string& answer);
bool is_no(const std::string& answer);
