#!/usr/bin/env python3
"""A whole year of a small company's books, kept only by keys and commands,
from an empty directory: the set-up in ZQ-INITL (bank account 101), every
month's checks, deposits and adjustments typed into ZQ-MENU, the posting
run, zq close-period, the statements every quarter, the general ledger over
the year's files, zq export read by hledger, the year-end close and the
first entries of the new year.

Every month is compared with balances.py, which computes the balances from
year.txt alone: the new master file record by record, the posting run's
balance lists line by line, F4 before the posting.  The statements and the
general ledger are compared with the reports kept in expected/ (read and
checked by hand), and their totals with balances.py too.

    year_test.py BIN_DIR [--update] [--keep DIR]

--update writes the reports of this run over expected/ (drafts, to be read
before they are kept); --keep runs in DIR and leaves the books there."""

from decimal import Decimal
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import balances  # noqa: E402

KEYS = {"CR": b"\r", "ESC": b"\x1b", "^C": b"\x03", "F1": b";", "F4": b">", "F10": b"D"}

BOOKS = "LAKESIDE"
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def keys_bytes(text):
    """Keys written as in the e2e cases: <CR>, <ESC>, <F1> ...; newlines are
    only layout, lines starting with # are comments."""
    out = b""
    for line in text.split("\n"):
        if line.lstrip().startswith("#"):
            continue
        for part in re.split(r"(<[^<>]+>)", line):
            if part.startswith("<") and part.endswith(">") and part[1:-1] in KEYS:
                out += KEYS[part[1:-1]]
            else:
                out += part.encode()
    return out


class Run:
    def __init__(self, bin_dir, books_dir):
        self.bin, self.dir = bin_dir, books_dir
        self.today = "850115"
        self.count = 0

    def env(self, printer):
        env = dict(os.environ)
        env.update(ZQ_TODAY=self.today, ZQ_PRINTER=printer,
                   ZQ_SCREEN=os.path.join(self.dir, "..", "screen.log"))
        for k in [k for k in env if k.startswith("ZQ_DRIVE_")]:
            del env[k]
        return env

    def session(self, name, keys):
        """ZQ-MENU started in the books directory with these keys, to its F10.
        Returns the printed output of the session and its screen frames."""
        self.count += 1
        printer = os.path.join(self.dir, "..", "print-%02d-%s.txt" % (self.count, name))
        screen = os.path.join(self.dir, "..", "screen.log")
        if os.path.exists(screen):
            os.remove(screen)
        with open(os.path.join(self.dir, "..", "keys-%02d-%s.txt" % (self.count, name)), "w") as f:
            f.write(keys)
        r = subprocess.run([os.path.join(self.bin, "ZQ-MENU")], input=keys_bytes(keys),
                           cwd=self.dir, env=self.env(printer), capture_output=True, timeout=300)
        if r.returncode != 0:
            fail("%s: ZQ-MENU ended with status %d %s" % (name, r.returncode, r.stderr.decode()))
        printed = open(printer, "rb").read().decode("latin-1") if os.path.exists(printer) else ""
        frames = open(screen, encoding="latin-1").read() if os.path.exists(screen) else ""
        return printed, frames

    def zq(self, *arguments):
        r = subprocess.run([os.path.join(self.bin, "zq")] + list(arguments), cwd=self.dir,
                           env=self.env(os.path.join(self.dir, "..", "zq-printer.txt")),
                           capture_output=True, timeout=300)
        return r.returncode, r.stdout.decode("latin-1"), r.stderr.decode("latin-1")


# ---- Keys of the bookkeeper ----------------------------------------------

def start_keys():
    # The title, then the drive and the accounting file name (F10 empties
    # them at the end of every session, so every start asks again).
    return "# title, drive, accounting file\n<CR>\nb\nlakeside<CR>\n"


