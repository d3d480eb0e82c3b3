#!/usr/bin/env python3
"""zq export read by the peers: hledger, ledger-cli and beancount must accept
the journal of `zq export` without a word on standard error, and every
account's balance they report must be that of the new master file that
ZQ-POSTG writes from the same master file and transaction files (revenue
and expenses also month by month).  The csv export is summed up here the
same way.

Books: the books of the ZQ-POSTG end-to-end cases (one posting run each), a
year of generated books posted month by month with the renames between
periods, and large generated books (99 accounts in every class, 999 full
records).

usage: export_peers.py BIN_DIR"""

import csv
import io
import os
import random
import shutil
import sys
import tempfile
from decimal import Decimal

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
POSTING_CASES = os.path.join(ROOT, "tests", "e2e", "cases", "posting")
sys.path.insert(0, POSTING_CASES)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import books as b  # noqa: E402
import case_books as e2e_books  # noqa: E402
from zq_runs import expect_zq, fail, finish, run, zq  # noqa: E402

FORMATS = ("ledger", "beancount", "csv")


# ---- The books' own files, read here ----

def read_records(path):
    """The lines of a sequential record file, each a list of item texts."""
    with open(path, "rb") as f:
        data = f.read().split(b"\x1a")[0].decode("latin-1")
    return [next(csv.reader([line])) for line in data.split("\r\n") if line]


def read_chart(path):
    lines = [r[0] for r in read_records(path)]
    classes, at = [], 0
    for _ in range(5):
        count = int(lines[at])
        classes.append(lines[at + 1:at + 1 + count])
        at += 1 + count
    return classes


def read_master(path, chart):
    """Balances per (class, position) and month amounts per (class,
    position, month), in chart order."""
    records = read_records(path)
    values, at = {}, 0
    for c in range(3):
        for i in range(len(chart[c])):
            values[(c, i)] = Decimal(records[at][1])
            at += 1
    for m in range(1, 13):
        for c in (3, 4):
            for i in range(len(chart[c])):
                values[(c, i, m)] = Decimal(records[at][1])
                at += 1
    assert at == len(records), path
    return values


# ---- Posting with the programs ----

def post(bin_dir, books, name):
    """One posting run of ZQ-POSTG on the books (printer, continuous forms);
    its hand-over to ZQ-MENU ends at once.  Returns the new master file's
    path."""
    b.write(books, "ZQ-.DEF", b.run_parameters("", name, "12/31/85", 1))
    nmf = os.path.join(books, name + ".NMF")
    if os.path.exists(nmf):
        os.remove(nmf)
    code, out, err = run([os.path.join(bin_dir, "ZQ-POSTG")], books, stdin=b"\rY\r",
                         env={"ZQ_PRINTER": os.path.join(books, "..", "printer.txt"),
                              "ZQ_TODAY": "851231"})
    if code != 0 or not os.path.exists(nmf):
        raise RuntimeError("ZQ-POSTG did not post %s: %d %s" % (books, code, err))
    return nmf


# ---- What the peers report ----

def amount(text):
    text = text.strip().replace(",", "")
    for unit in ("USD",):
        text = text.replace(unit, "")
    return Decimal(text.strip() or "0")


def check_quiet(what, code, err):
    if code != 0 or err.strip():
        fail("%s: status %d, said %r" % (what, code, err.strip()[:400]))
        return False
    return True


def hledger_report(journal, cwd):
    code, out, err = run(["hledger", "-f", journal, "--strict", "bal", "-E", "-O", "csv"], cwd)
    if not check_quiet("hledger bal " + journal, code, err):
        return None, None
    totals = {row[0]: amount(row[1]) for row in csv.reader(io.StringIO(out))
              if row and row[0] not in ("account", "total")}
    code, out, err = run(["hledger", "-f", journal, "--strict", "bal", "-M", "-E", "-O", "csv",
                          "^Revenue:", "^Expenses:"], cwd)
    if not check_quiet("hledger bal -M " + journal, code, err):
        return totals, None
    rows = list(csv.reader(io.StringIO(out)))
    months = {}
    for row in rows[1:]:
        if row[0] == "total":
            continue
        for head, value in zip(rows[0][1:], row[1:]):
            key = (row[0], int(head[5:7]))
            months[key] = months.get(key, 0) + amount(value)
    return totals, months


