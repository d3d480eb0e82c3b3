// The screen and keyboard library: the screen functions on the video
// services of the platform, `read_field` with its two behaviours (menu
// programs and report programs) and the amount checks.
#include "common/screen.h"

#include "common/print.h"
#include "platform/platform.h"

int video_call(int ah, int al, int bh, int bl, int ch, int cl, int dh, int dl) {
  (void)bh;
  (void)bl;
  switch (ah) {
    case 0x02:  // set cursor position: DH row, DL column
      platform::set_cursor(dh, dl);
      return 0;
    case 0x03:  // read cursor position: DX
      return platform::cursor_row() * 256 + platform::cursor_column();
    case 0x06:  // scroll up (AL lines, 0 = blank), window CH,CL - DH,DL, fill BH
    case 0x07:  // scroll down
      platform::scroll_window(ah == 0x06 ? al : -al, ch, cl, dh, dl, static_cast<std::uint8_t>(bh));
      return 0;
    case 0x09:  // write character AL with attribute BL, CX times
    case 0x0A:
      platform::write_cells(static_cast<char>(al), static_cast<std::uint8_t>(ah == 0x09 ? bl : 7),
                            ch);
      return 0;
    default:  // other services (04h, 0Dh, ...) are not issued
      (void)cl;
      return 0;
  }
}

int get_cursor() { return video_call(0x03, 0, 0, 0, 0, 0, 0, 0); }

void locate(int row, int column) { video_call(0x02, 0, 0, 0, 0, 0, row, column); }

void home_cursor() { locate(0, 0); }

void clear_screen() {
  video_call(0x06, 0, 7, 0, 0, 0, 24, 79);
  home_cursor();
}

void cursor_up() {
  int at = get_cursor();
  locate(at / 256 - 1, at % 256);
}

void cursor_down() {
  int at = get_cursor();
  locate(at / 256 + 1, at % 256);
}

void cursor_right() {
  int at = get_cursor();
  locate(at / 256, at % 256 + 1);
}

void cursor_left() {
  int at = get_cursor();
  locate(at / 256, at % 256 - 1);
}

void insert_line() {
  int row = get_cursor() / 256;
  video_call(0x07, 1, 7, 0, row, 0, 24, 79);
  locate(row, 0);
}

void clear_to_eol() {
  int column = get_cursor() % 256;
  video_call(0x09, ' ', 0, 7, 80 - column, 0, 0, 0);
}

void clear_below() {
  int row = get_cursor() / 256;
  if (row >= 24) return;
  video_call(0x06, 0, 7, 0, row + 1, 0, 24, 79);
}

void print_attr(const std::string& text, int attribute) {
  for (char c : text) {
    video_call(0x09, static_cast<unsigned char>(c), 0, attribute, 1, 0, 0, 0);
    cursor_right();
  }
}

void print_reverse(const std::string& text) { print_attr(text, 0x70); }

void print_blink(const std::string& text) { print_attr(text, 0x87); }

int wait_key() { return platform::wait_key(); }

namespace {

// Backspace, DEL or Ctrl-X, and the refusal of a character too many: the
// last character goes, a blank covers it and the "<" mark is shown again.
void drop_last_character() {
  field_text.pop_back();
  const int length = static_cast<int>(field_text.size());
  locate(23, length);
  print_line(" ");
  locate(23, field_max);
  print_line("<");
  locate(23, length);
}

}  // namespace

void read_field() {
  const bool menu_program = field_input_mode == FieldInputMode::menu_program;
  if (menu_program) {
    locate(23, 0);
    print_line(std::string(79, ' '));
  }
  locate(23, field_max);
  print_line("<");
  locate(23, 0);
  field_text = "";
  for (;;) {
    last_key = platform::wait_key();
    if (too_long_shown == 1) {
      locate(22, 0);
      print_line(std::string(8, ' '));
      too_long_shown = 0;
    }
    const int key = last_key;
    if (key == 27 || key == 3) {
      if (menu_program) throw BackToMenu{};
      return;
    }
    if (key == 13) {
      locate(23, 0);
      print_line(std::string(field_max + 2, ' '));
      return;
    }
    if (key == 8 || key == 127 || key == 24) {
      if (!field_text.empty()) drop_last_character();
      continue;
    }
    if (key < 32 || key > 126 || key == 34 || key == 42) continue;
    field_text += static_cast<char>(key);
    const int length = static_cast<int>(field_text.size());
    if (length > field_max) {
      too_long_shown = 1;
      locate(22, 0);
      print_line("too long\a");
      drop_last_character();
      continue;
    }
    locate(23, length - 1);
    print_text(std::string(1, static_cast<char>(key)));
    if (field_max == 1) return;
  }
}

void check_number() {
  entry_ok = 0;
  for (std::size_t i = 0; i < field_text.size(); ++i) {
    const char c = field_text[i];
    if (c >= '0' && c <= '9') continue;
    if (c == '.') continue;
    if ((c == '-' || c == '+') && i == 0) continue;
    return;
  }
  entry_ok = 1;
}

void check_cents() {
  entry_ok = 0;
  const std::size_t length = field_text.size();
  if (length == 0) return;
  const std::size_t point = field_text.find('.');
  const std::size_t position = point == std::string::npos ? 0 : point + 1;
  const std::size_t after = length - position;
  if (after == 2 || after == length) entry_ok = 1;
}

bool is_yes(const std::string& answer) { return answer == "Y" || answer == "y"; }

bool is_no(const std::string& answer) { return answer == "N" || answer == "n"; }