def setup_keys():
    chart = [
        # number typed, type key, description, opening balance typed
        ("101", "c", "CHECKING ACCOUNT", "8000.00"),
        ("120", "c", "ACCOUNTS RECEIVABLE", "1200"),
        ("150", "f", "EQUIPMENT", "6000.00"),
        ("150a", "f", "ACCUM DEPRECIATION", "1000.00"),
    ]
    k = start_keys()
    k += "# no master file yet: ZQ-INITL asks for the company\n"
    k += "LAKESIDE BOOKS<CR>\n4 HARBOUR ROAD<CR>\nPORTVILLE<CR>\nMAINE<CR>\n04101<CR>\n"
    k += "# assets: count, then number, type, description, opening balance\n4<CR>Y\n"
    for number, kind, description, amount in chart:
        k += "%s<CR>\n%s\n%s<CR>Y\n%s<CR>Y\n" % (number, kind, description, amount)
    k += "# liabilities\n2<CR>Y\n201<CR>\ns\nACCOUNTS PAYABLE<CR>Y\n700.00<CR>Y\n"
    k += "250<CR>\nl\nBANK LOAN<CR>Y\n5000.00<CR>Y\n"
    k += "# equity: Enter gives the other type, r the retained-earnings account\n"
    k += "2<CR>Y\n301<CR>\n<CR>\nOWNER CAPITAL<CR>Y\n7500.00<CR>Y\n"
    k += "350<CR>\nr\nRETAINED EARNINGS<CR>Y\n1000.00<CR>Y\n"
    k += "# revenue and expenses: number and description\n2<CR>Y\n"
    k += "401<CR>\nSALES<CR>Y\n410<CR>\nSERVICE FEES<CR>Y\n5<CR>Y\n"
    for number, description in [("510", "RENT"), ("520", "WAGES"), ("530", "INTEREST"),
                                ("540", "DEPRECIATION"), ("550", "SUPPLIES")]:
        k += "%s<CR>\n%s<CR>Y\n" % (number, description)
    k += "# F1 writes the books and starts the main menu\n<F1>\n<CR>\n"
    k += "# the opening balances checked on the balance sheet (choice 8)\n"
    k += statements_keys("OPENING BALANCES")
    k += "<F10>\n"
    return k


def account_keys(token):
    """'401@sales' is typed as 'sales', '150A' as '150a'."""
    if "@" in token:
        return token.split("@")[1]
    return token.lower()


def lines_keys(lines, typo=False):
    k = "%d<CR>\n" % len(lines)
    for i, (account, amount) in enumerate(lines):
        typed = amount.replace(".", "0.", 1) if typo and i == 0 else amount
        k += "%s<CR>\n%s<CR>\n" % (account_keys(account), typed)
    if typo:
        # BALANCE shows the slip: line 1 is changed, account and amount again.
        account, amount = lines[0]
        k += "# a slip in line 1, put right\nY\n1<CR>\n%s<CR>\n%s<CR>\n" % (account_keys(account), amount)
    return k + "# the lines balance: no changes\nN\n"


def entry_keys(e):
    date = e.date
    if e.wrong_date:
        # A day the month does not have is asked again.
        date = e.wrong_date + "<CR>\n" + e.date
    if e.kind == "C":
        head = "1\n%s<CR>\n%s<CR>\n" % (e.check_no, date)
    else:
        head = ("2" if e.kind == "D" else "3") + "\n%s<CR>\n" % date
    memo = e.memo
    if e.abandoned == "ctrl-c":
        return "# typed, then left with Ctrl-C: nothing saved\n" + head + memo[:4] + "<^C>\n"
    k = head + memo + "<CR>\n"
    if e.kind == "C":
        k += "%s<CR>\n" % e.amount
        if e.lines[0][1] is None:
            k += "N\n%s<CR>\n" % account_keys(e.lines[0][0])
        else:
            k += "Y\n" + lines_keys([(a, text_of(v)) for a, v in e.lines], e.typo)
    else:
        k += lines_keys([(a, text_of(v)) for a, v in e.lines], e.typo)
    if e.abandoned == "esc":
        return "# typed, then left with Esc at the review: nothing saved\n" + k + "<ESC>\n"
    return k + "# the review: no changes, saved\nN\n"


def text_of(amount):
    return format(amount, "f")


def report_keys(choice, report_date):
    # report date; the printer (Enter); continuous forms; the notice's key
    return "%s\n%s<CR>\n<CR>\nY\nx\n" % (choice, report_date)


def statements_keys(report_date):
    return ("# balance sheet and profit and loss on the printer\n" + report_keys("8", report_date) +
            "# the closing note's key, then the title of ZQ-MENU again\nx\n<CR>\n")


def ledger_keys(report_date, master, files):
    k = "# the general ledger: printer (Enter), no pauses (N), master file, files\n"
    k += "7\n%s<CR>\n<CR>\nN\n%s<CR>\n%d<CR>\n" % (report_date, master, len(files))
    for f in files:
        k += "%s<CR>\n" % f
    return k + "# READY PRINTER, the key at the end, the title\nx\nx\n<CR>\n"