def ledger_report(journal, cwd):
    fmt = "%(account)\t%(quantity(scrub(display_total)))\n"
    code, out, err = run(["ledger", "--strict", "--pedantic", "-f", journal, "bal", "--flat",
                          "--empty", "--no-total", "--balance-format", fmt], cwd)
    if not check_quiet("ledger bal " + journal, code, err):
        return None, None
    totals = {line.split("\t")[0]: amount(line.split("\t")[1]) for line in out.splitlines() if line}
    code, out, err = run(["ledger", "--strict", "-f", journal, "reg", "--monthly", "--empty",
                          "--register-format", "%(format_date(date, '%m'))\t%(account)\t%(quantity(scrub(display_amount)))\n",
                          "^Revenue:", "^Expenses:"], cwd)
    if not check_quiet("ledger reg --monthly " + journal, code, err):
        return totals, None
    months = {}
    for line in out.splitlines():
        month, account, value = line.split("\t")
        key = (account, int(month))
        months[key] = months.get(key, 0) + amount(value)
    return totals, months


def beancount_report(journal, cwd):
    code, out, err = run(["bean-check", journal], cwd)
    if not check_quiet("bean-check " + journal, code, err + out):
        return None, None
    code, out, err = run(["bean-report", journal, "balances"], cwd)
    if not check_quiet("bean-report balances " + journal, code, err):
        return None, None
    shown = {}
    for line in out.splitlines():
        parts = line.split()
        if parts:
            shown[parts[0]] = amount(" ".join(parts[1:]))
    # bean-report shows amounts to the cent; the exact sums come from bean-query.
    code, out, err = run(["bean-query", "-f", "csv", journal,
                          "SELECT account, str(sum(number)) AS total GROUP BY account"], cwd)
    if not check_quiet("bean-query " + journal, code, err):
        return None, None
    totals = {row[0].strip(): exact(row[1]) for row in list(csv.reader(io.StringIO(out)))[1:]}
    for name, value in totals.items():
        if value == value.quantize(Decimal("0.01")) and shown.get(name) != value:
            fail("bean-report shows %s for %s, bean-query sums %s" % (shown.get(name), name, value))
    code, out, err = run(["bean-query", "-f", "csv", journal,
                          "SELECT account, month, str(sum(number)) AS total "
                          "WHERE account ~ '^(Income|Expenses):' GROUP BY account, month"], cwd)
    if not check_quiet("bean-query " + journal, code, err):
        return totals, None
    months = {}
    for row in list(csv.reader(io.StringIO(out)))[1:]:
        key = (row[0].strip(), int(row[1]))
        months[key] = months.get(key, 0) + exact(row[2])
    return totals, months


def exact(text):
    """A number that bean-query gives as Decimal('...')."""
    text = text.strip()
    if text.startswith("Decimal('"):
        text = text[len("Decimal('"):-2]
    return Decimal(text or "0")


def csv_report(text):
    """The csv export summed up: debit minus credit per account name, and per
    account name and month."""
    if "\r\n" not in text or text.replace("\r\n", "").count("\n"):
        fail("csv rows are not ended by CR LF")
    rows = list(csv.reader(io.StringIO(text, newline="")))
    header = ["date", "kind", "number", "memorandum", "account code", "account name", "debit", "credit"]
    if rows[0] != header:
        fail("csv header %r" % rows[0])
    totals, months = {}, {}
    for row in rows[1:]:
        if len(row) != 8 or (row[6] == "") == (row[7] == ""):
            fail("csv row %r" % row)
            continue
        value = amount(row[6] or "0") - amount(row[7] or "0")
        totals[row[5]] = totals.get(row[5], 0) + value
        if row[5].startswith(("Revenue:", "Expenses:")):
            key = (row[5], int(row[0][5:7]))
            months[key] = months.get(key, 0) + value
    return totals, months


# ---- Comparing with the new master file ----

