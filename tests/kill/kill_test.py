#!/usr/bin/env python3
"""The kill test.  Each writing program is killed (SIGKILL) at one of the
file-system calls of its work, one run for every call, and after each kill
the books are looked at as the next program finds them (its start finishes
or removes what a stopped program left):

- every file of the books is one of the complete versions the program gives
  it (its old bytes, or the bytes of one of the files the program renames
  into its place, or gone where the program removes it), never anything
  between;
- a file that had reached a version at one call has that version or a later
  one at every later call: what was saved stays saved;
- files that belong together (the chart and its master file; the new
  master file and the current balances) are of one version: both old or
  both new;
- no temporary file of the system is left;
- and, in the run that is not killed, every rename of a file of the books is
  followed by forcing the books' directory to the disk (else a power cut
  could bring the old file back after the program went on).

Usage: kill_test.py BIN_DIR COUNTER [--every K] [SCENARIO...]

BIN_DIR holds the programs, COUNTER is the call counter (kill_at_call),
which runs the program traced.
--every K kills at every K-th call (and at the last three) only, as the test
suite does; the default is every call.  Scenarios: save, posting, year_end,
setup, ledger (all when none is named).
"""
import os
import pathlib
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile

E2E = pathlib.Path(__file__).resolve().parent.parent / 'e2e'
sys.path.insert(0, str(E2E))
import case_books as e2e_books  # noqa: E402  (the books a case starts from)
POSTED = 'cases/posting/post_two_entries'
LEDGER = 'cases/ledger_sort/year_ledger_printer'
SETUP = 'cases/setup/new_chart_replaces_stored'


def run_parameters(mode):
    record = b'"A:","ACME","JAN 31 85",' + str(mode).encode()
    return record.ljust(252) + b'\r\n' + b'\x1a' * 2


def e2e_keys(case):
    """The keys of an end-to-end case, as the programs read them."""
    text = ''.join(line for line in (E2E / case / 'keys').read_text().splitlines(keepends=False)
                   if not line.startswith('#'))
    for name, key in (('<CR>', '\r'), ('<F1>', ';'), ('<F10>', 'D'), ('<ESC>', '\x1b')):
        text = text.replace(name, key)
    return text.encode()


def case_books(case, names):
    """The named files of the books an end-to-end case starts from."""
    files = e2e_books.starting_files(str(E2E / case))
    return [files[n] for n in names]


POSTED_BOOKS = case_books(POSTED, ['ACME.ACT', 'ACME.MRF', 'ACME.DEF', 'ACME.TRF']) + [f'{POSTED}/after/ACME.CUR']

SCENARIOS = {
    # ZQ-MENU: a check saved into a transaction file of two entries, then
    # F10, which writes the current balances and the run parameters.
    'save': dict(program='ZQ-MENU', alone=False,
                 keys=b'\r11235\r0116\rPHONE CO\r45.10\rN530\rND',
                 books=POSTED_BOOKS, parameters=run_parameters(1)),
    # ZQ-POSTG: the posting run to the printer on continuous forms: the new
    # master file and the current balances.
    'posting': dict(program='ZQ-POSTG', alone=True, keys=b'PY\r', books=POSTED_BOOKS,
                    parameters=run_parameters(1), together=['ACME.NMF', 'ACME.CUR']),
    # ZQ-POSTG: the year end.
    'year_end': dict(program='ZQ-POSTG', alone=True, keys=b'PY\r',
                     books=[f for f in POSTED_BOOKS if not f.endswith('.TRF')],
                     parameters=run_parameters(2), together=['ACME.NMF', 'ACME.CUR']),
    # ZQ-INITL on stored books: a new chart entered, F1 stores it with its
    # first master file.
    'setup': dict(program='ZQ-INITL', alone=True, keys=e2e_keys(SETUP),
                  books=case_books(SETUP, ['SHOP.ACT', 'SHOP.MRF', 'SHOP.DEF', 'ZQ-.DEF']),
                  together=['SHOP.ACT', 'SHOP.MRF']),
    # ZQ-GLSRT: the year's general ledger from three transaction files on
    # the printer; the books are only read.
    'ledger': dict(program='ZQ-GLSRT', alone=True,
                   keys=b'PNSTART.MRF\r3\rTR0131.85\rTR0228.85\rTRAPR.85\r\rX',
                   books=case_books(LEDGER, ['ACME.ACT', 'ACME.DEF', 'START.MRF', 'TR0131.85',
                                             'TR0228.85', 'TRAPR.85', 'ZQ-.DEF'])),
}

