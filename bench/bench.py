#!/usr/bin/env python3
"""Benchmark of every program's main job on full books, each program timed as
a whole process (start to its end or its hand-over to ZQ-MENU), side by side
with ledger-cli on the same transactions written as a journal.

The books: 99 accounts in every class, 999 full records of the transaction
file (about 6,000 entries), and for the general ledger a transaction file
that gives 4,496 sort records (the most that the three work files hold).
Before anything is timed, every job's results are checked against the same
books worked out independently here: the new master file and the current-
balances file of the posting run, every account total of the general
ledger, the total assets of the balance sheet, the current balances that
ZQ-MENU writes at F10 with and without a saved check.

The jobs, run in turn round after round so that a drift of the machine's
speed touches them all alike:

  posting, file    ZQ-POSTG to the printer on continuous forms, with more keys
                   following in standard input (a file), as ZQ-MENU starts it
  posting, pipe    the same with standard input a pipe
  posting floor    a stand-in for the posting run that does only what the run
                   does besides its own work (bench/posting_floor.c, built
                   here with the C compiler): the same reads, a printout of
                   the same size, two files of the master's size written,
                   forced and renamed in place with a list beside them, the
                   hand-over to the next program; what is left of the posting
                   run's time is its own work
  general ledger   ZQ-GLSRT on the 4,496 sort records, to the printer
  statements       ZQ-STMNT, balance sheet and profit and loss to the printer
  menu start       ZQ-MENU from its title to F10, on books whose current-balances
                   file ZQ-MENU wrote at its last F10 (the start of every day)
  menu rebuild     the same without a current-balances file: ZQ-MENU works the
                   balances out again from the master file and every entry
  saved check      ZQ-MENU: one check entered and saved, then F10 (the current-
                   balances file there as at every start)
  ledger balance   ledger-cli on the journal of the same transactions
  ledger register  the same, every posting listed

then the posting run at a real terminal (tmux), whose processor time is set
against that of the scripted run.  Peak memory (max RSS) of every program is
taken in runs of their own under /usr/bin/time.  Medians are printed, and the
ratios both of the medians and as the median of the ratios of each round.

usage: bench/bench.py [BUILD_DIR] [ROUNDS] [--no-terminal]   (default: build, 21)
Needs ledger (Debian package "ledger"; scripts/ensure-deps.sh installs it)
and tmux for the terminal run (left out when missing)."""

import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from decimal import Decimal

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import records as b  # noqa: E402  (the record writers of the case generators)

CLASS_TYPES = {1: "C", 2: "S", 3: " "}
GENERAL_LEDGER_RECORDS = 4496
GL_FILE = "GL4496.85"

# Keys of each job.  After the report programs more keys follow (those of the
# ZQ-MENU that would run next), as when ZQ-MENU starts them.
MENU_FOLLOWS = b"\r2\r" + b"D"
KEYS = {
    # printer, continuous forms, the notice
    "posting": b"\rY\r" + MENU_FOLLOWS,
    "posting floor": b"\rY\r" + MENU_FOLLOWS,
    # printer, no pause, master file, one transaction file, READY PRINTER,
    # the key at the end
    "general ledger": b"\rN" + b"BENCH.MRF\r" + b"1\r" + GL_FILE.encode() + b"\r" + b"\r" + b"\r"
                      + MENU_FOLLOWS,
    # printer, continuous forms, the notice, the closing note
    "statements": b"\rY\r\r" + MENU_FOLLOWS,
    # the title, F10
    "menu start": b"\rD",
    "menu rebuild": b"\rD",
    "check books rebuild": b"\rD",
    # the title, a check of 450.00 to expense 510, no changes, F10
    "saved check": b"\r1" + b"1234\r0115\rOFFICE RENT\r450.00\rN510\rN" + b"D",
}


# ---- The books ----

