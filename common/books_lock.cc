// The lock on the books: flock on NAME.LCK, handed on across exec.
#include "common/books_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "common/library_state.h"
#include "common/period_close.h"
#include "common/print.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/screen.h"
#include "platform/platform.h"

namespace {

constexpr const char* hand_on_variable = "ZQ_BOOKS_LOCK";

bool lock_wanted = false;  // a program of the system (not zq) is running
int held_fd = -1;          // the descriptor holding the lock
std::string held_books;    // "B:ACME" of the lock held
int inherited_fd = -1;     // handed on by the program before, not yet taken over

bool same_file(int fd, const std::string& path) {
  struct stat a {
  }, b{};
  return fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

void set_close_on_exec(int fd, bool on) {
  const int flags = fcntl(fd, F_GETFD);
  if (flags >= 0) fcntl(fd, F_SETFD, on ? (flags | FD_CLOEXEC) : (flags & ~FD_CLOEXEC));
}

// The descriptor named by ZQ_BOOKS_LOCK, when it really is an open lock file
// of the system (a name ending in ".LCK"); -1 otherwise.
int handed_on_descriptor() {
  const char* value = std::getenv(hand_on_variable);
  if (!value || !*value) return -1;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  if (*end || fd < 3 || fd > 1023) return -1;
  char target[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
  if (n < 5) return -1;
  const std::string path(target, static_cast<std::size_t>(n));
  return path.compare(path.size() - 4, 4, ".LCK") == 0 ? static_cast<int>(fd) : -1;
}

void give_up_lock() {
  if (held_fd >= 0) close(held_fd);
  held_fd = -1;
  held_books.clear();
}

[[noreturn]] void refuse_books_in_use(const std::string& books) {
  set_output(Device::console);
  clear_screen();
  locate(0, 0);
  print_line(books + " IS IN USE BY ANOTHER PROGRAM OF THE SYSTEM");
  print_line("END THE OTHER PROGRAM FIRST, THEN START THIS ONE AGAIN.");
  stop_program(1);
}

// A close of a period that was stopped between its steps is finished
// before the program does anything with the books.
void finish_stopped_close(const std::string& books) {
  if (!close_under_way(books)) return;
  std::vector<std::string> done;
  const std::string problem = finish_close(books, done);
  if (problem.empty()) return;
  set_output(Device::console);
  clear_screen();
  locate(0, 0);
  print_line("THE CLOSE OF THE PERIOD OF " + books + " COULD NOT BE FINISHED:");
  print_line(problem.substr(0, 80));
  print_line("RUN ZQ CLOSE-PERIOD AGAIN FOR THE DETAILS.");
  stop_program(1);
}

}  // namespace

std::string books_lock_name(const std::string& books) { return books + ".LCK"; }

int take_books_lock(const std::string& books) {
  const auto path = platform::file_path(books_lock_name(books));
  if (!path) return -2;
  const int fd = open(path->c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -2;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? -1 : -2;
  }
  return fd;
}

void start_books_lock() {
  lock_wanted = true;
  inherited_fd = handed_on_descriptor();
  if (inherited_fd >= 0) set_close_on_exec(inherited_fd, true);
}

void hold_books_lock() {
  if (!lock_wanted) return;
  const std::string books = accounting_drive + accounting_file;
  if (accounting_file.empty() || (held_fd >= 0 && books == held_books)) return;
  give_up_lock();
  const auto path = platform::file_path(books_lock_name(books));
  if (!path) return;
  if (inherited_fd >= 0) {
    const int fd = inherited_fd;
    inherited_fd = -1;
    if (same_file(fd, *path)) {
      held_fd = fd;
      held_books = books;
      tidy_books(books);
      finish_stopped_close(books);
      return;
    }
    close(fd);  // the lock of other books than these
  }
  const int fd = take_books_lock(books);
  if (fd == -1) refuse_books_in_use(books);
  // A lock file that cannot be made (no such directory, a read-only one)
  // leaves the program to report the books' files itself.
  if (fd < 0) return;
  held_fd = fd;
  held_books = books;
  // Nobody else works on these books now: what a program stopped while
  // writing them left is finished or removed.
  tidy_books(books);
  finish_stopped_close(books);
}

void hand_on_books_lock() {
  const int fd = held_fd >= 0 ? held_fd : inherited_fd;
  if (fd < 0) {
    unsetenv(hand_on_variable);
    return;
  }
  set_close_on_exec(fd, false);
  setenv(hand_on_variable, std::to_string(fd).c_str(), 1);
}
