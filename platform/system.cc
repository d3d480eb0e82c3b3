// The platform layer's keyboard, screen log, drives and file names, date and
// the running of programs.  In a scripted run (standard input not a
// terminal) every byte of standard input is one key; the byte 1 before a key
// marks it as pressed while the program is busy, so that only key polling
// finds it.  Keys are taken one byte at a time, and looking for a key takes
// nothing, so that a program run by another goes on with the next byte.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {

namespace {

std::string program;
std::string exit_message;  // for standard error at the end (leave_message)
bool is_interactive = false;
int pending_key = -1;  // a key found by polling, not yet taken
// A byte read ahead from a standard input that can neither be looked into
// nor stepped back in (a terminal used as the keys of a scripted run).
int read_ahead = -1;
// Set once standard input has ended: it stays ended, and a report that looks
// for a key after every line need not ask the system each time.
bool input_ended = false;

// What standard input is, found out at the first look.
enum class InputKind { unknown, file, pipe, other };
InputKind input_kind = InputKind::unknown;

// A copy of the next bytes of standard input that are still in it, for
// looking: the bytes from the file's offset on (read with pread, which
// leaves the offset alone), or a pipe's bytes copied by `tee`, which leaves
// them in the pipe.  Taking a byte reads it from standard input itself, so
// that the offset of a file and the contents of a pipe are always exactly
// where the keys taken so far have left them; the copy then drops its first
// byte.  A report looks for a key after every line: with the copy, every
// look but the first costs no call of the system at all.
std::string ahead;
std::size_t ahead_at = 0;  // the next byte of standard input is ahead[ahead_at]

// A pipe of our own into which `tee` copies the bytes of a standard input
// that is a pipe.
int copy_pipe[2] = {-1, -1};

// The next byte of standard input, taken from it; -1 at its end.
int next_byte() {
  detail::no_key_ahead = false;  // what follows is looked at anew
  if (read_ahead >= 0) {
    int b = read_ahead;
    read_ahead = -1;
    return b;
  }
  if (input_ended) return -1;
  unsigned char b;
  for (;;) {
    ssize_t n = read(0, &b, 1);
    if (n == 1) break;
    if (n < 0 && errno == EINTR) continue;
    input_ended = true;
    ahead.clear();
    ahead_at = 0;
    return -1;
  }
  if (ahead_at < ahead.size()) ++ahead_at;
  return b;
}

InputKind find_input_kind() {
  struct stat st;
  if (fstat(0, &st) != 0) return InputKind::other;
  if (S_ISREG(st.st_mode)) return InputKind::file;
  if (S_ISFIFO(st.st_mode) && pipe2(copy_pipe, O_CLOEXEC) == 0) return InputKind::pipe;
  return InputKind::other;
}

// Fills the copy with the next bytes of a file or a pipe, without taking
// them.  Returns the number of bytes copied (0 at the end of the input), or
// -1 when this input cannot be looked into.
ssize_t copy_ahead() {
  ahead.clear();
  ahead_at = 0;
  if (input_kind == InputKind::file) {
    const off_t offset = lseek(0, 0, SEEK_CUR);
    if (offset < 0) return -1;
    ahead.resize(4096);
    ssize_t n;
    do n = pread(0, ahead.data(), ahead.size(), offset);
    while (n < 0 && errno == EINTR);
    ahead.resize(n > 0 ? std::size_t(n) : 0);
    return n;
  }
  if (input_kind == InputKind::pipe) {
    ssize_t n;
    do n = tee(0, copy_pipe[1], 1 << 16, 0);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return n;
    ahead.resize(std::size_t(n));
    std::size_t done = 0;
    while (done < ahead.size()) {
      ssize_t r = read(copy_pipe[0], ahead.data() + done, ahead.size() - done);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      done += std::size_t(r);
    }
    ahead.resize(done);
    return ssize_t(done);
  }
  return -1;
}

// Looks at the next byte without taking it.  The byte stays in standard
// input (a file keeps its offset, a pipe keeps its bytes), so that a program
// run next still reads it; only another kind of input holds it here.
int peek_byte() {
  if (read_ahead >= 0) return read_ahead;
  if (input_ended) return -1;
  if (ahead_at < ahead.size()) return static_cast<unsigned char>(ahead[ahead_at]);
  if (input_kind == InputKind::unknown) input_kind = find_input_kind();
  const ssize_t n = copy_ahead();
  if (n == 0) {
    input_ended = true;
    return -1;
  }
  if (n > 0) return static_cast<unsigned char>(ahead[0]);
  // Neither a file nor a pipe: the byte is taken and held here.
  input_kind = InputKind::other;
  int b = next_byte();
  if (b < 0) return -1;
  read_ahead = b;
  return b;
}

void ignore_signal(int) {}

// Set for the programs run after one whose printer failed.
constexpr const char* printer_failed_variable = "ZQ_PRINTER_FAILED";

int scripted_key(int byte) { return byte == 10 ? 13 : byte; }

[[noreturn]] void keys_ran_out() {
  std::fprintf(stderr, "%s: the keys of the scripted run have run out\n", program.c_str());
  printer_close();
  std::exit(3);
}

}  // namespace