def declared_accounts(journal_text, fmt):
    """The chart's accounts in the journal, in chart order (the export
    declares them so)."""
    if fmt == "beancount":
        names = [line.split()[2] for line in journal_text.splitlines() if line[10:16] == " open "]
    else:
        names = [line[8:] for line in journal_text.splitlines() if line.startswith("account ")]
    return [n for n in names if "Opening" not in n and "Unbalanced" not in n]


ROOTS = {"ledger": ("Assets", "Liabilities", "Equity", "Revenue", "Expenses"),
         "beancount": ("Assets", "Liabilities", "Equity", "Income", "Expenses")}


def compare(label, fmt, names, chart, expected, totals, months):
    """Every account of the chart: the peer's balance is the new master
    file's, on the debit side for assets and expenses."""
    roots = ROOTS["beancount" if fmt == "beancount" else "ledger"]
    flat = [(c, i) for c in range(5) for i in range(len(chart[c]))]
    if len(names) != len(flat):
        fail("%s %s: %d accounts declared, the chart has %d" % (label, fmt, len(names), len(flat)))
        return
    bad = 0
    for (c, i), name in zip(flat, names):
        number = chart[c][i][:4].strip()
        if not name.startswith(roots[c] + ":" + number):
            fail("%s %s: account %r for %r" % (label, fmt, name, chart[c][i]))
        sign = 1 if c in (0, 4) else -1
        if c <= 2:
            want = expected[(c, i)] * sign
        else:
            want = sum(expected[(c, i, m)] for m in range(1, 13)) * sign
        got = totals.get(name, Decimal(0))
        if got != want:
            bad += 1
            if bad <= 5:
                fail("%s %s: %s balance %s, the new master file says %s" % (label, fmt, name, got, want))
        if c >= 3 and months is not None:
            for m in range(1, 13):
                want_m = expected[(c, i, m)] * sign
                got_m = months.get((name, m), Decimal(0))
                if got_m != want_m:
                    bad += 1
                    if bad <= 5:
                        fail("%s %s: %s month %d %s, the new master file says %s" %
                             (label, fmt, name, m, got_m, want_m))
    if bad:
        fail("%s %s: %d figures differ" % (label, fmt, bad))


def export_and_compare(bin_dir, books, name, label, arguments, expected_master):
    chart = read_chart(os.path.join(books, name + ".ACT"))
    expected = read_master(expected_master, chart)
    for fmt in FORMATS:
        code, out, err = zq(bin_dir, books, "export", "--format", fmt, "--books", name, *arguments)
        if code != 0:
            fail("%s: zq export --format %s ended with %d: %s" % (label, fmt, code, err))
            continue
        suffix = {"ledger": ".journal", "beancount": ".beancount", "csv": ".csv"}[fmt]
        journal = os.path.join(books, "..", name + suffix)
        with open(journal, "w", encoding="latin-1", newline="") as f:
            f.write(out)
        if fmt == "csv":
            names = [n for n in declared_accounts(
                zq(bin_dir, books, "export", "--books", name, *arguments)[1],
                "ledger")]
            totals, months = csv_report(out)
            compare(label, fmt, names, chart, expected, totals, months)
            continue
        names = declared_accounts(out, fmt)
        readers = [("hledger", hledger_report), ("ledger", ledger_report)] if fmt == "ledger" else \
            [("beancount", beancount_report)]
        for peer, reader in readers:
            totals, months = reader(journal, books)
            if totals is not None:
                compare(label, peer, names, chart, expected, totals, months)
    print("checked: %s" % label)


# ---- The books ----

def case_books(work, case):
    """The books of a ZQ-POSTG case in a directory of their own, or None
    when the case has no complete books to post."""
    folder = os.path.join(work, os.path.basename(case), "books")
    os.makedirs(folder)
    e2e_books.lay_out(case, folder)
    needed = ["ACME.ACT", "ACME.MRF", "ACME.TRF"]
    if not all(os.path.exists(os.path.join(folder, n)) and os.path.getsize(os.path.join(folder, n))
               for n in needed):
        return None
    return folder