def f4_keys(month):
    return ("# F4: the bank account, and the month's sales\n<F4>\n101<CR>\nx\n"
            "<F4>\n401<CR>\n%d<CR>\nx\n" % month)


# ---- Reading the programs' files and reports -------------------------------

def read_master(path):
    records = []
    data = open(path, "rb").read().split(b"\x1a")[0].decode("latin-1")
    for line in data.split("\r\n"):
        if not line:
            continue
        m = re.match(r'"(.{4})",(.*)$', line)
        records.append((m.group(1), Decimal(m.group(2))))
    return records


def compare_master(what, path, books):
    if not os.path.exists(path):
        fail("%s: no %s" % (what, os.path.basename(path)))
        return
    got, want = read_master(path), books.master_records()
    if got != want:
        for i, (g, w) in enumerate(zip(got, want)):
            if g != w:
                fail("%s: %s record %d is %s %s, balances.py says %s %s" %
                     (what, os.path.basename(path), i + 1, g[0], g[1], w[0], w[1]))
                break
        if len(got) != len(want):
            fail("%s: %d records, not %d" % (what, len(got), len(want)))


def amount(text):
    return Decimal(text.replace(",", "").strip())


def money(value):
    return "{:,.2f}".format(value)


def balance_lists(printed):
    """The posting run's balance lists: {title: [(code, amount)...], total}."""
    lists, title = {}, None
    for line in printed.replace("\r", "").split("\n"):
        m = re.match(r"\s+((LIST OF|SUMMARY OF) .*?)\s+PAGE\s+\d+$", line)
        if m:
            title = re.sub(r" (AS OF|FOR|TO) .*", "", m.group(1))
            if "MONTH" in m.group(1):
                title += " MONTH " + m.group(1).split()[-1]
            lists.setdefault(title, [[], None])
            continue
        if title is None or title.startswith("LIST OF TRANSACTIONS"):
            continue
        m = re.match(r"(\d\d\d[ A]) .{30}.*?(-?[\d,]+\.\d\d)$", line)
        if m and len(line) >= 60:
            lists[title][0].append((m.group(1), amount(m.group(2))))
        m = re.match(r"TOTAL\s+(-?[\d,]+\.\d\d)$", line)
        if m:
            lists[title][1] = amount(m.group(1))
    return lists


def compare_lists(what, printed, books):
    lists = balance_lists(printed)
    classes = [("LIST OF ASSETS", 1), ("LIST OF LIABLITIES", 2), ("LIST OF EQUITY", 3)]
    for title, cls in classes:
        want = [(c, v) for c, v in books.balance.items() if balances.class_of(c) == cls and v != 0]
        total = sum(v for c, v in books.balance.items() if balances.class_of(c) == cls)
        if lists.get(title) != [want, total]:
            fail("%s: %s shows %s, balances.py says %s" % (what, title, lists.get(title), [want, total]))
    for cls, word in [(4, "REVENUE"), (5, "EXPENSES")]:
        codes = [c for c in books.monthly if balances.class_of(c) == cls]
        for month in range(1, 13):
            want = [(c, books.monthly[c][month]) for c in codes if books.monthly[c][month] != 0]
            title = "LIST OF %s MONTH %d" % (word, month)
            if want and lists.get(title) != [want, sum(v for _, v in want)]:
                fail("%s: %s shows %s, balances.py says %s" % (what, title, lists.get(title), want))
            if not want and title in lists:
                fail("%s: %s printed for a month without amounts" % (what, title))
        want = [(c, books.year_total(c)) for c in codes if books.year_total(c) != 0]
        title = "SUMMARY OF " + word
        if lists.get(title) != [want, sum(v for _, v in want)]:
            fail("%s: %s shows %s, balances.py says %s" % (what, title, lists.get(title), want))


def ledger_items(printed):
    return len(re.findall(r"^ ?\d+ +\d\d/\d\d/\d\d ", printed.replace("\r", ""), re.M))


def compare_f4(what, frames, books, month):
    want_bank = "101  CCHECKING ACCOUNT" + "%13s" % money(books.balance["101 "])
    want_sales = "401  SALES" + "%13s" % money(books.monthly["401 "][month])
    for want in (want_bank, want_sales):
        if want not in frames:
            fail("%s: F4 never showed %r" % (what, want))