def make_chart():
    classes = []
    for c in range(1, 6):
        entries = []
        for i in range(99):
            number = "%d%02d" % (c, i)
            if c <= 3:
                kind = "R" if (c == 3 and i == 50) else CLASS_TYPES[c]
                entries.append(number + " " + kind + "ACCOUNT " + number)
            else:
                entries.append(number + " ACCOUNT " + number)
        classes.append(entries)
    return tuple(classes)


def amount_text(rng):
    if rng.random() < 0.6:
        return str(rng.randint(1, 99))
    return "%d.%02d" % (rng.randint(0, 99), rng.randint(0, 99))


def random_entry(rng, codes):
    date = "%02d/%02d/85" % (rng.randint(1, 12), rng.randint(1, 28))
    kind = rng.choice("CDDPX")
    memo = "".join(rng.choice("ABCDEFGH") for _ in range(rng.randint(1, 2)))
    splits = [(rng.choice(codes[rng.randint(0, 4)]), amount_text(rng))
              for _ in range(rng.choice((1, 1, 1, 2, 2)))]
    if kind == "C":
        check = "%d~%s" % (rng.randint(1, 999), rng.choice(codes[0][:3]))
        amount = amount_text(rng)
    else:
        check, amount = "", "0"
    return (date, kind, check, amount, splits, b.entry_body(date, kind, check, memo, amount, splits))


def make_entries(rng, chart, records_wanted=999):
    """Entries until that many records are full, packed as transaction entry
    packs them."""
    codes = [[e[:4] for e in entries] for entries in chart]
    entries, length_in_record, records = [], 0, 1
    while True:
        entry = random_entry(rng, codes)
        length = 8 + len(entry[5])
        if length_in_record + length > 250:
            if records == records_wanted:
                return entries
            records += 1
            length_in_record = 0
        length_in_record += length
        entries.append(entry)


def sort_record_count(entry):
    date, kind, check, amount, splits, _ = entry
    if kind == "X":
        return 0
    return (1 if kind == "C" else 0) + len(splits)


def general_ledger_entries(rng, chart, count):
    """Entries that give exactly `count` sort records: one per account an
    entry touches (the checking side of a check and every split)."""
    codes = [[e[:4] for e in entries] for entries in chart]
    entries, total = [], 0
    while total < count:
        entry = random_entry(rng, codes)
        n = sort_record_count(entry)
        if total + n > count:
            continue
        entries.append(entry)
        total += n
    return entries


def check_target(assets, check):
    account = check.split("~")[1]
    return next((a for a in assets if a[:3] == account[:3]), assets[0])


def post_independently(chart, balances, months, entries):
    """The posting rules, written again from the books' point of view."""
    balances, months = dict(balances), dict(months)
    assets = [e[:4] for e in chart[0]]
    for date, kind, check, amount, splits, _ in entries:
        if kind == "X":
            continue
        month = int(date[:2])
        if kind == "C":
            target = check_target(assets, check)
            balances[target] = balances.get(target, 0) - Decimal(amount)
        for code, value in splits:
            if code[0] in "123":
                balances[code] = balances.get(code, 0) + Decimal(value)
            else:
                months[(code, month)] = months.get((code, month), 0) + Decimal(value)
    return balances, months


def general_ledger_totals(chart, balances, months, entries):
    """Each account's TOTAL line of the general ledger, in chart order: its
    first master record (the balance, or the month-1 amount) plus every
    sort record of its code."""
    moved = {}
    for date, kind, check, amount, splits, _ in entries:
        if kind == "X":
            continue
        if kind == "C":
            code = check.split("~")[1][:4]
            moved[code] = moved.get(code, 0) - Decimal(amount)
        for code, value in splits:
            moved[code] = moved.get(code, 0) + Decimal(value)
    totals = []
    for c, entries_of_class in enumerate(chart, start=1):
        for e in entries_of_class:
            code = e[:4]
            if code in moved:
                start = balances.get(code, 0) if c <= 3 else months.get((code, 1), 0)
                totals.append(start + moved[code])
    return totals


