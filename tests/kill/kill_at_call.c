/* The call counter of the kill test: runs a program under ptrace, counts the
 * file-system calls it makes (and those of the programs it runs after it or
 * beside it, which are traced too) and kills the program with SIGKILL at the
 * one call named, before the call is made.  It works at the level of the
 * system calls, so it reaches programs linked statically as well as
 * dynamically.
 *
 *   kill_at_call PROGRAM [ARGUMENT...]
 *
 *   ZQ_KILL_COUNTER  a file of 8 bytes that receives the count so far (the
 *                    test creates it zeroed and reads it at the end)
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
 * rename, renameat, renameat2, unlink, unlinkat, mkdir, mkdirat, link and
 * linkat.  Writes and closes of the standard descriptors (0, 1, 2) are not
 * counted, nor calls on the machine's own files (under /etc, /lib, /lib64,
 * /usr, /proc and /sys) and on devices: those are the dynamic loader's, the
 * shell's and the sanitizers' run-time's, not the books'.
 *
 * The exit status is the program's; a program killed by a signal kills the
 * counter by the same signal. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

static volatile uint64_t* counter;
static uint64_t kill_at;
static int log_fd = -1;
static const char* versions;

static void fail(const char* what) {
  fprintf(stderr, "kill_at_call: %s: %s\n", what, strerror(errno));
  exit(125);
}

/* A path too long for its room ends the count: a shortened one would name
 * another file. */
static void check_room(int length, size_t room) {
  if (length < 0 || (size_t)length >= room) {
    errno = ENAMETOOLONG;
    fail("a path");
  }
}

static void start(void) {
  const char* path = getenv("ZQ_KILL_COUNTER");
  const char* at = getenv("ZQ_KILL_AT");
  const char* log = getenv("ZQ_KILL_LOG");
  versions = getenv("ZQ_KILL_VERSIONS");
  kill_at = at ? strtoull(at, NULL, 10) : 0;
  if (path) {
    int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) fail(path);
    void* map = mmap(NULL, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) fail(path);
    close(fd);
    counter = (volatile uint64_t*)map;
  }
  if (log) {
    log_fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (log_fd < 0) fail(log);
  }
}

/* A text of the traced process, read from its memory a page at a time (a
 * page past its end may not be mapped). */
static void read_text(pid_t pid, uint64_t address, char* text, size_t room) {
  size_t got = 0;
  text[0] = 0;
  if (!address) return;
  while (got + 1 < room) {
    size_t page_left = 4096 - (size_t)((address + got) % 4096);
    size_t want = room - 1 - got < page_left ? room - 1 - got : page_left;
    struct iovec local = {text + got, want};
    struct iovec remote = {(void*)(uintptr_t)(address + got), want};
    ssize_t k = process_vm_readv(pid, &local, 1, &remote, 1, 0);
    if (k <= 0) break;
    if (memchr(text + got, 0, (size_t)k)) return;
    got += (size_t)k;
  }
  text[got] = 0;
}

static void descriptor_target(pid_t pid, int fd, char* out, size_t room) {
  char link[64];
  if (fd == AT_FDCWD)
    check_room(snprintf(link, sizeof link, "/proc/%d/cwd", (int)pid), sizeof link);
  else
    check_room(snprintf(link, sizeof link, "/proc/%d/fd/%d", (int)pid, fd), sizeof link);
  ssize_t k = readlink(link, out, room - 1);
  out[k > 0 ? k : 0] = 0;
}

/* Where a path of the traced process leads: from its working directory or
 * from the directory it names by a descriptor. */
static void resolve(pid_t pid, int dir, const char* path, char* out, size_t room) {
  if (path[0] == '/') {
    check_room(snprintf(out, room, "%s", path), room);
    return;
  }
  char directory[4096];
  descriptor_target(pid, dir, directory, sizeof directory);
  check_room(snprintf(out, room, "%s/%s", directory, path), room);
}