def statement_figures(printed):
    text = printed.replace("\r", "")
    figures = {}
    for label in ("TOTAL ASSETS", "TOTAL LIABILITIES AND EQUITY", "NEXT INCOME OR LOSS BEFORE FEDERAL TAXES",
                  "Gross Income", "Total Expenses", "ACCOUNTS OUT OF BALANCE BY"):
        m = re.search(re.escape(label) + r"\s+(-?[\d,]+\.\d\d)\s*$", text, re.M)
        figures[label] = amount(m.group(1)) if m else None
    return figures


def compare_statements(what, printed, books):
    f = statement_figures(printed)
    assets = sum(v for c, v in books.balance.items() if balances.class_of(c) == 1)
    revenue = sum(books.year_total(c) for c in books.monthly if balances.class_of(c) == 4)
    expenses = sum(books.year_total(c) for c in books.monthly if balances.class_of(c) == 5)
    want = {"TOTAL ASSETS": assets, "Gross Income": revenue, "Total Expenses": expenses,
            "NEXT INCOME OR LOSS BEFORE FEDERAL TAXES": revenue - expenses}
    for label, value in want.items():
        if f[label] != value:
            fail("%s: %s is %s, balances.py says %s" % (what, label, f[label], value))
    # The two sides agree: the year's result to date is counted with equity.
    if f["TOTAL LIABILITIES AND EQUITY"] != assets or f["ACCOUNTS OUT OF BALANCE BY"] is not None:
        fail("%s: TOTAL LIABILITIES AND EQUITY %s against assets %s, out of balance by %s" %
             (what, f["TOTAL LIABILITIES AND EQUITY"], assets, f["ACCOUNTS OUT OF BALANCE BY"]))


def ledger_totals(printed):
    """{code: closing figure} of the general ledger: the TOTAL after an
    account's transactions, or its one Balance line."""
    totals, code = {}, None
    for line in printed.replace("\r", "").split("\n"):
        m = re.match(r"(Beginning Balance|Balance) (\d\d\d[ A]).*?(-?[\d,]+\.\d\d)$", line)
        if m:
            code = m.group(2)
            if m.group(1) == "Balance":
                totals[code] = amount(m.group(3))
            continue
        m = re.match(r"TOTAL\s+(-?[\d,]+\.\d\d)$", line)
        if m and code:
            totals[code] = amount(m.group(1))
    return totals


def compare_ledger(what, printed, books):
    got = ledger_totals(printed)
    for code, value in books.balance.items():
        if got.get(code, Decimal(0)) != value:
            fail("%s: the general ledger closes %s at %s, balances.py says %s" % (what, code, got.get(code), value))
    for code in books.monthly:
        if got.get(code, Decimal(0)) != books.year_total(code):
            fail("%s: the general ledger closes %s at %s, balances.py says %s" %
                 (what, code, got.get(code), books.year_total(code)))


def keep_report(name, printed, update):
    """A report compared with its copy in expected/ (the printer's CR LF line
    ends are kept there as LF, so that the file reads as text)."""
    path = os.path.join(HERE, "expected", name)
    text = printed.replace("\r\n", "\n")
    if update:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, "w", encoding="latin-1").write(text)
        return
    if not os.path.exists(path):
        fail("expected/%s is missing" % name)
        return
    want = open(path, encoding="latin-1").read()
    if text != want:
        a, b = want.split("\n"), text.split("\n")
        for i, (x, y) in enumerate(zip(a, b)):
            if x != y:
                fail("%s, line %d:\n  kept:    %r\n  printed: %r" % (name, i + 1, x, y))
                break
        else:
            fail("%s: %d lines kept, %d printed" % (name, len(a), len(b)))


# ---- Between periods -------------------------------------------------------

def close_period(run, what, mmdd, year):
    """zq close-period; the three names afterwards."""
    status, out, err = run.zq("close-period", mmdd, "--books", "B:" + BOOKS)
    if status != 0:
        fail("%s: zq close-period %s ended with %d: %s%s" % (what, mmdd, status, out, err))
        return
    check_names(run, what, mmdd, year)


def renames_by_hand(run, what, mmdd, year):
    """The renames as the manual shows them, in its order."""
    d = run.dir
    os.rename(os.path.join(d, BOOKS + ".TRF"), os.path.join(d, "TR%s.%s" % (mmdd, year)))
    os.rename(os.path.join(d, BOOKS + ".MRF"), os.path.join(d, "MR%s.%s" % (mmdd, year)))
    os.rename(os.path.join(d, BOOKS + ".NMF"), os.path.join(d, BOOKS + ".MRF"))
    check_names(run, what, mmdd, year)