void start(const std::string& program_name) {
  exit_message.clear();
  program = program_name;
  pending_key = read_ahead = -1;
  detail::no_key_ahead = false;
  input_ended = false;
  input_kind = InputKind::unknown;
  ahead.clear();
  ahead_at = 0;
  if (copy_pipe[0] >= 0) {
    close(copy_pipe[0]);
    close(copy_pipe[1]);
    copy_pipe[0] = copy_pipe[1] = -1;
  }
  is_interactive = isatty(0) && isatty(1);
  // A file-size limit makes a write fail ("NO SPACE ON DISK"), a printer
  // command that has ended makes the printer fail, instead of killing the
  // program without a word.  (A handler, not SIG_IGN: a printer command
  // run from here gets the usual signals.)
  std::signal(SIGXFSZ, ignore_signal);
  std::signal(SIGPIPE, ignore_signal);
  printer_start();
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
  // What was printed reaches the printer before the user is asked for a key
  // (a pause between pages lets the user change the paper); a printer that
  // fails then says so on the screen.
  printer_flush();
  log_frame();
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

bool detail::look_for_key() {
  if (pending_key >= 0) return true;
  if (is_interactive) {
    pending_key = terminal_poll_key();
    return pending_key >= 0;
  }
  if (peek_byte() != 1) {
    // The next byte stays the next one until a byte is taken (a file's
    // copy ahead is kept, an ended input stays ended): no key till then.
    no_key_ahead = true;
    return false;
  }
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

// Every file of the books is forced to the disk when it is written, so there
// is nothing left to flush but what is gathered for the printer.
void disk_reset() { printer_flush(); }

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
  std::snprintf(text, sizeof text, "%02d%02d%02d", (local.tm_year % 100 + 100) % 100,
                (local.tm_mon + 1) % 100, local.tm_mday % 100);
  return text;
}

void leave_message(const std::string& line) { exit_message = line; }

void exit_program(int status) {
  printer_close();
  // A failed printer ends the program as a failed device does, and so the
  // last program of the run when an earlier one had the failure.
  const char* failed_before = std::getenv(printer_failed_variable);
  if ((printer_has_failed() || (failed_before && *failed_before)) && status == 0) status = 1;
  log_frame();
  terminal_end(true);
  std::fflush(stdout);
  if (!exit_message.empty())
    std::fprintf(stderr, "%s: %s\n", program.c_str(), exit_message.c_str());
  std::fflush(nullptr);
  // Every file is closed and every output handed on by now: the end of the
  // process frees the rest, without taking the program's state down piece
  // by piece.  (A build with the address sanitizer ends through exit, so
  // that its leak check runs.)
#if defined(__SANITIZE_ADDRESS__)
  std::exit(status);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  std::exit(status);
#else
  std::_Exit(status);
#endif
#else
  std::_Exit(status);
#endif
}

std::string program_directory() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = 0;
  const std::string path = self;
  return path.substr(0, path.rfind('/') + 1);
}

bool exec_program(const std::string& program_file) {
  std::string name = program_file;
  if (name.size() > 4) {
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tail == ".EXE") name.erase(name.size() - 4);
  }
  const std::string directory = program_directory();
  if (directory.empty()) return false;
  const std::string path = directory + name;
  if (name.empty() || name.find('/') != std::string::npos || access(path.c_str(), X_OK) != 0)
    return false;
  printer_close();
  if (printer_has_failed()) setenv(printer_failed_variable, "1", 1);
  log_frame();
  terminal_end(false);
  char* argv[] = {name.data(), nullptr};
  execv(path.c_str(), argv);
  // Could not be run after all: the terminal comes back for the error message.
  if (is_interactive) terminal_start();
  return false;
}

}  // namespace platform