def journal(chart, balances, entries):
    """The same transactions for ledger-cli: the opening balances, then one
    transaction per entry that is not deleted, its postings as the entry
    gives them and an account that takes up the difference."""
    names = {e[:4]: ("Assets", "Liabilities", "Equity", "Revenue", "Expenses")[c] + ":" +
             e[:3] for c, cls in enumerate(chart) for e in cls}
    assets = [e[:4] for e in chart[0]]
    out = ["1985/01/01 Opening balances"]
    for code, value in balances.items():
        out.append("    %-24s %s" % (names[code], value))
    out.append("    Equity:Opening")
    out.append("")
    for date, kind, check, amount, splits, body in entries:
        if kind == "X":
            continue
        mm, dd, yy = date.split("/")
        out.append("19%s/%s/%s %s %s" % (yy, mm, dd, kind, body.split("*")[1]))
        if kind == "C":
            out.append("    %-24s -%s" % (names[check_target(assets, check)], amount))
        for code, value in splits:
            out.append("    %-24s %s" % (names[code], value))
        out.append("    Equity:Difference")
        out.append("")
    return "\n".join(out) + "\n"


def make_books(folder, rng):
    chart = make_chart()
    balances = {e[:4]: Decimal(rng.randint(0, 999999)) / 100 for cls in chart[:3] for e in cls}
    months = {(e[:4], m): Decimal(rng.randint(0, 99999)) / 100 for cls in chart[3:] for e in cls
              for m in range(1, 13)}
    entries = make_entries(rng, chart)
    gl_entries = general_ledger_entries(rng, chart, GENERAL_LEDGER_RECORDS)
    check_entries = make_entries(rng, chart, 998)  # room left for one more check
    b.write(folder, "ZQ-.DEF", b.run_parameters("A:", "BENCH", "12/31/85", 1))
    b.write(folder, "BENCH.DEF", b.company_file("BENCH COMPANY", "1 LONG ROAD", "SOMEWHERE", "ST", "12345"))
    b.write(folder, "BENCH.ACT", b.chart_file(chart))
    b.write(folder, "BENCH.MRF", b.master_file(chart, balances, months))
    b.write(folder, "BENCH.TRF", b.transaction_file([e[5] for e in entries]))
    b.write(folder, GL_FILE, b.transaction_file([e[5] for e in gl_entries]))
    b.write(folder, "CHECK.TRF", b.transaction_file([e[5] for e in check_entries]))
    with open(os.path.join(folder, "..", "bench.ledger"), "w") as f:
        f.write(journal(chart, balances, entries))
    # What each job must give.
    posted = b.master_file(chart, *post_independently(chart, balances, months, entries))
    check = ("01/15/85", "C", "1234~100 ", "450.00", [("510 ", "450.00")], "")
    # ZQ-MENU's current balances are the master file with every entry of the
    # transaction file.
    with_check = b.master_file(chart, *post_independently(chart, balances, months, check_entries + [check]))
    before_check = b.master_file(chart, *post_independently(chart, balances, months, check_entries))
    expected = {
        "posted": posted,
        "master": posted,
        "with check": with_check,
        "before check": before_check,
        "gl totals": general_ledger_totals(chart, balances, months, gl_entries),
        "total assets": sum(balances[e[:4]] for e in chart[0]),
    }
    return chart, entries, gl_entries, expected


# ---- Running ----

def build_floor(work):
    """The posting run's stand-in, built as the programs are linked (static
    where the tool chain can); None without a C compiler."""
    compiler = shutil.which("cc") or shutil.which("gcc")
    if not compiler:
        return None
    out = os.path.join(work, "posting-floor")
    source = os.path.join(HERE, "posting_floor.c")
    for flags in (["-static-pie"], []):
        if subprocess.run([compiler, "-O2", *flags, source, "-o", out],
                          stderr=subprocess.DEVNULL).returncode == 0:
            return out
    return None