def check_names(run, what, mmdd, year):
    for name in ("TR%s.%s" % (mmdd, year), "MR%s.%s" % (mmdd, year), BOOKS + ".MRF"):
        if not os.path.exists(os.path.join(run.dir, name)):
            fail("%s: no %s after the renames" % (what, name))
    for name in (BOOKS + ".NMF", BOOKS + ".TRF"):
        if os.path.exists(os.path.join(run.dir, name)):
            fail("%s: %s is still there after the renames" % (what, name))


def year_end_names(run, what):
    """After the year-end close there is no transaction file: zq close-period
    --year-end keeps the closed year's last master file as YE1231.85 and the
    new one becomes the master file."""
    status, out, err = run.zq("close-period", "1231", "--year-end", "--books", "B:" + BOOKS)
    if status != 0:
        fail("%s: zq close-period 1231 --year-end ended with %d: %s%s" % (what, status, out, err))
    if not os.path.exists(os.path.join(run.dir, "YE1231.85")) or os.path.exists(os.path.join(run.dir, BOOKS + ".NMF")):
        fail("%s: after zq close-period --year-end the names are not YE1231.85 and %s.MRF" % (what, BOOKS))


def zq_check(run, what):
    """zq check finds neither errors nor warnings in the books."""
    status, out, err = run.zq("check", "--books", "B:" + BOOKS)
    first = (err or out).split("\n")[0]
    if status != 0 or "0 errors, 0 warnings" not in first:
        fail("%s: zq check says (status %d): %s%s" % (what, status, out, err))


def hledger_table(journal, *arguments):
    """{code: [amount per month 1-12]} from hledger's monthly balance report
    of the journal; None when hledger refuses it or warns."""
    r = subprocess.run(["hledger", "-f", "-", "bal", "-M", "--flat", "-N", "-O", "csv"] + list(arguments),
                       input=journal.encode(), capture_output=True)
    if r.returncode != 0 or r.stderr:
        fail("hledger %s: %s" % (" ".join(arguments), r.stderr.decode()))
        return None
    table = {}
    rows = r.stdout.decode().strip().split("\n")
    months = [int(m[5:7]) for m in rows[0].replace('"', "").split(",")[1:]]
    for row in rows[1:]:
        cells = row.replace('"', "").split(",")
        m = re.match(r"\w+:(\d\d\d[A ]?)", cells[0])
        if not m:
            continue
        values = [Decimal(0)] * 13
        for month, cell in zip(months, cells[1:]):
            values[month] = Decimal(cell)
        table[m.group(1).ljust(4)[:4]] = values
    return table


def hledger_balances(run, what, master, files, month_books):
    """zq export of the year read by hledger: the balances at the end of
    every month and every month's revenue and expenses, as hledger reports
    them (credits negative), against balances.py."""
    status, journal, err = run.zq("export", "--books", "B:" + BOOKS, "--master", master, *files)
    if status != 0:
        fail("%s: zq export ended with %d: %s" % (what, status, err))
        return
    ends = hledger_table(journal, "-H", "Assets", "Liabilities", "Equity")
    changes = hledger_table(journal, "Revenue", "Expenses")
    if ends is None or changes is None:
        return
    for month, books in month_books:
        for code, value in books.balance.items():
            side = 1 if balances.class_of(code) == 1 else -1
            got = ends.get(code, [Decimal(0)] * 13)[month]
            if got != side * value:
                fail("%s: hledger ends month %d with %s on %s, balances.py says %s" %
                     (what, month, got, code, side * value))
        for code, amounts in books.monthly.items():
            side = 1 if balances.class_of(code) == 5 else -1
            got = changes.get(code, [Decimal(0)] * 13)[month]
            if got != side * amounts[month]:
                fail("%s: hledger has %s on %s in month %d, balances.py says %s" %
                     (what, got, code, month, side * amounts[month]))


# ---- The year ----------------------------------------------------------------

