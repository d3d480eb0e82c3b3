// Locks on files: an advisory lock (flock) on a lock file, held through an
// open descriptor, which can be handed on to the next program across exec.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace platform {

namespace {

void set_close_on_exec(int fd, bool on) {
  const int flags = ::fcntl(fd, F_GETFD);
  if (flags >= 0) ::fcntl(fd, F_SETFD, on ? (flags | FD_CLOEXEC) : (flags & ~FD_CLOEXEC));
}

}  // namespace

// Returns the open descriptor, which is itself the lock; -1 means another open of the file holds
// it, -2 any other failure.
int take_file_lock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -2;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read before close, which may overwrite errno.
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? -1 : -2;
  }
  return fd;
}

void give_up_file_lock(int lock) {
  // Closing releases the flock only once no duplicate of the descriptor, such as a forked child's,
  // remains open.
  if (lock >= 0) ::close(lock);
}

// Compares device and inode, so a lock file deleted and recreated at the same path gives false.
bool lock_is_on(int lock, const std::string& path) {
  struct stat a {
  }, b{};
  return ::fstat(lock, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

int handed_on_lock(const std::string& variable, const std::string& ending) {
  const char* value = std::getenv(variable.c_str());
  if (!value || !*value) return -1;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  // Rejects trailing text ("7x") and the standard streams 0 to 2.
  if (*end || fd < 3 || fd > 1023) return -1;
  char target[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  // The signed comparison also catches readlink's -1, and keeps the subtraction below from
  // wrapping.
  if (n < static_cast<ssize_t>(ending.size() + 1)) return -1;
  const std::string path(target, static_cast<std::size_t>(n));
  if (path.compare(path.size() - ending.size(), ending.size(), ending) != 0) return -1;
  set_close_on_exec(static_cast<int>(fd), true);
  return static_cast<int>(fd);
}

void hand_on_lock(const std::string& variable, int lock) {
  // Clears the variable, so the next program finds no stale number.
  if (lock < 0) {
    ::unsetenv(variable.c_str());
    return;
  }
  // Otherwise exec would close the descriptor that the variable names.
  set_close_on_exec(lock, false);
  ::setenv(variable.c_str(), std::to_string(lock).c_str(), 1);
}

}  // namespace platform
