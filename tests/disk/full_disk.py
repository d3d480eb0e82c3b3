#!/usr/bin/env python3
"""Full disks for every file the system writes.  Each writing program (a save
and F10 in ZQ-MENU, a posting run, a year end, a set-up F1, a general
ledger) runs once for every point at which its writes can fail:

- limit: a file-size limit (RLIMIT_FSIZE) just below the size of each file
  the program writes, with SIGXFSZ ignored by the parent and with it left
  as it is (the program must not die of it);
- small: the books on a small file system of their own (tmpfs) filled up to
  leave 0, 1, 2, ... pages free; this needs a private mount namespace
  (unshare -m) and is skipped (exit status 77) where the machine does not
  allow one.

After each run whose writes failed: the program ended with exit status 1
after "NO SPACE ON DISK" on its screen, not killed by a signal; and, as the
next program finds them (its start finishes or removes what was left),
every file of the books is one of the complete versions the program gives
it, with no temporary file left.  A run whose writes did not fail ends as
the run without a limit does.

Usage: full_disk.py limit|small BIN_DIR COUNTER [SCENARIO...]

COUNTER is the kill test's call counter (kill_at_call), which here only
keeps the versions of the files in the run without a limit.
"""
import os
import pathlib
import resource
import signal
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / 'kill'))
import kill_test  # noqa: E402  (the scenarios, the versions of the files and their checks)

PAGE = 4096


# The printer: a command, which no limit on files reaches (a printer that
# fails is another matter than a full disk).
PRINTER = '|cat >/dev/null'


def last_screen(text):
    """The last frame of a screen log."""
    return text[text.rfind('=== '):]


class Checker:
    def __init__(self, name, bin_dir, counter, work, books=None):
        self.name = name
        self.s = kill_test.SCENARIOS[name]
        self.run = kill_test.Run(work, bin_dir, counter, self.s, books=books)
        self.work = pathlib.Path(work)
        self.failures = []
        # The run without a limit: the versions of every file, their sizes,
        # and how that run ends.
        versions_dir = self.work / f'versions-{name}'
        self.versions, self.final, self.status, _ = kill_test.reference_run(
            self.run, versions_dir, printer=PRINTER)
        self.sizes = sorted({p.stat().st_size for p in versions_dir.iterdir()})
        self.runs = 0

    def check(self, what, preexec=None, fill=None):
        """One run with a failing disk; `fill` fills the disk after the books
        are in place."""
        self.runs += 1
        self.run.fresh_books()
        if fill:
            fill()
        self.run.run(0, preexec=preexec, screen=True, printer=PRINTER, fresh=False)
        status = self.run.status
        frame = last_screen(self.run.screen)
        if fill:
            (self.run.books / 'FILL').unlink(missing_ok=True)  # room for the next start
        self.run.next_start()
        state = self.run.state()
        where = f'[{self.name}, {what}]'
        if status < 0:
            self.failures.append(f'{where} the program was killed by signal {-status} without a word')
        elif state != self.final or status != self.status:
            if status != 1:
                self.failures.append(f'{where} a write failed and the program ended with status {status}')
            if 'NO SPACE ON DISK' not in frame:
                self.failures.append(f'{where} a write failed and the screen does not say NO SPACE ON DISK')
        names = set(self.versions) | set(state)
        self.failures += kill_test.temporaries_left(where, names)
        generation = {}
        for f in sorted(names):
            history = self.versions.get(f, [None])
            if kill_test.TEMPORARY.fullmatch(f):
                continue
            if state.get(f) in history:
                generation[f] = {i for i in range(len(history)) if history[i] == state.get(f)}
            else:
                generation[f] = set()
                self.failures.append(kill_test.none_of_the_versions(where, f, state.get(f)))
        self.failures += kill_test.apart(where, self.s, generation)


# Limits besides those just below the size of each version of a file: the
# work files of the ledger sort and the printer's file have none.
LADDER = [1, 129, 257, 1025, 4097, 16385, 65537]


def size_limits(checker):
    """A file-size limit below each size the program writes."""
    for size in sorted(set(checker.sizes) | set(LADDER)):
        if size == 0:
            continue
        for ignored in (True, False):
            def preexec(limit=size - 1, ignored=ignored):
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, resource.RLIM_INFINITY))
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN if ignored else signal.SIG_DFL)
            checker.check(f'files limited to {size - 1} bytes, SIGXFSZ {"ignored" if ignored else "not ignored"}',
                          preexec=preexec)


def small_file_system(checker, books):
    """The books on the small file system, with 0, 1, 2, ... pages left."""
    pages_written = max(len(checker.sizes) + 3, 12)
    for free in range(0, pages_written + 1):
        def fill(free=free):
            path = books / 'FILL'
            fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
            try:
                while os.write(fd, bytes(PAGE)) == PAGE:
                    pass
            except OSError:
                pass
            os.close(fd)
            size = path.stat().st_size
            os.truncate(path, max(0, size - free * PAGE))
        checker.check(f'{free} pages free on the disk', fill=fill)


def main():
    mode, bin_dir, counter, *names = sys.argv[1:]
    bin_dir, counter = os.path.realpath(bin_dir), os.path.realpath(counter)
    names = names or list(kill_test.SCENARIOS)
    if not kill_test.can_trace(counter):
        sys.exit(77)
    if mode == 'small' and os.environ.get('ZQ_IN_NAMESPACE') != '1':
        if subprocess.run(['unshare', '-m', 'true'], stderr=subprocess.DEVNULL).returncode != 0:
            print('no private mount namespace here: skipped')
            sys.exit(77)
        env = dict(os.environ, ZQ_IN_NAMESPACE='1')
        os.execvpe('unshare', ['unshare', '-m', sys.executable, *sys.argv], env)
    failures = []
    with kill_test.scratch_directory('zq-full-') as work:
        kill_test.make_programs(work, bin_dir)
        books = None
        if mode == 'small':
            books = pathlib.Path(work) / 'disk'
            books.mkdir()
            if subprocess.run(['mount', '-t', 'tmpfs', '-o', 'size=256k', 'tmpfs', str(books)],
                              stderr=subprocess.DEVNULL).returncode != 0:
                print('cannot mount a small file system: skipped')
                sys.exit(77)
        try:
            for name in names:
                checker = Checker(name, bin_dir, counter, work, books=books)
                if mode == 'limit':
                    size_limits(checker)
                else:
                    small_file_system(checker, books)
                print(f'{name}: {checker.runs} runs, {len(checker.failures)} failures')
                failures += checker.failures
        finally:
            if books:
                subprocess.run(['umount', str(books)], stderr=subprocess.DEVNULL)
    kill_test.report(failures)


if __name__ == '__main__':
    main()