static int is_system_path(const char* path) {
  static const char* const system_dirs[] = {"/etc/", "/lib/", "/lib64/", "/usr/", "/proc/", "/sys/"};
  for (size_t i = 0; i < sizeof system_dirs / sizeof *system_dirs; ++i)
    if (strncmp(path, system_dirs[i], strlen(system_dirs[i])) == 0) return 1;
  return 0;
}

static int is_device(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode));
}

static int is_regular(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

static const char* base_name(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

/* Keeps the bytes of `from` (or, without it, the mark that `to` is gone) as
 * version `n` of the file `to`. */
static void keep_version(uint64_t n, const char* from, const char* to) {
  char kept[16600];
  check_room(snprintf(kept, sizeof kept, "%s/%06llu-%s%s", versions, (unsigned long long)n, base_name(to),
                      from ? "" : ".gone"),
             sizeof kept);
  int out = open(kept, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) fail(kept);
  if (from) {
    int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in >= 0) {
      char buffer[65536];
      ssize_t k;
      while ((k = read(in, buffer, sizeof buffer)) > 0)
        if (write(out, buffer, (size_t)k) != k) fail(kept);
      close(in);
    }
  }
  close(out);
}

/* One call of a traced process at its entry: which call it is, its file as
 * the process names it, and the file from here. */
struct call {
  const char* name;
  char file[4096];
  char here[8200];
  char from_here[8200]; /* a rename's file renamed */
  int removes;
};

/* Fills in `c` for a counted call; 0 for a call not counted. */
static int describe(pid_t pid, const struct __ptrace_syscall_info* info, struct call* c) {
  const uint64_t* a = info->entry.args;
  int dir = AT_FDCWD, fd = -1, path_arg = -1, from_arg = -1, from_dir = AT_FDCWD;
  c->removes = 0;
  c->from_here[0] = 0;
  switch (info->entry.nr) {
#ifdef SYS_open
    case SYS_open: c->name = "open"; path_arg = 0; break;
#endif
    case SYS_openat: c->name = "openat"; dir = (int)a[0]; path_arg = 1; break;
#ifdef SYS_creat
    case SYS_creat: c->name = "creat"; path_arg = 0; break;
#endif
    case SYS_write: c->name = "write"; fd = (int)a[0]; if (fd <= 2) return 0; break;
    case SYS_pwrite64: c->name = "pwrite"; fd = (int)a[0]; break;
    case SYS_ftruncate: c->name = "ftruncate"; fd = (int)a[0]; break;
    case SYS_fsync: c->name = "fsync"; fd = (int)a[0]; break;
    case SYS_fdatasync: c->name = "fdatasync"; fd = (int)a[0]; break;
    case SYS_close: c->name = "close"; fd = (int)a[0]; if (fd <= 2) return 0; break;
#ifdef SYS_rename
    case SYS_rename: c->name = "rename"; from_arg = 0; path_arg = 1; break;
#endif
    case SYS_renameat: c->name = "renameat"; from_dir = (int)a[0]; from_arg = 1; dir = (int)a[2]; path_arg = 3; break;
    case SYS_renameat2: c->name = "renameat2"; from_dir = (int)a[0]; from_arg = 1; dir = (int)a[2]; path_arg = 3; break;
#ifdef SYS_unlink
    case SYS_unlink: c->name = "unlink"; path_arg = 0; c->removes = 1; break;
#endif
    case SYS_unlinkat: c->name = "unlinkat"; dir = (int)a[0]; path_arg = 1; c->removes = !(a[2] & AT_REMOVEDIR); break;
#ifdef SYS_mkdir
    case SYS_mkdir: c->name = "mkdir"; path_arg = 0; break;
#endif
    case SYS_mkdirat: c->name = "mkdirat"; dir = (int)a[0]; path_arg = 1; break;
#ifdef SYS_link
    case SYS_link: c->name = "link"; path_arg = 1; break;
#endif
    case SYS_linkat: c->name = "linkat"; dir = (int)a[2]; path_arg = 3; break;
    default: return 0;
  }
  if (fd >= 0) {
    descriptor_target(pid, fd, c->file, sizeof c->file);
    check_room(snprintf(c->here, sizeof c->here, "%s", c->file), sizeof c->here);
  } else {
    read_text(pid, a[path_arg], c->file, sizeof c->file);
    resolve(pid, dir, c->file, c->here, sizeof c->here);
    if (from_arg >= 0) {
      char from[4096];
      read_text(pid, a[from_arg], from, sizeof from);
      resolve(pid, from_dir, from, c->from_here, sizeof c->from_here);
    }
  }
  return !is_system_path(c->here) && !is_device(c->here);
}

/* Counts one call; kills the process when it is the one named. */
static void count(pid_t pid, const struct call* c) {
  if (!counter) return;
  uint64_t n = ++*counter;
  if (log_fd >= 0) {
    char line[4200];
    int len = snprintf(line, sizeof line, "%llu %s %s\n", (unsigned long long)n, c->name, c->file);
    check_room(len, sizeof line);
    if (write(log_fd, line, (size_t)len) != len) fail("log");
  }
  if (kill_at && n == kill_at) {
    /* Stopped at the call's entry, a process killed does not make it. */
    kill(pid, SIGKILL);
    return;
  }
  if (versions && c->from_here[0]) keep_version(n, c->from_here, c->here);
  if (versions && c->removes && is_regular(c->here)) keep_version(n, NULL, c->here);
}

/* The processes traced now (a new one stops first with SIGSTOP, which is
 * not passed on). */
#define MAX_PROCESSES 4096
static pid_t known[MAX_PROCESSES];
static size_t known_count;

/* 1 for a process seen before; a new one is taken in. */
static int is_known(pid_t pid) {
  for (size_t i = 0; i < known_count; ++i)
    if (known[i] == pid) return 1;
  if (known_count < MAX_PROCESSES) known[known_count++] = pid;
  return 0;
}

static void forget(pid_t pid) {
  for (size_t i = 0; i < known_count; ++i)
    if (known[i] == pid) known[i] = known[--known_count];
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: kill_at_call PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  start();
  pid_t program = fork();
  if (program < 0) fail("fork");
  if (program == 0) {
    if (ptrace(PTRACE_TRACEME, 0, NULL, NULL) != 0) fail("ptrace");
    raise(SIGSTOP);
    execv(argv[1], argv + 1);
    fail(argv[1]);
  }
  int status;
  if (waitpid(program, &status, 0) != program) fail("waitpid");
  if (!WIFSTOPPED(status)) return 125; /* it could not be traced, and said why */
  is_known(program);
  long options = PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK |
                 PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL;
  if (ptrace(PTRACE_SETOPTIONS, program, NULL, (void*)options) != 0) fail("ptrace options");
  ptrace(PTRACE_SYSCALL, program, NULL, NULL);
  int program_status = 0;
  for (;;) {
    pid_t pid = waitpid(-1, &status, __WALL);
    if (pid < 0) {
      if (errno == EINTR) continue;
      break; /* no process left */
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      if (pid == program) program_status = status;
      forget(pid);
      continue;
    }
    if (!WIFSTOPPED(status)) continue;
    int signal_number = WSTOPSIG(status);
    int pass_on = 0;
    if (signal_number == (SIGTRAP | 0x80)) {
      struct __ptrace_syscall_info info;
      if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, (void*)sizeof info, &info) > 0 &&
          info.op == PTRACE_SYSCALL_INFO_ENTRY) {
        static struct call c;
        if (describe(pid, &info, &c)) count(pid, &c);
      }
    } else if (signal_number == SIGTRAP && (status >> 16) != 0) {
      /* an event: a new process, or an exec */
    } else if (!is_known(pid) && signal_number == SIGSTOP) {
      /* a new process's first stop */
    } else {
      pass_on = signal_number;
    }
    ptrace(PTRACE_SYSCALL, pid, NULL, (void*)(long)pass_on);
  }
  if (WIFSIGNALED(program_status)) {
    signal(WTERMSIG(program_status), SIG_DFL);
    raise(WTERMSIG(program_status));
  }
  return WIFEXITED(program_status) ? WEXITSTATUS(program_status) : 125;
}