def main():
    args = sys.argv[1:]
    update = "--update" in args
    keep = args[args.index("--keep") + 1] if "--keep" in args else None
    bin_dir = os.path.abspath(args[0])
    root = keep or tempfile.mkdtemp(prefix="zq-year-")
    books_dir = os.path.join(root, "books")
    if keep and os.path.exists(root):
        shutil.rmtree(root)
    os.makedirs(books_dir)
    run = Run(bin_dir, books_dir)
    year_txt = os.path.join(HERE, "year.txt")

    # The expected balances themselves are kept readable beside the test.
    report = balances.report(year_txt)
    kept = os.path.join(HERE, "expected", "balances.txt")
    if update:
        os.makedirs(os.path.dirname(kept), exist_ok=True)
        open(kept, "w").write(report)
    elif open(kept).read() != report:
        fail("expected/balances.txt is not what balances.py computes from year.txt")

    # Set-up from an empty directory.
    printed, _ = run.session("setup", setup_keys())
    opening = balances.Books()
    compare_master("set-up", os.path.join(books_dir, BOOKS + ".MRF"), opening)
    keep_report("opening-statements.txt", printed, update)
    compare_statements("opening balance sheet", printed, opening)
    if statement_figures(printed)["ACCOUNTS OUT OF BALANCE BY"] is not None:
        fail("the opening balances are out of balance")
    zq_check(run, "set-up")

    states = balances.states(year_txt)
    months = balances.read_year(year_txt)
    year_files, year_master, month_books = [], "MR0131.85", []
    step = 0
    for month in months:
        what, _, books = states[step]
        if what == "close":
            # Choice 6 after December, then the names of the new year.
            printed, _ = run.session("year-end", start_keys() + report_keys("6", "DECEMBER 31, 1985") +
                                     "<CR>\n<F10>\n")
            compare_master("year-end close", os.path.join(books_dir, BOOKS + ".NMF"), books)
            compare_lists("year-end close", printed, books)
            year_end_names(run, "year-end")
            step += 1
            what, _, books = states[step]
        if month.year != "85":
            run.today = month.year + "0106"
        label = month.report_date
        mmdd = "%02d%02d" % (month.number, int(re.search(r" (\d+),", label).group(1)))
        keys = start_keys()
        if month.number == 1 and month.year == "85":
            # Choice 9 once, as the manual's first month does; every later
            # start takes the bank by itself (the chart has no account 100).
            keys += "# the checking account\n9\n101<CR>\n"
        saved = 0
        for e in month.entries:
            keys += "# %s %s %s\n" % (e.kind, e.date, e.memo) + entry_keys(e)
            saved += 0 if e.abandoned else 1
        keys += f4_keys(month.number)
        keys += "# the posting run\n" + report_keys("5", label) + "<CR>\n<F10>\n"
        printed, frames = run.session("post-%s-%02d" % (month.year, month.number), keys)
        compare_f4(label, frames, books, month.number)
        if "9.  CHECK ACCOUNT NO. 101" not in frames or "9.  CHECK ACCOUNT NO. 100" in frames:
            fail("%s: the menu does not draw checks on the bank account 101" % label)
        compare_master(label, os.path.join(books_dir, BOOKS + ".NMF"), books)
        compare_lists(label, printed, books)
        if ledger_items(printed) != saved:
            fail("%s: the transaction ledger lists %d entries, %d were saved" % (label, ledger_items(printed), saved))
        if month.year == "85" and month.number == 6:
            # Once in the year the renames by hand, the manual's other way.
            renames_by_hand(run, label, mmdd, month.year)
        else:
            close_period(run, label, mmdd, month.year)
        year_files.append("TR%s.%s" % (mmdd, month.year))
        compare_master(label + ", closed", os.path.join(books_dir, BOOKS + ".MRF"), books)
        zq_check(run, label + ", closed")
        if month.year == "85":
            month_books.append((month.number, books))
        else:
            hledger_balances(run, "the new year's export", "MR0131.86", ["TR0131.86"], [(1, books)])
        step += 1

        if month.year == "85" and month.number % 3 == 0:
            quarter = month.number // 3
            printed, _ = run.session("quarter-%d" % quarter, start_keys() + statements_keys(label) + "<F10>\n")
            keep_report("statements-q%d.txt" % quarter, printed, update)
            compare_statements("quarter %d" % quarter, printed, books)
        if month.year == "85" and month.number == 12:
            printed, _ = run.session("ledger", start_keys() + ledger_keys(label, year_master, year_files) +
                                     "<F10>\n")
            keep_report("general-ledger.txt", printed, update)
            compare_ledger("the year's general ledger", printed, books)
            hledger_balances(run, "the year's export", year_master, year_files, month_books)

    if failures:
        print("%d failures; the books are in %s" % (len(failures), root))
        return 1
    if not keep:
        shutil.rmtree(root)
    print("a year of books kept by keys and commands agrees with balances.py")
    return 0


if __name__ == "__main__":
    sys.exit(main())
