"""Books for the ledger-sort cases, written byte for byte in the system's
record syntax, and an independent computation of what ZQ-GLSRT makes of
them: the sort records an entry gives, the work files, and the printed
general ledger.

The sort records are derived from each entry's parts (kind, date, check
account, amount, splits), not from its text, so the program's reading of
the transaction file is checked against what was meant to be written.
"""

from decimal import Decimal, ROUND_HALF_UP
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import records as rf  # noqa: E402
from records import CRLF, fixed_file, sequential_file  # noqa: E402,F401


# ---- Transaction entries (the transaction file, record length 255) ----

class Entry:
    """One transaction: kind "C", "D", "P" or "X", date MM/DD/YY, for a check
    its number and the check account code, memorandum, amount text and the
    splits as (account code, amount text)."""

    def __init__(self, kind, date, memo, amount, splits, check_no="", check_account="100 ",
                 tilde=True):
        self.kind, self.date, self.memo, self.amount = kind, date, memo, amount
        self.splits, self.check_no, self.check_account = splits, check_no, check_account
        self.tilde = tilde

    def body(self):
        check = ""
        if self.check_no:
            check = self.check_no + ("~" + self.check_account if self.tilde else "")
        text = self.date + self.kind + check + "*" + self.memo + "*" + (self.amount or "0") + "*"
        text += "".join(code + "=" + amount + "*" for code, amount in self.splits)
        return text + "*"

    def sort_records(self):
        """What the ledger sort must make of the entry (deleted: nothing)."""
        if self.kind == "X":
            return []
        key = self.date[6:8] + self.date[0:2] + self.date[3:5]
        out = []
        if self.kind == "C":
            account = self.check_account if self.tilde else "100 "
            out.append(account + key + "-" + self.amount)
        out += [code + key + amount for code, amount in self.splits]
        return [r.ljust(22) for r in out]


def transaction_records(entries):
    """Packs the entries into records of at most 250 characters, each entry
    with its record number, entry number and length in front."""
    return rf.transaction_records([e.body() for e in entries])


def transaction_file(entries):
    return rf.transaction_file([e.body() for e in entries])


# ---- The other books ----

def run_parameters(drive, name, report_date, mode=2):
    return rf.run_parameters(drive, name, report_date, mode)


def company_file(name, address, city, state, zip_code):
    return rf.company_file(name, address, city, state, zip_code)


def chart_file(classes):
    return rf.chart_file(classes)


def master_file(classes, balances, month_amounts):
    """balances: code -> amount for classes 1-3; month_amounts: code -> list
    of 12 amounts for classes 4-5 (missing codes are zero)."""
    months = {(code, month + 1): amounts[month]
              for code, amounts in month_amounts.items() for month in range(12)}
    return rf.master_file(classes, balances, months)


def work_file(records, sorted_run):
    lines = [[r] for r in records]
    if sorted_run:
        lines.append([""])
    return sequential_file(lines)


# ---- The general ledger as it must be printed ----

def picture(value):
    """The picture "###,###,###.##"."""
    value = Decimal(value).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
    whole, cents = divmod(abs(value), 1)
    text = "{:,}".format(int(whole))
    if value.is_signed():
        text = "-" + text
    assert len(text) <= 11
    return text.rjust(11) + "." + "%02d" % int(cents * 100)


def leading_number(text):
    """The leading number of a text, as the system reads amounts."""
    text = text.lstrip(" ")
    end = 0
    if end < len(text) and text[end] in "+-":
        end += 1
    while end < len(text) and text[end].isdigit():
        end += 1
    if end < len(text) and text[end] == ".":
        end += 1
        while end < len(text) and text[end].isdigit():
            end += 1
    try:
        return Decimal(text[:end])
    except Exception:
        return Decimal(0)


def at(line, column, text):
    """Prints `text` from print column `column` (from 1) on the line."""
    assert len(line) <= column - 1
    return line + " " * (column - 1 - len(line)) + text


class Printer:
    """The report frame of the general ledger on paper, continuous forms:
    55 lines per page, a page full when it holds more than 55 lines, filled
    out to 66 lines; the company heading on page 1 only."""

    def __init__(self, company, report_date):
        self.lines, self.count, self.page = [], 0, 1
        self.company, self.report_date = company, report_date

    def out(self, text):
        self.lines.append(text)
        self.count += 1

    def new_page(self):
        if self.count > 0:
            self.lines += [""] * (65 - self.count + 1)
            self.count = 0
        if self.page <= 1:
            name, address, city, state, zip_code = self.company
            for text in (name, address, city + ", " + state + "  " + zip_code):
                self.out(at("", (80 - len(text)) // 2, text))
            self.out("")
        self.out(at(at("", 12, self.report_date), 67, "PAGE  %d" % self.page))
        self.out("")
        self.page += 1

    def body(self, text):
        self.out(text)
        if self.count > 55:
            self.new_page()

    def bytes(self):
        return b"".join(l.encode("latin-1") + CRLF for l in self.lines)


def general_ledger(classes, master_records, ledger, company, report_date):
    """The printed general ledger: `classes` the chart, `master_records` the
    (code, amount) pairs of the master file in file order, `ledger` the sort
    records in ascending order."""
    p = Printer(company, report_date)
    p.new_page()
    p.body("")
    p.body("")
    stream = list(ledger)

    def code_of(record):
        return record[:4]

    def print_transactions(code, balance):
        line = None
        while stream and code_of(stream[0]) == code:
            record = stream.pop(0)
            amount = leading_number(record[10:])
            date = record[6:8] + "/" + record[8:10] + "/" + record[4:6]
            balance += amount
            if line is None:
                line = at(date, 10 if amount > 0 else 20, picture(amount))
            else:
                line = at(at(line, 40, date), 50 if amount > 0 else 60, picture(amount))
                p.body(line + " ")
                line = None
        if line is not None:
            p.body(line + " ")
        p.body("")
        p.body(at("TOTAL", 67, picture(balance)))
        p.body("")

    def balance_line(text, balance):
        if abs(balance) >= Decimal("0.005"):
            p.body(at("Balance " + text, 67, picture(balance)))
            p.body("")

    position = 0
    for entries in classes:
        for text in entries:
            code, balance = master_records[position]
            position += 1
            while stream and code_of(stream[0]) < code:
                new_code = code_of(stream[0])
                p.body("")
                p.body("New Account " + new_code)
                print_transactions(new_code, Decimal(0))
            if stream and code_of(stream[0]) == code:
                p.body(at("Beginning Balance " + text, 67, picture(balance)))
                p.body("")
                print_transactions(code, Decimal(balance))
            else:
                balance_line(text, Decimal(balance))
    return p.bytes()


def master_records_of(classes, balances, month_amounts):
    """The (code, amount) pairs the general ledger reads: one per account,
    the revenue and expense ones from month 1."""
    out = [(e[:4], Decimal(balances.get(e[:4], 0))) for entries in classes[:3] for e in entries]
    out += [(e[:4], Decimal(month_amounts.get(e[:4], [0] * 12)[0]))
            for entries in classes[3:] for e in entries]
    return out


# The cases whose before/ folders were written (see case_books.share).
WRITTEN_CASES = set()


def write(path, data):
    folder = os.path.dirname(os.path.normpath(path))
    if os.path.basename(folder) == "before":
        WRITTEN_CASES.add(os.path.dirname(folder))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
