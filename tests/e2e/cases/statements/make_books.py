#!/usr/bin/env python3
"""Writes the books of the ZQ-STMNT end-to-end cases into each case's
before/ folder: the run-parameter file ZQ-.DEF, the company definition file
(.DEF), the chart file (.ACT) and the master file (.MRF), in the record
syntax the system writes (CR LF, fixed records padded with blanks, code 26
filling out the last 128-byte block), through tests/e2e/records.py.

Run it from this folder after changing the books; the expected outputs of
the cases are then checked again by hand.
"""
from decimal import Decimal
from pathlib import Path
import shutil
import sys

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))
import case_books  # noqa: E402
from records import RUN_PARAMETERS_LENGTH, fixed_file, sequential_file as sequential  # noqa: E402

HERE = Path(__file__).resolve().parent


def fixed(rows, length=RUN_PARAMETERS_LENGTH) -> bytes:
    return fixed_file(rows, length)


# The cases whose before/ folders were written (see case_books.share).
WRITTEN_CASES = set()


class Books:
    """A company's books: chart entries per class and their amounts."""

    def __init__(self, name="ACME", drive="B:", date="JUNE 30, 1985"):
        self.name, self.drive, self.date = name, drive, date
        self.company = ("ACME TRADING CO", "12 HARBOR ROAD", "SPRINGFIELD", "IL", "62701")
        self.classes = {c: [] for c in range(1, 6)}  # (entry, amount or 12 months)

    def account(self, entry, amount=0):
        account_class = int(entry[0])
        if account_class >= 4 and not isinstance(amount, (list, tuple)):
            amount = [amount] + [0] * 11
        if account_class >= 4:
            amount = list(amount) + [0] * (12 - len(amount))
        self.classes[account_class].append((entry, amount))
        return self

    def chart_records(self):
        for c in range(1, 6):
            yield (len(self.classes[c]),)
            for entry, _ in self.classes[c]:
                yield (entry,)

    def master_records(self):
        for c in (1, 2, 3):
            for entry, amount in self.classes[c]:
                yield (entry[:4], Decimal(str(amount)))
        for month in range(12):
            for c in (4, 5):
                for entry, amounts in self.classes[c]:
                    yield (entry[:4], Decimal(str(amounts[month])))

    def write(self, case, master=None, company=True, parameters=True, chart=True):
        before = HERE / case / "before"
        WRITTEN_CASES.add(str(HERE / case))
        if before.exists():
            shutil.rmtree(before)
        before.mkdir(parents=True)
        if parameters:
            (before / "ZQ-.DEF").write_bytes(
                fixed([(self.drive, self.name, self.date, 2)]))
        if company and self.company:
            (before / f"{self.name}.DEF").write_bytes(fixed([self.company]))
        if chart:
            (before / f"{self.name}.ACT").write_bytes(
                sequential(self.chart_records()))
        records = list(self.master_records()) if master is None else master
        (before / f"{self.name}.MRF").write_bytes(sequential(records))


def trading(date="JUNE 30, 1985", cash="16900.75", retained="20000", months=True,
            company=True):
    """The trading company: contra assets in the current and fixed groups,
    an intangible asset, short- and long-term liabilities, capital stock and
    retained earnings.  With `months` the master holds the first half year's
    revenue and expenses (net income 4,400.75); without, it is the master
    written by the year-end close."""
    books = Books(date=date)
    if not company:
        books.company = None
    zero = [0] * 12
    (books
        .account("110 CCASH IN BANK", cash)
        .account("120 CACCOUNTS RECEIVABLE", "8240.5")
        .account("125ACALLOWANCE FOR BAD DEBTS", "-412.25")
        .account("130 CINVENTORY", "15300")
        .account("150 FEQUIPMENT", "24000")
        .account("150AFACCUM DEPR EQUIPMENT", "-6000")
        .account("160 FVEHICLES", "18500")
        .account("170 IGOODWILL", "5000")
        .account("210 SACCOUNTS PAYABLE", "6120.75")
        .account("220 SPAYROLL TAXES PAYABLE", "1007.5")
        .account("250 LBANK LOAN", "20000")
        .account("310  CAPITAL STOCK", "30000")
        .account("320 RRETAINED EARNINGS", retained)
        .account("410 SALES",
                 ["8000", "7500.5", "9200", "8800.25", "9900", "10100"] if months else zero)
        .account("420 SERVICE INCOME", [0, "1200", 0, 0, "800"] if months else zero)
        .account("430 INTEREST INCOME", [0, 0, "12.34", 0, 0, "-12.34"] if months else zero)
        .account("510 COST OF GOODS SOLD",
                 ["4000", "3800", "4600", "4400", "5000", "5100"] if months else zero)
        .account("520 WAGES", ["3000"] * 6 if months else zero)
        .account("530 RENT", ["1000"] * 6 if months else zero)
        .account("540 OFFICE SUPPLIES", ["45.67", 0, "123.45", 0, 0, "30.88"] if months else zero)
        .account("550 LOSS ON DISPOSAL", zero))
    return books


def year_end():
    return trading(date="DECEMBER 31, 1985", retained="24400.75", months=False)