def own_books(bin_dir, work):
    for case in sorted(os.listdir(POSTING_CASES)):
        path = os.path.join(POSTING_CASES, case)
        if not os.path.isdir(path):
            continue
        books = case_books(work, path)
        if books is None:
            continue
        try:
            nmf = post(bin_dir, books, "ACME")
        except RuntimeError:
            # Books the posting run refuses (a short master file, ...): zq
            # export refuses them too, naming the file.
            if expect_zq("%s: the posting run refuses these books, zq export" % case, bin_dir, books,
                         ["export", "--books", "ACME"], 1, err_texts="ACME"):
                print("checked: %s (refused by both)" % case)
            continue
        master = read_records(os.path.join(books, "ACME.MRF"))
        chart = read_chart(os.path.join(books, "ACME.ACT"))
        codes = [e[:4] for cls in chart[:3] for e in cls]
        if [r[0] for r in master[:len(codes)]] != codes or \
                len(master) != len(codes) + 12 * (len(chart[3]) + len(chart[4])):
            # A master file of another chart, which the posting run realigns:
            # zq export does not guess, it says what to do.
            if expect_zq("%s: master file of another chart, zq export" % case, bin_dir, books,
                         ["export", "--books", "ACME"], 1, err_texts=("ACME.MRF", "zq check")):
                print("checked: %s (master file of another chart refused)" % case)
            continue
        export_and_compare(bin_dir, books, "ACME", "case " + case, [], nmf)


def generated_chart(size, rng):
    """A chart of `size` accounts per class with contra assets beside their
    assets, a second account number shared by two assets, one retained
    earnings account."""
    assets, liabilities, equity, revenue, expenses = [], [], [], [], []
    for i in range(size):
        assets.append("1%02d %s%s" % (i, "CFI"[i % 3], rng.choice(["BANK", "CASH", "STOCK", "TRUCK"]) +
                                      " %d" % i))
        if i % 7 == 3:
            assets.append("1%02dA%sACCUM DEPR %d" % (i, "F", i))
        liabilities.append("2%02d %s%s %d" % (i, "SL"[i % 2], "LOAN: & NOTES", i))
        equity.append("3%02d %s%s %d" % (i, "R" if i == 0 else " ", "CAPITAL", i))
        revenue.append("4%02d SALES; %d" % (i, i))
        expenses.append("5%02d COST/RENT %d" % (i, i))
    return (assets, liabilities, equity, revenue, expenses)


def amount_text(rng):
    if rng.random() < 0.5:
        return str(rng.randint(1, 999))
    return "%d.%02d" % (rng.randint(0, 9999), rng.randint(0, 99))


def generated_entries(rng, chart, month, count, year="85"):
    """Entries of every kind: checks drawn on plain and contra assets and on
    codes of no asset, paying expenses, liabilities and revenue, split
    checks, deposits, adjustments, SET UP memoranda that do not balance,
    deleted entries, a day that does not exist."""
    codes = [[e[:4] for e in cls] for cls in chart]
    plain_assets = [c for c in codes[0] if c[3] == " "]
    bodies = []
    for n in range(count):
        day = 30 if (month == 2 and n == 0) else rng.randint(1, 28)
        date = "%02d/%02d/%s" % (month, day, year)
        kind = rng.choice("CCDDPPX")
        memo = rng.choice(["OFFICE RENT", "PAYROLL", "CUSTOMER, INC", "A \\ B", "TAX ; FEE"])
        if n % 11 == 5:
            memo = "SET UP OPENING"
        if kind == "C":
            drawn = rng.choice(plain_assets + [rng.choice(codes[0]), "999 "])
            check = "%d~%s" % (rng.randint(1, 9999), drawn)
            total = amount_text(rng)
            if rng.random() < 0.6:
                target = rng.choice(codes[rng.choice((1, 4, 4, 3))])
                value = total if target[0] == "5" else "-" + total
                splits = [(target, value)]
            else:
                a, c2 = rng.choice(codes[4]), rng.choice(codes[4])
                first = Decimal(total) / 2
                splits = [(a, str(first)), (c2, str(Decimal(total) - first))]
            bodies.append(b.entry_body(date, "C", check, memo, total, splits))
        else:
            value = amount_text(rng)
            debit = rng.choice(codes[0] + codes[4])
            credit = rng.choice(codes[1] + codes[2] + codes[3])
            splits = [(debit, value), (credit, value)]
            if memo.startswith("SET UP"):
                splits = [(debit, value)]
            if n % 13 == 7:
                splits.append(("999 ", "1.00"))  # no account of the chart
            own = "0" if kind != "D" or n % 17 else value  # a deposit's amount of its own
            bodies.append(b.entry_body(date, kind, "", memo, own, splits))
    return bodies