class Setup:
    def __init__(self, work, build):
        self.work = work
        self.books = os.path.join(work, "books")
        self.printer = os.path.join(work, "PRINTER.OUT")
        # The report programs hand over to a ZQ-MENU that ends at once; the
        # menu runs use the real one.
        self.reports_bin = os.path.join(work, "bin")
        self.menu_bin = os.path.join(work, "menu-bin")
        os.makedirs(self.reports_bin)
        os.makedirs(self.menu_bin)
        for p in ("ZQ-POSTG", "ZQ-GLSRT", "ZQ-STMNT"):
            shutil.copy(os.path.join(build, "bin", p), self.reports_bin)
        self.floor = build_floor(work)
        shutil.copy(shutil.which("true"), os.path.join(self.reports_bin, "ZQ-MENU"))
        shutil.copy(os.path.join(build, "bin", "ZQ-MENU"), self.menu_bin)
        self.env = dict(os.environ, ZQ_PRINTER=self.printer, ZQ_TODAY="850115")
        self.env.pop("ZQ_SCREEN", None)
        self.keys = {}
        for job, keys in KEYS.items():
            path = os.path.join(work, job.replace(" ", "-") + ".keys")
            with open(path, "wb") as f:
                f.write(keys)
            self.keys[job] = path
        self.saved = {}
        # The current-balances file ZQ-MENU writes at F10, for each of the two
        # transaction files (taken in check_results).
        self.current = {}

    def save_books(self):
        for name in ("ZQ-.DEF", "BENCH.TRF", "CHECK.TRF"):
            with open(os.path.join(self.books, name), "rb") as f:
                self.saved[name] = f.read()

    def reset(self, job):
        """The books as before any run: what a run writes is removed or put
        back (F10 in ZQ-MENU empties the run parameters, a saved check
        changes the transaction file)."""
        for name in ("BENCH.NMF", "BENCH.CUR", "SORT1.$$$", "SORT2.$$$", "SORT3.$$$", "FLOOR.NMF",
                     "FLOOR.CUR"):
            path = os.path.join(self.books, name)
            if os.path.exists(path):
                os.remove(path)
        if os.path.exists(self.printer):
            os.remove(self.printer)
        transactions = "CHECK.TRF" if job in ("saved check", "check books rebuild") else "BENCH.TRF"
        for name, data in (("ZQ-.DEF", self.saved["ZQ-.DEF"]), ("BENCH.TRF", self.saved[transactions])):
            path = os.path.join(self.books, name)
            if read(path) != data:
                with open(path, "wb") as f:
                    f.write(data)
        if job in ("menu start", "saved check") and transactions in self.current:
            with open(os.path.join(self.books, "BENCH.CUR"), "wb") as f:
                f.write(self.current[transactions])

    def command(self, job):
        if job == "posting floor":
            return [self.floor, str(self.printout_bytes), os.path.join(self.reports_bin, "ZQ-MENU")]
        program = {"posting": "ZQ-POSTG", "posting, pipe": "ZQ-POSTG", "general ledger": "ZQ-GLSRT",
                   "statements": "ZQ-STMNT", "menu start": "ZQ-MENU", "menu rebuild": "ZQ-MENU",
                   "check books rebuild": "ZQ-MENU",
                   "saved check": "ZQ-MENU"}[job]
        folder = self.menu_bin if program == "ZQ-MENU" else self.reports_bin
        return [os.path.join(folder, program)]

    def run(self, job, memory=False):
        """One whole run.  Returns (wall ms, processor ms, peak KB or 0,
        exit status).  The peak is taken in a run under /usr/bin/time that
        is not timed (a child of this script would count the script's own
        memory)."""
        if job.startswith("ledger"):
            command = [shutil.which("ledger"), "-f", os.path.join(self.work, "bench.ledger"), job.split()[1]]
            stdin_path, piped = None, False
        else:
            self.reset(job)
            command = self.command(job)
            piped = job == "posting, pipe"
            stdin_path = self.keys["posting" if piped else job]
        report = os.path.join(self.work, "time.out")
        if memory:
            command = ["/usr/bin/time", "-o", report, "-f", "%M"] + command
        if piped:
            read_end, write_end = os.pipe()
            with open(stdin_path, "rb") as f:
                os.write(write_end, f.read())
            os.close(write_end)
            stdin = read_end
        else:
            stdin = os.open(stdin_path or os.devnull, os.O_RDONLY)
        out = os.open(os.devnull, os.O_WRONLY)
        cwd = os.getcwd()
        os.chdir(self.books)
        try:
            start = time.perf_counter()
            pid = os.posix_spawn(command[0], command, self.env,
                                 file_actions=[(os.POSIX_SPAWN_DUP2, stdin, 0),
                                               (os.POSIX_SPAWN_DUP2, out, 1),
                                               (os.POSIX_SPAWN_DUP2, out, 2)])
            _, status, usage = os.wait4(pid, 0)
            wall = (time.perf_counter() - start) * 1000
        finally:
            os.chdir(cwd)
            os.close(stdin)
            os.close(out)
        peak = 0
        if memory:
            with open(report) as f:
                peak = int(f.read().split()[-1])
        cpu = (usage.ru_utime + usage.ru_stime) * 1000
        return wall, cpu, peak, os.waitstatus_to_exitcode(status)