def page_break_books():
    """A balance sheet of exactly 55 lines on paper: the heading (6 lines)
    and 49 body lines, with 10 asset, 6 liability and 4 equity lines."""
    books = Books(date="MARCH 31, 1985")
    (books
        .account("110 CCASH", "5000")
        .account("115 CPETTY CASH", "150")
        .account("120 CACCOUNTS RECEIVABLE", "7300")
        .account("125ACALLOWANCE FOR BAD DEBTS", "-300")
        .account("130 CINVENTORY", "9850")
        .account("140 CPREPAID INSURANCE", 0)
        .account("150 FEQUIPMENT", "12000")
        .account("150AFACCUM DEPR EQUIPMENT", "-2500")
        .account("160 FBUILDING", "40000")
        .account("170 IGOODWILL", "3000")
        .account("175 IPATENTS", "1500")
        .account("210 SACCOUNTS PAYABLE", "4200")
        .account("215 SACCRUED WAGES", "800")
        .account("220 SPAYROLL TAXES PAYABLE", "600")
        .account("230 SSALES TAX PAYABLE", "400")
        .account("250 LBANK LOAN", "25000")
        .account("260 LMORTGAGE", "15000")
        .account("310  CAPITAL STOCK", "20000")
        .account("320 RRETAINED EARNINGS", "8000")
        .account("330  PAID-IN CAPITAL", "2500")
        .account("340  TREASURY STOCK", "-500")
        .account("410 SALES", ["4000", "4500", "3500"])
        .account("510 PURCHASES", ["2500", "2500", "2000"])
        .account("520 WAGES", ["1500", "1500", "2000"]))
    return books


def threshold_books():
    """Amounts just below and at 0.005: 0.004 is zero, 0.005 is not, and
    the books are out of balance by exactly 0.005."""
    books = Books(date="JANUARY 31, 1985")
    (books
        .account("110 CCASH", "100.005")
        .account("120 CACCOUNTS RECEIVABLE", "4E-03")
        .account("125ACALLOWANCE FOR BAD DEBTS", "-4E-03")
        .account("130 CDEPOSITS", "5E-03")
        .account("150 FEQUIPMENT", "4.9999E-03")
        .account("150AFACCUM DEPR EQUIPMENT", "-4.9E-03")
        .account("210 SACCOUNTS PAYABLE", "-5E-03")
        .account("250 LBANK LOAN", "4E-03")
        .account("310  CAPITAL STOCK", "100.01")
        .account("320 RRETAINED EARNINGS", "-4E-03")
        .account("410 SALES", ["100", "-99.996"])
        .account("420 FEES", [0] * 11 + ["5E-03"])
        .account("510 SUPPLIES", ["-5E-03"])
        .account("520 POSTAGE", ["3E-03", 0, 0, "1E-03"]))
    return books


def over_threshold_books():
    """Out of balance by -0.0051: just over the threshold."""
    books = Books(date="JANUARY 31, 1985")
    (books
        .account("110 CCASH", "249.9949")
        .account("310  CAPITAL STOCK", "250")
        .account("320 RRETAINED EARNINGS", 0)
        .account("410 SALES", 0)
        .account("510 SUPPLIES", 0))
    return books


def empty_group_books():
    """Groups without accounts or with only zero balances, an asset and a
    liability whose type fits no group, a liability with the contra mark
    (printed at column 5 like every liability), no revenue or expense
    accounts, and no company definition file."""
    books = Books(date="")
    books.company = None
    (books
        .account("110 CCASH", "500")
        .account("150 FEQUIPMENT", 0)
        .account("170 IGOODWILL", 0)
        .account("180 XSUSPENSE", "75")
        .account("210ASCONTRA MARKED LIABILITY", "20")
        .account("290 XODD LIABILITY", "10")
        .account("310  CAPITAL STOCK", 0)
        .account("320 RRETAINED EARNINGS", 0))
    return books


def no_retained_books():
    """Equity without an account of type "R"."""
    books = Books(date="MARCH 31, 1985")
    (books
        .account("110 CCASH", "9500")
        .account("210 SACCOUNTS PAYABLE", "1000")
        .account("310  CAPITAL STOCK", "10000")
        .account("330  DRAWINGS", "-2000")
        .account("410 SALES", [0, 0, "3000"])
        .account("520 WAGES", [0, 0, "2500"]))
    return books


def without(books, code):
    """The same books with one account taken out of the chart."""
    for c in books.classes:
        books.classes[c] = [a for a in books.classes[c] if a[0][:4] != code]
    return books


def with_account(books, after, entry, amount):
    """The same books with an account inserted into the chart after `after`."""
    c = int(entry[0])
    accounts = books.classes[c]
    at = next(i for i, a in enumerate(accounts) if a[0][:4] == after) + 1
    accounts.insert(at, (entry, amount))
    return books


def write_all():
    trading().write("mid_year_screen")
    trading().write("mid_year_printer_pausing")
    trading().write("esc_at_page_prompt")
    year_end().write("balanced_printer_continuous")
    year_end().write("keys_during_printing")
    year_end().write("esc_during_printing")
    page_break_books().write("page_break_at_end")
    page_break_books().write("esc_during_page_fill")
    threshold_books().write("threshold_exactly")
    over_threshold_books().write("threshold_just_over")
    over_threshold_books().write("esc_at_notice_and_note")
    books = empty_group_books()
    books.write("empty_groups", company=False)
    no_retained_books().write("no_retained_account")
    # Master files written for another chart.
    master = list(trading().master_records())
    with_account(trading(), "110 ", "115 CPETTY CASH", "150").write(
        "master_lacks_account", master=master)
    without(trading(), "550 ").write("master_has_extra_account", master=master)
    trading().write("short_master", master=master[:13 + 6 * 8 + 3])
    trading().write("missing_master")
    (HERE / "missing_master" / "before" / "ACME.MRF").unlink()
    trading().write("missing_run_parameters", parameters=False)
    case_books.share(WRITTEN_CASES)


if __name__ == "__main__":
    write_all()
