/* The floor of the posting run on this machine: a program that does only
 * what the posting run does besides its own work, in the same order, and
 * nothing else.  It reads the transaction file, the chart and the master
 * file; writes a printout of the same size to the printer's file in blocks
 * of 128 KB; writes two files of the master file's size, each started on its
 * way to the disk as it is written, and an empty list beside them; forces the
 * three and the directory, renames the two into place, forces the directory
 * again and removes the list; writes the rest of the printout; and hands over
 * to the next program.  Its files are FLOOR.*, which no program of the
 * system looks at.
 *
 *   posting_floor PRINTOUT_BYTES NEXT_PROGRAM   (in the books' directory,
 *                                               ZQ_PRINTER the printer's file)
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { block = 131072 };

static void fail(const char* what) {
  perror(what);
  exit(1);
}

static char* read_whole(const char* path, size_t* size) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) fail(path);
  char* data = malloc((size_t)st.st_size + 1);
  ssize_t got = data ? read(fd, data, (size_t)st.st_size + 1) : -1;
  if (got < 0) fail(path);
  *size = (size_t)got;
  close(fd);
  return data;
}

static int write_started(const char* path, const char* data, size_t size) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || write(fd, data, size) != (ssize_t)size) fail(path);
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  return fd;
}

static void force(int fd, const char* what) {
  if (fsync(fd) != 0 || close(fd) != 0) fail(what);
}

static void force_directory(void) {
  int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail(".");
  force(fd, ".");
}

static void print(int printer, const char* spaces, size_t bytes) {
  while (bytes > 0) {
    size_t n = bytes < block ? bytes : block;
    if (write(printer, spaces, n) != (ssize_t)n) fail("printer");
    bytes -= n;
  }
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: posting_floor PRINTOUT_BYTES NEXT_PROGRAM\n");
    return 2;
  }
  const size_t printout = strtoul(argv[1], NULL, 10);
  size_t sizes[3];
  read_whole("BENCH.TRF", &sizes[0]);
  read_whole("BENCH.ACT", &sizes[1]);
  char* master = read_whole("BENCH.MRF", &sizes[2]);
  char keys[3];
  if (read(0, keys, sizeof keys) < 0) fail("keys");
  static char spaces[block];
  memset(spaces, ' ', sizeof spaces);
  const char* printer_file = getenv("ZQ_PRINTER");
  int printer = printer_file ? open(printer_file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666) : -1;
  if (printer < 0) fail("ZQ_PRINTER");
  // The posting run has printed about 70 % when it writes the books.
  const size_t before = printout / 10 * 7;
  print(printer, spaces, before);
  int new_master = write_started("FLOOR.NMF.tmp", master, sizes[2]);
  int balances = write_started("FLOOR.CUR.tmp", master, sizes[2]);
  int list = open("FLOOR.LST", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (list < 0) fail("FLOOR.LST");
  force(new_master, "FLOOR.NMF.tmp");
  force(balances, "FLOOR.CUR.tmp");
  force(list, "FLOOR.LST");
  force_directory();
  if (rename("FLOOR.NMF.tmp", "FLOOR.NMF") != 0 || rename("FLOOR.CUR.tmp", "FLOOR.CUR") != 0)
    fail("rename");
  force_directory();
  if (unlink("FLOOR.LST") != 0) fail("FLOOR.LST");
  print(printer, spaces, printout - before);
  if (close(printer) != 0) fail("printer");
  execl(argv[2], "ZQ-MENU", (char*)NULL);
  fail(argv[2]);
}
