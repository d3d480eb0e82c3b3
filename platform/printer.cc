// The printer: what the programs print to the list device goes, byte for
// byte, to the file named by ZQ_PRINTER (appended), to the standard input of
// a command when the value begins with "|", or to PRINTER.TXT in the current
// directory.  When ZQ_PRINTER names a PDF (or a directory that receives one
// PDF per program run), the text goes to the printer file beside it and the
// PDF is made from that file when the printer closes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf_printout.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace platform {

namespace {

std::FILE* printer = nullptr;
bool printer_is_command = false;
// The printer failed (a command that ended or could not be run, a file that
// cannot be written): the rest of the report is not sent, the user is told
// once on the screen, and the program ends as after an error.
bool printer_failed = false;
bool failure_shown = false;

// The message on row 0 of the screen, the cursor left where it was.
void show_failure() {
  if (failure_shown) return;
  failure_shown = true;
  const int row = cursor_row(), column = cursor_column();
  set_cursor(0, 0);
  write_cells(' ', 7, screen_columns);
  const std::string message = "PRINTER ERROR - THE REPORT DID NOT REACH THE PRINTER";
  for (std::size_t k = 0; k < message.size(); ++k) {
    set_cursor(0, static_cast<int>(k));
    write_cells(message[k], 7, 1);
  }
  set_cursor(row, column);
}

// Whether printer_take may simply gather (see platform.h).
void note_state() { printer_gathering.open_and_sound = printer && !printer_failed; }

void fail() {
  printer_failed = true;
  note_state();
  show_failure();
}
std::string printer_pdf;  // the PDF to make at close, when ZQ_PRINTER names one
std::string printer_text;

void hand_on_at_exit();

void open_printer() {
  const char* target = std::getenv("ZQ_PRINTER");
  std::string where = target && *target ? target : "PRINTER.TXT";
  if (where[0] == '|') {
    printer = popen(where.c_str() + 1, "w");
    printer_is_command = true;
  } else {
    printer_pdf = names_printout_directory(where) ? new_printout_pdf(where)
                  : names_pdf(where)              ? where
                                                  : "";
    if (!printer_pdf.empty()) where = printer_text = printer_file_of_pdf(printer_pdf);
    printer = std::fopen(where.c_str(), "ab");
    printer_is_command = false;
  }
  // The printer's own buffer below gathers the report into large blocks;
  // the stream hands each block straight on.
  if (printer) std::setvbuf(printer, nullptr, _IONBF, 0);
  note_state();
  // A program that ends without closing the printer still hands on what is
  // gathered, as the C library does with its streams.
  static bool handed_on_at_exit = false;
  if (!handed_on_at_exit) {
    std::atexit(hand_on_at_exit);
    handed_on_at_exit = true;
  }
}

// A report is many short writes: they are gathered here and handed on in
// blocks of 128 KB, and what is left when the printer is flushed or closed.
// The first `buffered` bytes of the area are gathered; in the rest the
// print statements build their text (printer_room).  The usual room (two
// blocks) is taken from the heap when the first statement prints, and not
// cleared: its pages are only taken as far as a report writes, from the
// memory the program's other large blocks come from (see memory.cc), and a
// program that prints nothing takes none.  A statement that needs more room
// than is left moves everything to a larger area of the heap.
constexpr std::size_t block = printer_block;
constexpr std::size_t usual_size = 2 * block;
std::unique_ptr<char[]> area_memory;
char no_area[1];  // the room of no bytes before the first statement prints

}  // namespace

PrinterGathering printer_gathering = {no_area, 0, 0, false};

