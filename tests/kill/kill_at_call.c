/* A preload for the kill test: counts the file-system calls a program makes
 * (and the programs it runs after it, which inherit the preload) and kills
 * the program with SIGKILL at the one call named, before the call is made.
 *
 *   ZQ_KILL_COUNTER  a file of 8 bytes holding the count so far, shared by
 *                    every program of the run (created by the test, zeroed)
 *   ZQ_KILL_AT       the number of the call to kill at (from 1); 0 or unset
 *                    counts only
 *   ZQ_KILL_LOG      when set, each counted call is appended to this file as
 *                    one line: its number, the call and its file
 *   ZQ_KILL_VERSIONS when set, a directory that receives every version a
 *                    file is given by a rename (the renamed file's bytes, as
 *                    NUMBER-NAME, NUMBER the call's), and NUMBER-NAME.gone
 *                    for a file removed: the versions the program means its
 *                    files to pass through, in order
 *
 * The calls counted are those that open, change, force or remove files:
 * open, openat, creat, write, pwrite, ftruncate, fsync, fdatasync, close,
 * rename, renameat, renameat2, unlink, unlinkat, remove, mkdir, link. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

static volatile uint64_t* counter;
static uint64_t kill_at;
static int log_fd = -1;
static const char* versions;
static int ready;

static void start(void) {
  if (ready) return;
  ready = 1;
  const char* path = getenv("ZQ_KILL_COUNTER");
  const char* at = getenv("ZQ_KILL_AT");
  const char* log = getenv("ZQ_KILL_LOG");
  versions = getenv("ZQ_KILL_VERSIONS");
  if (!path) return;
  kill_at = at ? strtoull(at, NULL, 10) : 0;
  int fd = (int)syscall(SYS_openat, AT_FDCWD, path, O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  void* map = mmap(NULL, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  syscall(SYS_close, fd);
  if (map == MAP_FAILED) return;
  counter = (volatile uint64_t*)map;
  if (log) log_fd = (int)syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

static const char* base_name(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

/* Keeps the bytes of `from` (or, without it, the mark that `to` is gone) as
 * version `n` of the file `to`. */
static void keep_version(uint64_t n, const char* from, const char* to) {
  char kept[700];
  snprintf(kept, sizeof kept, "%s/%06llu-%s%s", versions, (unsigned long long)n, base_name(to),
           from ? "" : ".gone");
  int out = (int)syscall(SYS_openat, AT_FDCWD, kept, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) return;
  if (from) {
    int in = (int)syscall(SYS_openat, AT_FDCWD, from, O_RDONLY | O_CLOEXEC);
    if (in >= 0) {
      char buffer[65536];
      ssize_t k;
      while ((k = (ssize_t)syscall(SYS_read, in, buffer, sizeof buffer)) > 0) syscall(SYS_write, out, buffer, (size_t)k);
      syscall(SYS_close, in);
    }
  }
  syscall(SYS_close, out);
}

/* Counts one call; kills the program when it is the one named. */
static uint64_t count(const char* call, const char* file, int fd) {
  start();
  if (!counter) return 0;
  uint64_t n = __atomic_add_fetch(counter, 1, __ATOMIC_SEQ_CST);
  if (log_fd >= 0) {
    char line[600];
    char fd_path[64], target[400] = "";
    if (!file && fd >= 0) {
      snprintf(fd_path, sizeof fd_path, "/proc/self/fd/%d", fd);
      ssize_t k = readlink(fd_path, target, sizeof target - 1);
      if (k > 0) target[k] = 0;
      file = target;
    }
    int len = snprintf(line, sizeof line, "%llu %s %s\n", (unsigned long long)n, call, file ? file : "");
    if (len > 0) syscall(SYS_write, log_fd, line, (size_t)len < sizeof line ? (size_t)len : sizeof line - 1);
  }
  if (kill_at && n == kill_at) {
    syscall(SYS_kill, getpid(), SIGKILL);
    for (;;) pause();
  }
  return n;
}

static int is_regular(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static int wants_mode(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (wants_mode(flags)) { va_list a; va_start(a, flags); mode = va_arg(a, mode_t); va_end(a); }
  count("open", path, -1);
  return REAL(open)(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (wants_mode(flags)) { va_list a; va_start(a, flags); mode = va_arg(a, mode_t); va_end(a); }
  count("open", path, -1);
  return REAL(open64)(path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (wants_mode(flags)) { va_list a; va_start(a, flags); mode = va_arg(a, mode_t); va_end(a); }
  count("openat", path, -1);
  return REAL(openat)(dir, path, flags, mode);
}
int openat64(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (wants_mode(flags)) { va_list a; va_start(a, flags); mode = va_arg(a, mode_t); va_end(a); }
  count("openat", path, -1);
  return REAL(openat64)(dir, path, flags, mode);
}
int creat(const char* path, mode_t mode) { count("creat", path, -1); return REAL(creat)(path, mode); }
ssize_t write(int fd, const void* buf, size_t n) {
  if (fd > 2) count("write", NULL, fd);
  return REAL(write)(fd, buf, n);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  count("pwrite", NULL, fd);
  return REAL(pwrite)(fd, buf, n, at);
}
int ftruncate(int fd, off_t length) { count("ftruncate", NULL, fd); return REAL(ftruncate)(fd, length); }
int fsync(int fd) { count("fsync", NULL, fd); return REAL(fsync)(fd); }
int fdatasync(int fd) { count("fdatasync", NULL, fd); return REAL(fdatasync)(fd); }
int close(int fd) {
  if (fd > 2) count("close", NULL, fd);
  return REAL(close)(fd);
}
int rename(const char* from, const char* to) {
  uint64_t n = count("rename", to, -1);
  if (versions && n) keep_version(n, from, to);
  return REAL(rename)(from, to);
}
int renameat(int a, const char* from, int b, const char* to) {
  uint64_t n = count("renameat", to, -1);
  if (versions && n && a == AT_FDCWD) keep_version(n, from, to);
  return REAL(renameat)(a, from, b, to);
}
int renameat2(int a, const char* from, int b, const char* to, unsigned flags) {
  count("renameat2", to, -1);
  return REAL(renameat2)(a, from, b, to, flags);
}
int unlink(const char* path) {
  uint64_t n = count("unlink", path, -1);
  if (versions && n && is_regular(path)) keep_version(n, NULL, path);
  return REAL(unlink)(path);
}
int unlinkat(int dir, const char* path, int flags) {
  uint64_t n = count("unlinkat", path, -1);
  if (versions && n && dir == AT_FDCWD && is_regular(path)) keep_version(n, NULL, path);
  return REAL(unlinkat)(dir, path, flags);
}
int remove(const char* path) {
  uint64_t n = count("remove", path, -1);
  if (versions && n && is_regular(path)) keep_version(n, NULL, path);
  return REAL(remove)(path);
}
int mkdir(const char* path, mode_t mode) { count("mkdir", path, -1); return REAL(mkdir)(path, mode); }
int link(const char* from, const char* to) { count("link", to, -1); return REAL(link)(from, to); }
