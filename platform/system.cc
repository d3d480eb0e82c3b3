// The platform layer's keyboard, screen log, drives and file names, date and
// the running of programs.  In a scripted run (standard input not a
// terminal) every byte of standard input is one key; the byte 1 before a key
// marks it as pressed while the program is busy, so that only key polling
// finds it.  Bytes are read one at a time, so that a program run by another
// goes on with the next byte.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {

namespace {

std::string program;
bool is_interactive = false;
int pending_key = -1;  // a key found by polling, not yet taken
// A byte read ahead from a standard input that cannot seek back (a pipe).
int read_ahead = -1;
// Set once standard input has ended: it stays ended, and a report that looks
// for a key after every line need not ask the system each time.
bool input_ended = false;

// The next byte of standard input, or -1 at its end.
int next_byte() {
  if (read_ahead >= 0) {
    int b = read_ahead;
    read_ahead = -1;
    return b;
  }
  if (input_ended) return -1;
  unsigned char b;
  for (;;) {
    ssize_t n = read(0, &b, 1);
    if (n == 1) return b;
    if (n < 0 && errno == EINTR) continue;
    input_ended = true;
    return -1;
  }
}

// A pipe of our own into which `tee` copies the next byte of a standard
// input that is a pipe, without taking it from standard input.
int copy_pipe[2] = {-1, -1};
bool input_is_pipe = true;  // until `tee` says otherwise

// The next byte of a standard input that is a pipe, left in the pipe; -1 at
// its end, -2 when standard input is no pipe.
int peek_pipe() {
  if (!input_is_pipe) return -2;
  if (copy_pipe[0] < 0 && pipe2(copy_pipe, O_CLOEXEC) != 0) return -2;
  ssize_t n;
  do n = tee(0, copy_pipe[1], 1, 0);
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    input_is_pipe = false;
    return -2;
  }
  if (n == 0) {
    input_ended = true;
    return -1;
  }
  unsigned char b;
  while (read(copy_pipe[0], &b, 1) < 0 && errno == EINTR) {
  }
  return b;
}

// Looks at the next byte without taking it.  The byte stays in standard
// input (a file steps back over it, a pipe keeps it), so that a program run
// next still reads it; only another kind of input holds it here.
int peek_byte() {
  if (read_ahead >= 0) return read_ahead;
  if (input_ended) return -1;
  const int piped = peek_pipe();
  if (piped != -2) return piped;
  int b = next_byte();
  if (b < 0) return -1;
  if (lseek(0, -1, SEEK_CUR) < 0) read_ahead = b;
  return b;
}

int scripted_key(int byte) { return byte == 10 ? 13 : byte; }

[[noreturn]] void keys_ran_out() {
  std::fprintf(stderr, "%s: the keys of the scripted run have run out\n", program.c_str());
  printer_close();
  std::exit(3);
}

}  // namespace

void start(const std::string& program_name) {
  program = program_name;
  pending_key = read_ahead = -1;
  input_ended = false;
  input_is_pipe = true;
  is_interactive = isatty(0) && isatty(1);
  clear_cells();
  if (is_interactive) terminal_start();
}

bool interactive() { return is_interactive; }

void log_frame() {
  const char* log = std::getenv("ZQ_SCREEN");
  if (!log || !*log) return;
  std::FILE* f = std::fopen(log, "a");
  if (!f) return;
  std::fprintf(f, "=== %s row %d col %d\n", program.c_str(), cursor_row(), cursor_column());
  std::fputs(screen_text().c_str(), f);
  std::fclose(f);
}

int wait_key() {
  log_frame();
  // What was printed reaches the printer before the user is asked for a key
  // (a pause between pages lets the user change the paper).
  printer_flush();
  if (pending_key >= 0) {
    int key = pending_key;
    pending_key = -1;
    return key;
  }
  if (is_interactive) return terminal_wait_key();
  int b = next_byte();
  if (b == 1) b = next_byte();  // a key pressed while busy, read when waiting
  if (b < 0) keys_ran_out();
  return scripted_key(b);
}

bool key_waiting() {
  if (pending_key >= 0) return true;
  if (is_interactive) {
    pending_key = terminal_poll_key();
    return pending_key >= 0;
  }
  if (peek_byte() != 1) return false;
  next_byte();  // the 1; the key itself is read by the next wait_key
  int b = next_byte();
  if (b < 0) return false;
  pending_key = scripted_key(b);
  return true;
}

std::optional<std::string> file_path(const std::string& dos_name) {
  std::string name = dos_name;
  std::string directory = ".";
  if (name.size() >= 2 && name[1] == ':') {
    char drive = name[0];
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
    if (drive < 'A' || drive > 'Z') return std::nullopt;
    std::string variable = std::string("ZQ_DRIVE_") + drive;
    const char* dir = std::getenv(variable.c_str());
    if (dir && *dir) directory = dir;
    name = name.substr(2);
  }
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  for (char& c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 32 || u == 127) return std::nullopt;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return directory + "/" + name;
}

void disk_reset() { sync(); }

std::string today() {
  const char* fixed = std::getenv("ZQ_TODAY");
  if (fixed) {
    std::string t = fixed;
    bool digits = t.size() == 6;
    for (char c : t) digits = digits && c >= '0' && c <= '9';
    if (digits) return t;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%02d%02d%02d", (local.tm_year % 100 + 100) % 100, (local.tm_mon + 1) % 100,
                local.tm_mday % 100);
  return text;
}

void exit_program(int status) {
  log_frame();
  printer_close();
  terminal_end(true);
  std::fflush(stdout);
  std::exit(status);
}

bool exec_program(const std::string& program_file) {
  std::string name = program_file;
  if (name.size() > 4) {
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tail == ".EXE") name.erase(name.size() - 4);
  }
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return false;
  self[n] = 0;
  std::string path = self;
  path = path.substr(0, path.rfind('/') + 1) + name;
  if (name.empty() || name.find('/') != std::string::npos || access(path.c_str(), X_OK) != 0)
    return false;
  log_frame();
  printer_close();
  terminal_end(false);
  char* argv[] = {name.data(), nullptr};
  execv(path.c_str(), argv);
  // Could not be run after all: the terminal comes back for the error message.
  if (is_interactive) terminal_start();
  return false;
}

}  // namespace platform