namespace {

char*& buffer = printer_gathering.area;
std::size_t& buffer_size = printer_gathering.size;
std::size_t& buffered = printer_gathering.gathered;

// Room for n bytes after what is gathered, what is already written there
// kept; the usual room at the first call.
[[gnu::noinline]] void grow_buffer(std::size_t n) {
  const std::size_t size = std::max(usual_size, buffered + n + block);
  std::unique_ptr<char[]> grown = std::make_unique_for_overwrite<char[]>(size);
  if (buffer_size > 0) std::memcpy(grown.get(), buffer, buffer_size);
  area_memory = std::move(grown);
  buffer = area_memory.get();
  buffer_size = size;
}

// Hands on what is gathered; false when the printer did not take it all.
bool hand_on() {
  const std::size_t n = buffered;
  buffered = 0;
  return n == 0 || std::fwrite(buffer, 1, n, printer) == n;
}

}  // namespace

// printer_take when the buffer fills or the printer is not open: whole
// blocks handed on, the rest moved to the front.
void printer_take_slowly(std::size_t n) {
  if (!printer && !printer_failed) open_printer();
  if (!printer || printer_failed) {
    if (!printer_failed) fail();
    return;
  }
  buffered += n;
  while (buffered >= block) {
    const bool taken = std::fwrite(buffer, 1, block, printer) == block;
    buffered -= block;
    std::memmove(buffer, buffer + block, buffered);
    if (!taken) {
      // The rest of what was given is not sent.
      fail();
      buffered = 0;
      return;
    }
  }
}

// printer_room when the area has not the room: a larger one.
char* printer_room_slowly(std::size_t n) {
  grow_buffer(n);
  return buffer + buffered;
}

namespace {

void hand_on_at_exit() {
  if (printer && !printer_failed) hand_on();
}

// Makes the PDF from the whole printer file.  The drawing is the work of
// `zq pdf` beside the programs (the same code), run as a child, so that the
// screen programs themselves carry no PDF library and start quickly.  What
// goes wrong is said on standard error, as "zq pdf" says it.  False when
// the PDF could not be made.
bool make_pdf(const std::string& text_path, const std::string& pdf_path) {
  const std::string zq = program_directory() + "zq";
  std::vector<std::string> words = {"zq", "pdf", "--output", pdf_path, text_path};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int failed = posix_spawn(&child, zq.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    std::fprintf(stderr, "printer: cannot write %s: %s cannot be run\n", pdf_path.c_str(),
                 zq.c_str());
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool names_pdf(const std::string& name) {
  if (name.size() < 5) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return tail == ".pdf" && name[name.size() - 5] != '/';
}

std::string printer_file_of_pdf(const std::string& pdf_name) {
  return pdf_name.substr(0, pdf_name.size() - 4) + ".txt";
}

bool names_printout_directory(const std::string& name) {
  return !name.empty() && name.back() == '/';
}

std::string new_printout_pdf(const std::string& directory) {
  mkdir(directory.c_str(), 0777);  // when it is there already, nothing happens
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  localtime_r(&now.tv_sec, &local);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%06ld", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                now.tv_nsec / 1000);
  return directory + stamp + ".pdf";
}

void printer_write(std::string_view bytes) {
  // (An empty view may point nowhere.)
  std::copy(bytes.begin(), bytes.end(), printer_room(bytes.size()));
  printer_take(bytes.size());
}

void printer_flush() {
  if (printer && !printer_failed && (!hand_on() || std::fflush(printer) != 0)) fail();
}

void printer_close() {
  if (!printer) return;
  // What is still gathered goes first; after a failure nothing more is sent.
  if (printer_failed) {
    buffered = 0;
  } else if (!hand_on()) {
    fail();
  }
  if (printer_is_command) {
    // A command that could not take everything, or ended with a failure
    // (127: it could not be run at all).
    if (!printer_failed && std::fflush(printer) != 0) fail();
    if (pclose(printer) != 0) fail();
  } else if (std::fclose(printer) != 0) {
    fail();
  }
  printer = nullptr;
  note_state();
  if (!printer_pdf.empty()) {
    // A PDF that cannot be made is a printer that failed; the printed text
    // stays in the file beside it.
    if (!make_pdf(printer_text, printer_pdf)) fail();
    printer_pdf.clear();
  }
}

bool printer_has_failed() { return printer_failed; }

void printer_start() {
  printer_close();
  printer_failed = false;
  note_state();
  failure_shown = false;
}

}  // namespace platform