def split_state_line(data):
    """The current-balances file ZQ-MENU writes: its balance lines (padded as
    a file of their own) and its last line, which names the transaction file
    the balances include."""
    lines = data.rstrip(b"\x1a").split(b"\r\n")[:-1]
    body = b"".join(line + b"\r\n" for line in lines[:-1])
    return body + b"\x1a" * (-len(body) % 128), lines[-1] if lines else b""


def transaction_state(data):
    """The line naming a transaction file: "TRF:", its number of records and
    the text of its last record."""
    records = [r.rstrip(b" ") for r in data.rstrip(b"\x1a").split(b"\r\n") if r.strip()]
    return b'"TRF:",%d,%s' % (len(records), records[-1] if records else b'""')


def read(path):
    with open(path, "rb") as f:
        return f.read()


def amounts_after(label, text):
    """The amounts printed on the lines that begin with the label."""
    found = []
    for line in text.split("\r\n"):
        if line.startswith(label):
            m = re.search(r"(-?[\d,]+\.\d\d)\s*$", line)
            found.append(Decimal(m.group(1).replace(",", "")) if m else None)
    return found


def check_results(s, expected):
    """One run of every job, its results against the independent ones."""
    problems = []

    def run_checked(job):
        wall, cpu, peak, code = s.run(job)
        if code != 0:
            problems.append("%s: exit status %d" % (job, code))
        return code

    for job in ("posting", "posting, pipe"):
        run_checked(job)
        for name in ("BENCH.NMF", "BENCH.CUR"):
            if read(os.path.join(s.books, name)) != expected["posted"]:
                problems.append("%s: %s differs from the independent posting" % (job, name))
    printout = read(s.printer)
    lines = printout.count(b"\r\n")
    s.printout_bytes = len(printout)

    run_checked("general ledger")
    printed = read(s.printer).decode("latin-1")
    if amounts_after("TOTAL", printed) != expected["gl totals"]:
        problems.append("general ledger: the account totals differ from the independent ones")
    if "CAPACITY" in printed:
        problems.append("general ledger: capacity exceeded")

    run_checked("statements")
    if amounts_after("TOTAL ASSETS", read(s.printer).decode("latin-1")) != [expected["total assets"]]:
        problems.append("statements: total assets differ from the independent sum")

    def check_current(job, wanted):
        current = read(os.path.join(s.books, "BENCH.CUR"))
        balances, state = split_state_line(current)
        if balances != expected[wanted]:
            problems.append("%s: the current balances differ from the independent ones" % job)
        if state != transaction_state(read(os.path.join(s.books, "BENCH.TRF"))):
            problems.append("%s: the current balances do not name the transaction file" % job)
        return current

    # Rebuilt from the entries, for both transaction files; what ZQ-MENU wrote
    # is the current-balances file of the later starts.
    run_checked("menu rebuild")
    s.current["BENCH.TRF"] = check_current("menu rebuild", "master")
    run_checked("check books rebuild")
    s.current["CHECK.TRF"] = check_current("check books rebuild", "before check")
    for job, wanted in (("menu start", "master"), ("saved check", "with check")):
        run_checked(job)
        check_current(job, wanted)
    if b"OFFICE RENT" not in read(os.path.join(s.books, "BENCH.TRF")):
        problems.append("saved check: the check is not in the transaction file")

    for job in ("ledger balance", "ledger register"):
        run_checked(job)
    if problems:
        sys.exit("the runs are not correct:\n  " + "\n  ".join(problems))
    print("checked: new master and current balances of the posting run (file and pipe), %d "
          "account totals of the general ledger, total assets, current balances after F10 "
          "(rebuilt and taken from the file) and after a saved check agree with the "
          "independent computation; posting printed %d lines" % (len(expected["gl totals"]), lines))