def generated_year(bin_dir, work, rng):
    """A year posted month by month: after each posting run the transaction
    file is kept as TRmmdd.85 and the new master file becomes the master
    file, as between periods."""
    books = os.path.join(work, "year", "books")
    chart = generated_chart(12, rng)
    balances = {e[:4]: Decimal(rng.randint(0, 999999)) / 100 for cls in chart[:3] for e in cls}
    b.write(books, "YEAR.ACT", b.chart(*chart))
    b.write(books, "YEAR.DEF", b.company("YEAR COMPANY", "1 ROAD", "TOWN", "ST", "12345"))
    b.write(books, "YEAR.MRF", b.master(chart, balances, {}))
    shutil.copy(os.path.join(books, "YEAR.MRF"), os.path.join(books, "MR0101.85"))
    kept = []
    for month in range(1, 13):
        b.write(books, "YEAR.TRF", b.transaction_file(generated_entries(rng, chart, month, 40)))
        nmf = post(bin_dir, books, "YEAR")
        name = "TR%02d28.85" % month
        os.rename(os.path.join(books, "YEAR.TRF"), os.path.join(books, name))
        os.replace(nmf, os.path.join(books, "YEAR.MRF"))
        kept.append(name)
    export_and_compare(bin_dir, books, "YEAR", "a year posted month by month",
                       ["--master", "MR0101.85"] + kept, os.path.join(books, "YEAR.MRF"))


def large_books(bin_dir, work, rng):
    books = os.path.join(work, "large", "books")
    chart = generated_chart(99, rng)
    chart = tuple(cls[:99] for cls in chart)
    balances = {e[:4]: Decimal(rng.randint(-99999, 9999999)) / 100 for cls in chart[:3] for e in cls}
    months = {(e[:4], m): Decimal(rng.randint(0, 99999)) / 100 for cls in chart[3:] for e in cls
              for m in range(1, 13)}
    b.write(books, "LARGE.ACT", b.chart(*chart))
    b.write(books, "LARGE.MRF", b.master(chart, balances, months))
    bodies = []
    for month in range(1, 13):
        bodies += generated_entries(rng, chart, month, 300)
    b.write(books, "LARGE.TRF", b.transaction_file(bodies))
    nmf = post(bin_dir, books, "LARGE")
    export_and_compare(bin_dir, books, "LARGE", "large books (%d entries)" % len(bodies), [], nmf)


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    for tool in ("hledger", "ledger", "bean-check", "bean-report", "bean-query"):
        if shutil.which(tool) is None:
            sys.exit("%s is missing: scripts/ensure-deps.sh installs it" % tool)
    work = tempfile.mkdtemp(prefix="zq-export-")
    try:
        # The programs beside each other, with a ZQ-MENU that ends at once:
        # ZQ-POSTG hands over to it after its run.
        programs = bin_dir
        bin_dir = os.path.join(work, "bin")
        os.makedirs(bin_dir)
        for program in ("ZQ-POSTG", "zq"):
            shutil.copy(os.path.join(programs, program), bin_dir)
        shutil.copy(shutil.which("true"), os.path.join(bin_dir, "ZQ-MENU"))
        rng = random.Random(1985)
        own_books(bin_dir, work)
        generated_year(bin_dir, work, rng)
        large_books(bin_dir, work, rng)
    finally:
        if os.environ.get("ZQ_KEEP_WORK"):
            print("work files kept in " + work)
        else:
            shutil.rmtree(work)
    finish()


if __name__ == "__main__":
    main()
