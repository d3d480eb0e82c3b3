#!/usr/bin/env python3
"""Benchmark of the ZQ-POSTG posting run on full books: a transaction file of
999 full records (about 6,000 entries) and a chart of 99 accounts in every
class, posted to the printer with continuous forms.  Times the whole process
(start to the hand-over to ZQ-MENU, which is replaced here by a program that
ends at once) and reports its peak memory.  Before timing, the new master
file of one run is checked against the same entries posted independently
here, so that the figures are those of a correct run.

usage: bench/posting_bench.py [BUILD_DIR] [RUNS]     (default: build, 30)"""

import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from decimal import Decimal

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e", "cases", "posting"))
import books as b  # noqa: E402

CLASS_TYPES = {1: "C", 2: "S", 3: " "}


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


def make_entries(rng, chart):
    """Entries until 999 records are full, packed as transaction entry packs
    them."""
    codes = [[e[:4] for e in entries] for entries in chart]
    bodies, length_in_record, records = [], 0, 1
    while True:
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
        body = b.entry_body(date, kind, check, memo, amount, splits)
        length = 8 + len(body)
        if length_in_record + length > 250:
            if records == 999:
                return bodies
            records += 1
            length_in_record = 0
        length_in_record += length
        bodies.append((date, kind, check, amount, splits, body))


def post_independently(chart, balances, months, entries):
    """The posting rules, written again from the books' point of view."""
    balances, months = dict(balances), dict(months)
    assets = [e[:4] for e in chart[0]]
    for date, kind, check, amount, splits, _ in entries:
        if kind == "X":
            continue
        month = int(date[:2])
        if kind == "C":
            account = check.split("~")[1]
            target = next((a for a in assets if a[:3] == account[:3]), assets[0])
            balances[target] = balances.get(target, 0) - Decimal(amount)
        for code, value in splits:
            if code[0] in "123":
                balances[code] = balances.get(code, 0) + Decimal(value)
            else:
                months[(code, month)] = months.get((code, month), 0) + Decimal(value)
    return balances, months


def make_books(folder, rng):
    chart = make_chart()
    balances = {e[:4]: Decimal(rng.randint(0, 999999)) / 100 for cls in chart[:3] for e in cls}
    months = {(e[:4], m): Decimal(rng.randint(0, 99999)) / 100 for cls in chart[3:] for e in cls
              for m in range(1, 13)}
    entries = make_entries(rng, chart)
    b.write(folder, "ZQ-.DEF", b.run_parameters("A:", "BENCH", "12/31/85", 1))
    b.write(folder, "BENCH.DEF", b.company("BENCH COMPANY", "1 LONG ROAD", "SOMEWHERE", "ST", "12345"))
    b.write(folder, "BENCH.ACT", b.chart(*chart))
    b.write(folder, "BENCH.MRF", b.master(chart, balances, months))
    b.write(folder, "BENCH.TRF", b.transaction_file([e[5] for e in entries]))
    posted = post_independently(chart, balances, months, entries)
    return chart, entries, b.master(chart, *posted)


def run_once(bin_dir, books, printer, keys, measure_memory=False):
    """One whole run of ZQ-POSTG.  Returns the wall time in milliseconds from
    starting the process to its end, the peak memory in KB (0 unless asked
    for) and the exit status.  The peak is taken in a run under /usr/bin/time
    (a child of this script would count the script's own memory as well), and
    that run is not timed: the time program's start would be in its figure."""
    for path in (printer, os.path.join(books, "BENCH.NMF"), os.path.join(books, "BENCH.CUR")):
        if os.path.exists(path):
            os.remove(path)
    env = dict(os.environ, ZQ_PRINTER=printer)
    env.pop("ZQ_SCREEN", None)
    report = os.path.join(books, "..", "time.out")
    command = [os.path.join(bin_dir, "ZQ-POSTG")]
    if measure_memory:
        command = ["/usr/bin/time", "-o", report, "-f", "%M"] + command
    with open(keys, "rb") as stdin:
        start = time.perf_counter()
        done = subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, cwd=books, env=env)
        elapsed = (time.perf_counter() - start) * 1000
    peak = 0
    if measure_memory:
        with open(report) as f:
            peak = int(f.read().split()[-1])
    return elapsed, peak, done.returncode


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    program = os.path.join(build, "bin", "ZQ-POSTG")
    if not os.path.exists(program):
        sys.exit("no " + program + ": build first (cmake --build " + build + ")")
    work = tempfile.mkdtemp(prefix="zq-bench-")
    try:
        bin_dir = os.path.join(work, "bin")
        books = os.path.join(work, "books")
        os.makedirs(bin_dir)
        shutil.copy(program, bin_dir)
        shutil.copy(shutil.which("true"), os.path.join(bin_dir, "ZQ-MENU"))
        keys = os.path.join(work, "keys")
        with open(keys, "wb") as f:
            f.write(b"\rY\r")  # printer, continuous forms, the notice key
        chart, entries, expected = make_books(books, random.Random(1985))
        trf = os.path.getsize(os.path.join(books, "BENCH.TRF"))
        print("books: %d accounts, %d entries in 999 records (%d bytes)" %
              (sum(len(c) for c in chart), len(entries), trf))

        printer = os.path.join(work, "PRINTER.OUT")
        elapsed, rss, code = run_once(bin_dir, books, printer, keys, measure_memory=True)
        with open(os.path.join(books, "BENCH.NMF"), "rb") as f:
            nmf = f.read()
        with open(os.path.join(books, "BENCH.CUR"), "rb") as f:
            cur = f.read()
        if code != 0 or nmf != expected or cur != expected:
            sys.exit("the run is not correct (exit %d, new master %s, current balances %s)" %
                     (code, "as expected" if nmf == expected else "differs",
                      "as expected" if cur == expected else "differs"))
        with open(printer, "rb") as f:
            printed = f.read().count(b"\r\n")
        print("checked: new master file and current-balances file agree with an independent "
              "posting; %d printed lines" % printed)

        times, peaks = [], []
        for _ in range(runs):
            elapsed, _, code = run_once(bin_dir, books, printer, keys)
            times.append(elapsed)
            _, rss, code_again = run_once(bin_dir, books, printer, keys, measure_memory=True)
            peaks.append(rss / 1024)
            if code != 0 or code_again != 0:
                sys.exit("run ended with status %d" % (code or code_again))
        print("%d runs: wall time min %.1f ms, median %.1f ms, max %.1f ms (goal: at most 20 ms)" %
              (runs, min(times), statistics.median(times), max(times)))
        print("peak memory (max RSS): %.2f MB (goal: at most 5 MB)" % max(peaks))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