# ---- At a terminal ----

CPU_REPORT = """
import os, sys
pid = os.posix_spawn(sys.argv[2], sys.argv[2:], os.environ)
_, status, usage = os.wait4(pid, 0)
with open(sys.argv[1] + ".part", "w") as f:
    f.write("%f %d" % ((usage.ru_utime + usage.ru_stime) * 1000, os.waitstatus_to_exitcode(status)))
os.rename(sys.argv[1] + ".part", sys.argv[1])
"""


def terminal_run(s, session):
    """The posting run in an 80 x 25 tmux window, the keys typed as each
    question shows.  Returns the program's processor time in ms (its waits
    for keys cost none)."""
    s.reset("posting")
    report = os.path.join(s.work, "terminal.cpu")
    if os.path.exists(report):
        os.remove(report)
    helper = os.path.join(s.work, "cpu_report.py")
    with open(helper, "w") as f:
        f.write(CPU_REPORT)
    env = " ".join("%s='%s'" % (k, s.env[k]) for k in ("ZQ_PRINTER", "ZQ_TODAY"))
    inner = "cd '%s' && %s TERM=xterm python3 '%s' '%s' '%s'; sleep 30" % (
        s.books, env, helper, report, s.command("posting")[0])
    subprocess.run(["tmux", "new-session", "-d", "-s", session, "-x", "80", "-y", "25", inner],
                   check=True)
    try:
        for text, key in (("ENTER S TO PRINT", "Enter"), ("CONTINOUS FORMS", "Y"),
                          ("AFTER PRINTING STARTS", "Enter")):
            for _ in range(500):
                pane = subprocess.run(["tmux", "capture-pane", "-p", "-t", session],
                                      capture_output=True, text=True).stdout
                if text in pane:
                    break
                time.sleep(0.01)
            else:
                sys.exit("terminal run: the screen never showed " + text)
            subprocess.run(["tmux", "send-keys", "-t", session, key], check=True)
        for _ in range(1000):
            if os.path.exists(report):
                break
            time.sleep(0.01)
        else:
            sys.exit("terminal run: the posting run did not end")
    finally:
        subprocess.run(["tmux", "kill-session", "-t", session], capture_output=True)
    cpu, code = read(report).split()
    if int(code) != 0 or read(os.path.join(s.books, "BENCH.NMF")) != s.expected["posted"]:
        sys.exit("terminal run: not correct (exit %s)" % code.decode())
    return float(cpu)


# ---- Main ----

def median(values):
    return statistics.median(values)