# Not files of the books: the lock, and the ledger sort's own work files.
IGNORED = re.compile(r'.*\.LCK|SORT[123]\.\$\$\$')
TEMPORARY = re.compile(r'.*\.\$ZQ|ZQ-\.\$ZJ')


def make_programs(work, bin_dir):
    """work/bin-alone: the programs, with ZQ-MENU replaced by a stand-in that
    ends at once, for the programs that run it when their work is done
    (ZQ-MENU would go on with work of its own)."""
    alone = pathlib.Path(work) / 'bin-alone'
    alone.mkdir()
    for p in pathlib.Path(bin_dir).glob('ZQ-*'):
        shutil.copy(p, alone)
    stand_in = alone / 'ZQ-MENU'
    stand_in.write_text('#!/bin/sh\nexit 0\n')
    stand_in.chmod(stand_in.stat().st_mode | stat.S_IXUSR)


class Run:
    def __init__(self, work, bin_dir, counter, scenario, books=None):
        self.work = pathlib.Path(work)
        self.counter_program = counter
        self.s = scenario
        self.books = pathlib.Path(books) if books else self.work / 'books'
        self.status = None
        self.bin = bin_dir if not scenario['alone'] else self.work / 'bin-alone'
        self.tidy_bin = self.work / 'bin-alone'

    def fresh_books(self):
        if self.books.exists():
            for p in self.books.iterdir():
                if p.name != 'FILL':
                    p.unlink()
        else:
            self.books.mkdir()
        for f in self.s['books']:
            shutil.copy(E2E / f, self.books)
        if self.s.get('parameters'):
            (self.books / 'ZQ-.DEF').write_bytes(self.s['parameters'])

    def state(self):
        return {p.name: p.read_bytes() for p in self.books.iterdir()
                if p.is_file() and not IGNORED.fullmatch(p.name) and p.name != 'FILL'}

    def run(self, kill_at, versions=None, log=None, preexec=None, screen=False, printer=None, fresh=True):
        """Runs the program on fresh books, killed at call `kill_at` (0: not
        killed).  Returns the number of calls made; the exit status is left
        in `status`.  `preexec` runs in the child before the program (a
        limit); with `screen` the screen log, written to standard error
        (a pipe, which no limit on files reaches), is left in `screen`.
        `printer` replaces the printer's file."""
        if fresh:
            self.fresh_books()
        counter = self.work / 'counter'
        counter.write_bytes(bytes(8))
        env = dict(os.environ, ZQ_TODAY='850115', ZQ_PRINTER=printer or str(self.work / 'printer.txt'),
                   ZQ_KILL_COUNTER=str(counter), ZQ_KILL_AT=str(kill_at))
        env.pop('ZQ_SCREEN', None)
        # LeakSanitizer cannot work in a traced process (every other test
        # looks for leaks).
        env['ASAN_OPTIONS'] = ':'.join(filter(None, [env.get('ASAN_OPTIONS'), 'detect_leaks=0']))
        for name in [k for k in env if k.startswith('ZQ_DRIVE_')]:
            del env[name]
        if versions:
            env['ZQ_KILL_VERSIONS'] = str(versions)
        if log:
            env['ZQ_KILL_LOG'] = str(log)
        if screen:
            env['ZQ_SCREEN'] = '/dev/fd/2'
        done = subprocess.run([self.counter_program, str(pathlib.Path(self.bin) / self.s['program'])],
                              input=self.s['keys'],
                              cwd=self.books, env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE if screen else subprocess.DEVNULL, preexec_fn=preexec)
        self.status = done.returncode
        self.screen = done.stderr.decode('latin-1') if screen else ''
        return int.from_bytes(counter.read_bytes(), 'little')

    def next_start(self):
        """The next start on these books: ZQ-STMNT tidies the books at its
        start and then only reads, up to its first question."""
        env = dict(os.environ, ZQ_TODAY='850115', ZQ_PRINTER=str(self.work / 'printer.txt'))
        subprocess.run([str(self.tidy_bin / 'ZQ-STMNT')], stdin=subprocess.DEVNULL, cwd=self.books,
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def versions_of(old, versions_dir):
    """For each file: the list of its versions in order (bytes, or None for
    no file), from its old one."""
    versions = {name: [data] for name, data in old.items()}
    for p in sorted(versions_dir.iterdir()):
        number, name = p.name.split('-', 1)
        gone = name.endswith('.gone')
        if gone:
            name = name[:-len('.gone')]
        if IGNORED.fullmatch(name) or TEMPORARY.fullmatch(name):
            continue
        versions.setdefault(name, [None]).append(None if gone else p.read_bytes())
    return versions


def unforced_renames(calls, books):
    """A rename of a file of the books that no later fsync of the books'
    directory forces to the disk: a power cut could bring the old file back
    after the program went on as if the new one were in place."""
    directory = os.path.realpath(books)
    failures = []
    waiting = []
    for number in sorted(calls):
        parts = calls[number].split(' ', 2)
        call, path = parts[1], parts[2] if len(parts) > 2 else ''
        if call.startswith('rename'):
            name = os.path.basename(path)
            if not IGNORED.fullmatch(name) and not TEMPORARY.fullmatch(name):
                waiting.append(calls[number])
        elif call in ('fsync', 'fdatasync') and os.path.realpath(path) == directory:
            waiting = []
    for line in waiting:
        failures.append(f'the rename at call {line} is not followed by forcing the directory to the disk')
    return failures


def reference_run(run, versions_dir, log=None, printer=None):
    """The run that is neither killed nor short of room, on fresh books:
    returns the versions of every file (versions_of), the books as the next
    start finds them after it, the run's exit status and the number of its
    file-system calls."""
    run.fresh_books()
    old = run.state()
    shutil.rmtree(versions_dir, ignore_errors=True)
    versions_dir.mkdir()
    calls = run.run(0, versions=versions_dir, log=log, printer=printer)
    status = run.status
    run.next_start()
    return versions_of(old, versions_dir), run.state(), status, calls


def temporaries_left(where, names):
    """A failure for each temporary file of the system among the names."""
    return [f'{where} the temporary file {f} is left' for f in sorted(names) if TEMPORARY.fullmatch(f)]


def apart(where, scenario, generation):
    """A failure when the files that belong together (scenario's
    'together') are not of one version; `generation` gives, per file, the
    numbers of the versions its bytes are (more than one where versions
    hold the same bytes, as an old current-balances file rewritten with
    the same balances)."""
    together = [generation.get(f, set()) for f in scenario.get('together', [])]
    if together and not set.intersection(*together):
        return [f'{where} {" and ".join(scenario["together"])} are not of one version']
    return []


def none_of_the_versions(where, name, data):
    return (f'{where} {name} is none of the complete versions the program gives it'
            f' ({"missing" if data is None else f"{len(data)} bytes"})')


def scratch_directory(prefix):
    """A temporary directory, in memory where the machine has one: forcing
    to the disk costs nothing there."""
    tmp = '/dev/shm' if os.access('/dev/shm', os.W_OK) else None
    return tempfile.TemporaryDirectory(prefix=prefix, dir=tmp)


def can_trace(counter):
    """Whether the counter may trace programs here: ptrace may be refused in
    a container, and the test is then skipped (exit status 77).  A counter
    that fails for another reason fails the test."""
    done = subprocess.run([counter, shutil.which('true') or '/bin/true'], stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    if done.returncode == 0:
        return True
    message = done.stderr.decode('latin-1', 'replace').strip()
    if 'kill_at_call: ptrace' in message:
        print('the call counter cannot trace programs here: skipped')
        print(message)
        return False
    print(f'FAIL the call counter does not run /bin/true (status {done.returncode}): {message}')
    sys.exit(1)


def counter_failures(counter, work):
    """The counter's own check: a program that writes a file and renames it,
    killed at the rename, must be killed before the rename is made (else a
    kill would test the books one call too late), and its rename must be
    kept as a version of the file."""
    where = pathlib.Path(work) / 'counter-check'
    where.mkdir()
    program = [counter, sys.executable, '-S', '-c', "import os; open('a', 'w').write('x'); os.rename('a', 'b')"]
    count_file, log, versions = where / 'count', where / 'log', where / 'versions'
    versions.mkdir()

    def run(kill_at, **extra):
        count_file.write_bytes(bytes(8))
        for name in ('a', 'b'):
            (where / name).unlink(missing_ok=True)
        env = dict(os.environ, ZQ_KILL_COUNTER=str(count_file), ZQ_KILL_AT=str(kill_at), **extra)
        return subprocess.run(program, cwd=where, env=env).returncode

    if run(0, ZQ_KILL_LOG=str(log), ZQ_KILL_VERSIONS=str(versions)) != 0:
        return ['the counter\'s check: the program failed without a kill']
    renames = [line.split(' ', 1)[0] for line in log.read_text().splitlines() if line.split(' ')[1].startswith('rename')]
    failures = []
    if len(renames) != 1 or [p.name for p in versions.iterdir()] != [f'{int(renames[0]):06d}-b']:
        failures.append(f'the counter\'s check: the rename is not counted and kept once ({renames})')
    elif (versions / f'{int(renames[0]):06d}-b').read_text() != 'x':
        failures.append('the counter\'s check: the version kept is not the renamed file\'s bytes')
    else:
        status = run(int(renames[0]))
        if status != -signal.SIGKILL or not (where / 'a').exists() or (where / 'b').exists():
            failures.append(f'the counter\'s check: killed at the rename (status {status}), the rename was made')
    return failures


def report(failures):
    """Prints the failures (the first 60) and ends the test by them."""
    for f in failures[:60]:
        print('FAIL', f)
    if len(failures) > 60:
        print(f'... and {len(failures) - 60} more')
    sys.exit(1 if failures else 0)


def check_scenario(name, bin_dir, counter, every, work):
    s = SCENARIOS[name]
    failures = []
    run = Run(work, bin_dir, counter, s)
    log = pathlib.Path(work) / 'calls.txt'
    log.unlink(missing_ok=True)
    versions, final, _, total = reference_run(run, pathlib.Path(work) / 'versions', log=log)
    calls = {int(line.split(' ', 1)[0]): line for line in log.read_text().splitlines()}
    failures += unforced_renames(calls, run.books)
    # The run that is not killed ends with every file at its last version.
    for f in set(versions) | set(final):
        if final.get(f) != versions.get(f, [None])[-1]:
            failures.append(f'without a kill, {f} is not the last version the program gave it')
    if total == 0:
        failures.append('no file-system call was counted')
    reached = {}
    kills = 0
    for at in range(1, total + 1):
        if every > 1 and at % every != 1 and at < total - 2:
            continue
        kills += 1
        run.run(at)
        run.next_start()
        where = f'[{name}, killed at call {calls.get(at, at)}]'
        failures += temporaries_left(where, [p.name for p in run.books.iterdir()])
        state = run.state()
        generation = {}
        for f in sorted(set(versions) | set(state)):
            if TEMPORARY.fullmatch(f):
                continue
            data = state.get(f)
            history = versions.get(f, [None])
            start = reached.get(f, 0)
            later = [i for i in range(start, len(history)) if history[i] == data]
            if later:
                reached[f] = later[0]
                generation[f] = {i for i in range(len(history)) if history[i] == data}
            elif data in history:
                failures.append(f'{where} {f} went back to an older version after a newer one was in place')
            else:
                failures.append(none_of_the_versions(where, f, data))
        failures += apart(where, s, generation)
    print(f'{name}: {total} calls, killed at {kills} of them, {len(failures)} failures')
    return failures


def main():
    args = sys.argv[1:]
    bin_dir, counter = os.path.realpath(args[0]), os.path.realpath(args[1])
    args = args[2:]
    every = 1
    if args[:1] == ['--every']:
        every = int(args[1])
        args = args[2:]
    names = args or list(SCENARIOS)
    if not can_trace(counter):
        sys.exit(77)
    failures = []
    with scratch_directory('zq-kill-') as work:
        failures += counter_failures(counter, work)
        make_programs(work, bin_dir)
        for name in names:
            failures += check_scenario(name, bin_dir, counter, every, work)
    report(failures)


if __name__ == '__main__':
    main()
