// The lock on the books: flock on NAME.LCK, handed on across exec.
#include "common/books_lock.h"

#include <string>
#include <vector>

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

void give_up_lock() {
  platform::give_up_file_lock(held_fd);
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
  return path ? platform::take_file_lock(*path) : -2;
}

void give_back_books_lock(int lock) { platform::give_up_file_lock(lock); }

void start_books_lock() {
  lock_wanted = true;
  // Only an open lock file of the system (a name ending in ".LCK") counts.
  inherited_fd = platform::handed_on_lock(hand_on_variable, ".LCK");
}

void reset_books_lock() {
  give_up_lock();
  platform::give_up_file_lock(inherited_fd);
  inherited_fd = -1;
  lock_wanted = false;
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
    if (platform::lock_is_on(fd, *path)) {
      held_fd = fd;
      held_books = books;
      tidy_books(books);
      finish_stopped_close(books);
      return;
    }
    platform::give_up_file_lock(fd);  // the lock of other books than these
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
  platform::hand_on_lock(hand_on_variable, held_fd >= 0 ? held_fd : inherited_fd);
}