def main():
    args = [a for a in sys.argv[1:] if a != "--no-terminal"]
    with_terminal = len(args) == len(sys.argv) - 1
    build = os.path.abspath(args[0] if args else os.path.join(ROOT, "build"))
    rounds = int(args[1]) if len(args) > 1 else 21
    for p in ("ZQ-POSTG", "ZQ-GLSRT", "ZQ-STMNT", "ZQ-MENU"):
        if not os.path.exists(os.path.join(build, "bin", p)):
            sys.exit("no %s in %s/bin: build first (cmake --build %s)" % (p, build, build))
    if not shutil.which("ledger"):
        sys.exit("no ledger: install it (scripts/ensure-deps.sh)")
    work = tempfile.mkdtemp(prefix="zq-bench-")
    try:
        s = Setup(work, build)
        chart, entries, gl_entries, expected = make_books(s.books, random.Random(1985))
        s.expected = expected
        s.save_books()
        print("books: %d accounts, %d entries in 999 records (%d bytes); general ledger: %d "
              "entries, %d sort records" %
              (sum(len(c) for c in chart), len(entries),
               os.path.getsize(os.path.join(s.books, "BENCH.TRF")), len(gl_entries),
               sum(sort_record_count(e) for e in gl_entries)))
        check_results(s, expected)

        programs = ["posting", "posting, pipe", "general ledger", "statements", "menu start",
                    "menu rebuild", "saved check"]
        jobs = programs[:2] + (["posting floor"] if s.floor else []) + programs[2:] + [
            "ledger balance", "ledger register"]
        wall = {j: [] for j in jobs}
        cpu = {j: [] for j in jobs}
        for _ in range(rounds):
            for job in jobs:
                w, c, _, code = s.run(job)
                if code != 0:
                    sys.exit("%s ended with status %d" % (job, code))
                wall[job].append(w)
                cpu[job].append(c)
        peaks = {}
        for job in programs:
            peaks[job] = max(s.run(job, memory=True)[2] for _ in range(3)) / 1024

        terminal = []
        if with_terminal and shutil.which("tmux"):
            for i in range(5):
                terminal.append(terminal_run(s, "zq-bench-%d-%d" % (os.getpid(), i)))

        goals = {"posting": 5, "posting, pipe": 5, "general ledger": 5, "statements": 2,
                 "menu start": 2}
        print("\n%d rounds, whole processes, median (min - max) in ms:" % rounds)
        print("  %-16s %8s %8s %17s %9s  %s" % ("job", "wall", "cpu", "wall min - max", "peak MB",
                                                "goal"))
        for job in jobs:
            goal = ""
            if job in goals:
                goal = "<= %d ms" % goals[job]
            if job in peaks:
                goal += (", " if goal else "") + "<= 5 MB"
            print("  %-16s %8.2f %8.2f %8.2f - %6.2f %9s  %s" %
                  (job, median(wall[job]), median(cpu[job]), min(wall[job]), max(wall[job]),
                   "%.2f" % peaks[job] if job in peaks else "", goal))
        if s.floor:
            own = [p - q for p, q in zip(wall["posting"], wall["posting floor"])]
            own_cpu = [p - q for p, q in zip(cpu["posting"], cpu["posting floor"])]
            print("\nthe posting run beyond its floor (its own work; median of the rounds' "
                  "differences): %.2f ms wall, %.2f ms cpu" % (median(own), median(own_cpu)))
        else:
            print("\nthe posting run's floor is left out (no C compiler)")
        print("\nratios (median of the rounds' ratios; ratio of the medians):")
        for peer, goal in (("ledger balance", 10), ("ledger register", 100)):
            for job in ("posting", "posting, pipe"):
                pairs = [p / q for p, q in zip(wall[peer], wall[job])]
                print("  %-16s / %-14s %7.1f x  %7.1f x   (goal: at least %d x)" %
                      (peer, job, median(pairs), median(wall[peer]) / median(wall[job]), goal))
        if terminal:
            scripted = median(cpu["posting"])
            print("\nposting run at a terminal (tmux), %d runs: processor time median %.2f ms "
                  "(min %.2f, max %.2f) = %.2f x the scripted run's %.2f ms (goal: at most 3 x)" %
                  (len(terminal), median(terminal), min(terminal), max(terminal),
                   median(terminal) / scripted, scripted))
        else:
            print("\nthe terminal run is left out (no tmux, or --no-terminal)")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
