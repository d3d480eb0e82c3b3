#!/usr/bin/env python3
"""Every month's balances of the year in year.txt, computed from that file
alone by the rules of double entry as the books hold them: asset and expense
amounts are positive debits, liability, equity and revenue amounts positive
credits, and a contra asset holds a negative balance.  A check takes its
amount out of the bank account; a check charged to one liability, equity or
revenue account lowers it.  The year-end close adds revenue less expenses to
retained earnings and starts revenue and expenses again at zero.

Nothing here reads a file of the programs.  Run as a script it prints the
balances after every month (balances.txt beside it is that print, read and
kept as the year's expectation)."""

from decimal import Decimal
import os
import re
import shlex
import sys

# The chart as the test types it in set-up: code, type, description, opening.
CHART = [
    ("101 ", "C", "CHECKING ACCOUNT", "8000.00"),
    ("120 ", "C", "ACCOUNTS RECEIVABLE", "1200.00"),
    ("150 ", "F", "EQUIPMENT", "6000.00"),
    ("150A", "F", "ACCUM DEPRECIATION", "-1000.00"),
    ("201 ", "S", "ACCOUNTS PAYABLE", "700.00"),
    ("250 ", "L", "BANK LOAN", "5000.00"),
    ("301 ", " ", "OWNER CAPITAL", "7500.00"),
    ("350 ", "R", "RETAINED EARNINGS", "1000.00"),
    ("401 ", "", "SALES", None),
    ("410 ", "", "SERVICE FEES", None),
    ("510 ", "", "RENT", None),
    ("520 ", "", "WAGES", None),
    ("530 ", "", "INTEREST", None),
    ("540 ", "", "DEPRECIATION", None),
    ("550 ", "", "SUPPLIES", None),
]
BANK = "101 "
RETAINED = "350 "


def code_of(token):
    """'401@sales' -> '401 ', '150A' -> '150A'."""
    number = token.split("@")[0].upper()
    return number if len(number) == 4 else number + " "


def class_of(code):
    return int(code[0])


class Entry:
    def __init__(self, kind, date, memo, amount, lines, abandoned):
        self.kind, self.date, self.memo = kind, date, memo
        self.amount, self.lines, self.abandoned = amount, lines, abandoned

    @property
    def month(self):
        return int(self.date[:2])


class Month:
    def __init__(self, year, number, report_date):
        self.year, self.number, self.report_date = year, number, report_date
        self.entries = []


def parse_lines(tokens):
    lines = []
    for t in tokens:
        account, amount = t.split("=")
        lines.append((account, Decimal(amount)))
    return lines


def read_year(path):
    """The months of year.txt, each with its entries (abandoned ones kept,
    marked, so that the test can type them)."""
    months, year = [], None
    for raw in open(path):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        words = shlex.split(line)
        abandoned, typo, wrong_date = None, False, None
        while words[0] in ("esc", "ctrl-c", "typo") or words[0].startswith("date-first="):
            if words[0] == "typo":
                typo = True
            elif words[0].startswith("date-first="):
                wrong_date = words[0].split("=")[1]
            else:
                abandoned = words[0]
            words = words[1:]
        if words[0] == "year":
            year = words[1]
        elif words[0] == "month":
            m = re.match(r"month (\d\d) (.*)$", line)
            months.append(Month(year, int(m.group(1)), m.group(2)))
        elif words[0] == "check":
            number, date, payee, amount = words[1:5]
            rest = words[5:]
            if len(rest) == 1 and "=" not in rest[0]:
                lines = [(rest[0], None)]  # one account: the check's amount
            else:
                lines = parse_lines(rest)
            e = Entry("C", date, payee, amount, lines, abandoned)
            e.check_no = number
            e.typo, e.wrong_date = typo, wrong_date
            months[-1].entries.append(e)
        elif words[0] in ("deposit", "adjust"):
            kind = "D" if words[0] == "deposit" else "P"
            date, memo = words[1:3]
            e = Entry(kind, date, memo, None, parse_lines(words[3:]), abandoned)
            e.typo, e.wrong_date = typo, wrong_date
            months[-1].entries.append(e)
        else:
            raise ValueError("year.txt: " + line)
    return months


def postings(entry):
    """The changes an entry makes: (code, signed amount on the account's own
    side).  Also checks the balance rule, so that the year itself is sound."""
    changes = []
    if entry.kind == "C":
        amount = Decimal(entry.amount)
        changes.append((BANK, -amount))
        if entry.lines[0][1] is None:
            code = code_of(entry.lines[0][0])
            changes.append((code, amount if class_of(code) in (1, 5) else -amount))
            return changes
    for account, amount in entry.lines:
        changes.append((code_of(account), amount))
    debits = sum(a for c, a in changes if class_of(c) in (1, 5))
    credits = sum(a for c, a in changes if class_of(c) in (2, 3, 4))
    assert debits == credits, "entry does not balance: %s %s" % (entry.date, entry.memo)
    return changes


class Books:
    def __init__(self):
        self.balance = {}
        self.monthly = {}
        for code, _, _, opening in CHART:
            if class_of(code) <= 3:
                self.balance[code] = Decimal(opening)
            else:
                self.monthly[code] = [Decimal(0)] * 13

    def post(self, entry):
        for code, amount in postings(entry):
            if class_of(code) <= 3:
                self.balance[code] += amount
            else:
                self.monthly[code][entry.month] += amount

    def close_year(self):
        revenue = sum(sum(v) for c, v in self.monthly.items() if class_of(c) == 4)
        expenses = sum(sum(v) for c, v in self.monthly.items() if class_of(c) == 5)
        self.balance[RETAINED] += revenue - expenses
        for code in self.monthly:
            self.monthly[code] = [Decimal(0)] * 13
        return revenue - expenses

    def master_records(self):
        """(code, amount) in the order of the master file."""
        records = [(c, self.balance[c]) for c, *_ in CHART if class_of(c) <= 3]
        for month in range(1, 13):
            records += [(c, self.monthly[c][month]) for c, *_ in CHART if class_of(c) == 4]
            records += [(c, self.monthly[c][month]) for c, *_ in CHART if class_of(c) == 5]
        return records

    def year_total(self, code):
        return sum(self.monthly[code])


def states(path):
    """The books after every step of the year: ('month', Month, Books copy)
    after each month's entries and ('close', None, Books copy) after the
    year-end close, in order."""
    import copy
    books, result = Books(), []
    months = read_year(path)
    for i, month in enumerate(months):
        if i > 0 and month.year != months[i - 1].year:
            books.close_year()
            result.append(("close", None, copy.deepcopy(books)))
        for entry in month.entries:
            if not entry.abandoned:
                books.post(entry)
        result.append(("month", month, copy.deepcopy(books)))
    return result


def money(value):
    return "{:,.2f}".format(value)


def report(path):
    out = []
    for what, month, books in states(path):
        title = "after the year-end close" if what == "close" else "after " + month.report_date
        out.append(title)
        for code, kind, description, _ in CHART:
            if class_of(code) <= 3:
                out.append("  %s %-1s %-20s %14s" % (code, kind, description, money(books.balance[code])))
        for code, kind, description, _ in CHART:
            if class_of(code) >= 4:
                months = " ".join("%d:%s" % (m, money(a)) for m, a in enumerate(books.monthly[code]) if m and a)
                out.append("  %s   %-20s %14s  %s" % (code, description, money(books.year_total(code)), months))
        out.append("")
    return "\n".join(out)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    sys.stdout.write(report(os.path.join(here, "year.txt")))
