#!/usr/bin/env python3
"""Writes the books (before/) of the ledger-sort cases and, for the cases
whose books are generated, their expected work files and printed ledger.

    python3 make_books.py        # from any directory

The small books of the year are written out entry by entry below; their
expected ledger (year_ledger_printer/printer) was checked by hand.  The
large books (1,499, 4,496 and 4,497 sort records) are drawn from a fixed
seed, so the files are the same on every run.
"""

import os
import random
import sys
from decimal import Decimal

import books
from books import (Entry, chart_file, company_file, fixed_file, general_ledger, master_file,
                   master_records_of, run_parameters, sequential_file, transaction_file,
                   work_file, write)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import case_books  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

CHART = [
    ["100 CCHECKING ACCOUNT", "110 CPETTY CASH", "120 CACCOUNTS RECEIVABLE", "150 FEQUIPMENT",
     "150AFACCUM DEPRECIATION"],
    ["200 SACCOUNTS PAYABLE", "250 LBANK LOAN"],
    ["300  CAPITAL STOCK", "310 RRETAINED EARNINGS"],
    ["400 SALES", "410 INTEREST INCOME"],
    ["500 RENT", "510 OFFICE SUPPLIES", "520 WAGES", "530 DEPRECIATION", "540 INSURANCE"],
]
BALANCES = {"100 ": "5000", "110 ": "0", "120 ": "1500", "150 ": "20000", "150A": "-4000",
            "200 ": "800", "250 ": "0", "300 ": "10000", "310 ": "11700"}
# Month 1 is what the general ledger reads; the later months must not count.
MONTHS = {"400 ": ["250", "900"] + ["0"] * 10, "410 ": ["0.004"] + ["7"] * 11,
          "500 ": ["450"] + ["450"] * 11, "520 ": ["0"] + ["300"] * 11}
COMPANY = ("ACME SUPPLY CO", "12 MAIN STREET", "SPRINGFIELD", "IL", "62701")
REPORT_DATE = "DECEMBER 31, 1985"

JANUARY = [
    Entry("C", "01/05/85", "LANDLORD", "450.00", [("500 ", "450.00")], check_no="101"),
    Entry("D", "01/10/85", "CUSTOMER A", "", [("100 ", "1200.00"), ("400 ", "1200.00")]),
    Entry("C", "01/10/85", "OFFICE DEPOT", "125.00", [("510 ", "100.00"), ("520 ", "25.00")],
          check_no="102"),
    Entry("P", "01/31/85", "DEPRECIATION", "", [("150A", "-300.00"), ("530 ", "300.00")]),
    Entry("X", "01/15/85", "VOID", "75.00", [("520 ", "75.00")], check_no="103"),
]
FEBRUARY = [
    Entry("C", "02/01/85", "EQUIPMENT CO", "1000000.00", [("150 ", "1000000.00")],
          check_no="104"),
    Entry("D", "02/15/85", "LOAN", "", [("100 ", "50000.00"), ("250 ", "50000.00")]),
    Entry("C", "02/15/85", "PAYROLL", "150.00", [("520 ", "125.00"), ("520 ", "25.00")],
          check_no="105"),
    Entry("P", "02/20/85", "OLD ACCOUNTS", "", [("130 ", "40.00"), ("590 ", "-40.00")]),
    # Written by another program: a check without "~" and check account.
    Entry("C", "02/20/85", "CASH", "60.00", [("510 ", "60.00")], check_no="106", tilde=False),
]
APRIL = [
    Entry("D", "04/02/85", "CUSTOMER B", "", [("100 ", "12.50"), ("400 ", "12.50")]),
    Entry("C", "04/05/85", "BANK CHARGES", "20.00", [("500 ", "20.00")], check_no="107",
          check_account="110 "),
]

SMALL_FILES = {"TR0131.85": JANUARY, "TR0228.85": FEBRUARY, "TRAPR.85": APRIL}
# Entered in the main menu by the case menu_entries_to_ledger itself, which
# then runs ZQ-GLSRT (menu choice 7) on the file the menu wrote and on the
# February file set aside earlier.  The first check's amount has ten
# characters, so its checking side fills the sort record up to position 21.
MARCH = [
    Entry("C", "03/10/85", "PAYEE A", "1234567.89", [("510 ", "1234567.89")], check_no="2001"),
    Entry("D", "03/05/85", "CASH SALES", "", [("100 ", "200.00"), ("400 ", "200.00")]),
    Entry("C", "03/05/85", "SUPPLIES", "300.00", [("510 ", "200.00"), ("520 ", "100.00")],
          check_no="2002"),
]


def common_books(folder, chart=CHART, balances=BALANCES, months=MONTHS):
    write(os.path.join(folder, "before", "ZQ-.DEF"), run_parameters("A:", "ACME", REPORT_DATE))
    write(os.path.join(folder, "before", "ACME.DEF"), company_file(*COMPANY))
    write(os.path.join(folder, "before", "ACME.ACT"), chart_file(chart))
    write(os.path.join(folder, "before", "START.MRF"), master_file(chart, balances, months))


def small_case(name, files=SMALL_FILES):
    folder = os.path.join(HERE, name)
    common_books(folder)
    for file_name, entries in files.items():
        write(os.path.join(folder, "before", file_name), transaction_file(entries))


# ---- Generated books ----

CODES = [e[:4] for entries in CHART for e in entries] + ["130 "]


def random_amount(rng):
    cents = rng.choice([0, 0, 50, rng.randrange(100)])
    return "%d.%02d" % (rng.randrange(1, 5000), cents)


def random_entry(rng, month, records_left):
    """An entry that gives at most `records_left` sort records."""
    date = "%02d/%02d/85" % (month, rng.randrange(1, 29))
    if records_left < 2:
        return Entry("P", date, "ROUNDING", "", [(rng.choice(CODES), random_amount(rng))])
    kind = rng.choice("CCCDDPX")
    if kind == "X":
        return Entry("X", date, "DELETED", "10.00", [("500 ", "10.00")], check_no="9")
    most = min(10, records_left - (1 if kind == "C" else 0))
    count = rng.randrange(1, most + 1)
    splits = [(rng.choice(CODES), random_amount(rng)) for _ in range(count)]
    if kind == "C":
        return Entry("C", date, "PAYEE %d" % rng.randrange(1000), random_amount(rng), splits,
                     check_no=str(rng.randrange(1, 9999)),
                     check_account=rng.choice(["100 ", "100 ", "110 "]))
    return Entry(kind, date, "SOURCE %d" % rng.randrange(1000), "", splits)


def generated_books(seed, total):
    """Three quarterly transaction files giving exactly `total` sort
    records, in gathering order."""
    rng = random.Random(seed)
    files, made = {}, 0
    for quarter in range(3):
        entries = []
        share = total * (quarter + 1) // 3
        while made < share:
            e = random_entry(rng, quarter * 4 + rng.randrange(1, 5), share - made)
            entries.append(e)
            made += len(e.sort_records())
        files["TRQ%d.85" % (quarter + 1)] = entries
    assert made == total
    return files


def gathered(files):
    return [r for entries in files.values() for e in entries for r in e.sort_records()]


def large_case(name, seed, total):
    folder = os.path.join(HERE, name)
    common_books(folder)
    files = generated_books(seed, total)
    for file_name, entries in files.items():
        write(os.path.join(folder, "before", file_name), transaction_file(entries))
    return folder, gathered(files)


def expected_ledger(records):
    return general_ledger(CHART, master_records_of(CHART, BALANCES, MONTHS), sorted(records),
                          COMPANY, REPORT_DATE)


# ---- Entries no transaction entry writes ----

def headed(record_no, entry_no, entry, length=None):
    """An entry's text with its record header; `length` replaces the true
    length field."""
    body = entry.body()
    return "%03d%02d" % (record_no, entry_no) + (length or "%03d" % (8 + len(body))) + body


GOOD_A = Entry("C", "01/03/85", "GOOD ONE", "10.00", [("510 ", "10.00")], check_no="201")
NOT_REACHED = Entry("D", "01/03/85", "NOT REACHED", "", [("100 ", "1.00"), ("400 ", "1.00")])
GOOD_D = Entry("D", "01/04/85", "GOOD TWO", "", [("100 ", "20.00"), ("400 ", "20.00")])
TOO_LONG = Entry("C", "01/05/85", "TOO LONG", "5.00",
                 [("510 ", "5.00"), ("520 ", "123456789012.50")], check_no="202")
GOOD_G = Entry("P", "01/06/85", "GOOD THREE", "", [("500 ", "7.00"), ("510 ", "-7.00")])
GOOD_H = Entry("D", "01/07/85", "GOOD FOUR", "", [("100 ", "3.00"), ("400 ", "3.00")])
GOOD_I = Entry("C", "01/08/85", "GOOD FIVE", "4.00", [("540 ", "4.00")], check_no="203")
GOOD_J = Entry("P", "01/09/85", "GOOD SIX", "", [("520 ", "8.00"), ("530 ", "-8.00")])
BAD_LINES = [
    # The second entry's length is not a number: the third is not reached.
    headed(1, 1, GOOD_A) + headed(1, 2, GOOD_A, "ABC") + headed(1, 3, NOT_REACHED),
    # The second entry would give a record of 25 characters: neither it nor
    # the entry after it gives any record.
    headed(2, 1, GOOD_D) + headed(2, 2, TOO_LONG) + headed(2, 3, NOT_REACHED),
    headed(3, 1, GOOD_G),
    # A length of 0 at the start of a line: nothing of the line.
    headed(4, 1, NOT_REACHED, "000"),
    # A line too short for a record header: no record and no notice.
    "00501",
    # After the entry a blank, below "0": the line is done, without a notice.
    headed(6, 1, GOOD_H) + " " + headed(6, 2, NOT_REACHED),
    # Five characters after the entry are too few for another entry...
    headed(7, 1, GOOD_I) + "00702",
    # ...six are enough: taken as another entry, whose length is no number.
    headed(8, 1, GOOD_J) + "008020",
]
BAD_LINE_RECORDS = (GOOD_A.sort_records() + GOOD_D.sort_records() + GOOD_G.sort_records() +
                    GOOD_H.sort_records() + GOOD_I.sort_records() + GOOD_J.sort_records())

# An amount beyond the range of the system's numbers: a run-time error while
# the general ledger prints it.
HUGE = [
    Entry("D", "03/01/85", "SALE", "", [("100 ", "5.00"), ("400 ", "5.00")]),
    Entry("P", "03/02/85", "FOREIGN FILE", "", [("520 ", "9E99"), ("530 ", "1.00")]),
]


def main():
    for name in ("year_ledger_printer", "first_page_work_files", "esc_during_output",
                 "master_not_found", "master_not_found_esc", "pause_between_pages",
                 "no_transactions", "short_master"):
        small_case(name)
    write(os.path.join(HERE, "pause_between_pages", "printer"),
          b"\r\n".join(expected_ledger(gathered(SMALL_FILES)).split(b"\r\n")[:66]) + b"\r\n")
    write(os.path.join(HERE, "master_not_found", "printer"), expected_ledger(gathered(SMALL_FILES)))
    write(os.path.join(HERE, "master_not_found_esc", "printer"), b"")
    write(os.path.join(HERE, "no_transactions", "after", "SORT1.$$$"), work_file([], True))
    write(os.path.join(HERE, "short_master", "after", "SORT1.$$$"),
          work_file(sorted(gathered(SMALL_FILES)), True))
    # The master file ends after the liabilities.
    short = master_file(CHART[:2], BALANCES, {})
    write(os.path.join(HERE, "short_master", "before", "START.MRF"), short)

    small_case("def_file_missing")
    os.remove(os.path.join(HERE, "def_file_missing", "before", "ACME.DEF"))
    small_case("run_parameters_missing")
    os.remove(os.path.join(HERE, "run_parameters_missing", "before", "ZQ-.DEF"))

    small_case("bad_entries", {})
    write(os.path.join(HERE, "bad_entries", "before", "TRBAD.85"),
          fixed_file([[line] for line in BAD_LINES], 255))
    write(os.path.join(HERE, "bad_entries", "after", "SORT1.$$$"),
          work_file(sorted(BAD_LINE_RECORDS), True))

    small_case("fatal_error_report", {"TRHUGE.85": HUGE})

    small_case("menu_entries_to_ledger", {"TR0228.85": FEBRUARY})
    folder = os.path.join(HERE, "menu_entries_to_ledger")
    write(os.path.join(folder, "before", "ACME.MRF"), master_file(CHART, BALANCES, MONTHS))
    write(os.path.join(folder, "after", "ACME.TRF"), transaction_file(MARCH))
    write(os.path.join(folder, "printer"),
          general_ledger(CHART, master_records_of(CHART, BALANCES, MONTHS),
                         sorted(gathered({"TR0228.85": FEBRUARY, "ACME.TRF": MARCH})),
                         COMPANY, "MARCH 31, 1985"))

    # A damaged master file whose record for the last expense account has an
    # empty account code: it is not the master file of this chart, and the
    # user gives up with ESC before anything is printed.
    small_case("master_empty_code", {})
    records = master_records_of(CHART, BALANCES, MONTHS)
    records[-1] = ("", Decimal(5))
    rest = [[code, amount] for code, amount in records]
    later = [[e[:4], Decimal(0)] for _ in range(11) for entries in CHART[3:] for e in entries]
    write(os.path.join(HERE, "master_empty_code", "before", "START.MRF"),
          sequential_file(rest + later))
    write(os.path.join(HERE, "master_empty_code", "printer"), b"")
    folder = os.path.join(HERE, "first_page_work_files")
    write(os.path.join(folder, "after", "SORT1.$$$"),
          work_file(sorted(gathered(SMALL_FILES)), True))
    write(os.path.join(HERE, "year_ledger_printer", "printer"),
          expected_ledger(gathered(SMALL_FILES)))

    # 1,499 records: work file 1 full, work file 2 created and left empty.
    folder, records = large_case("sort_1499_work_files", 1499, 1499)
    write(os.path.join(folder, "after", "SORT1.$$$"), work_file(sorted(records), True))
    write(os.path.join(folder, "after", "SORT2.$$$"), work_file([], True))
    folder, records = large_case("sort_1499_ledger", 1499, 1499)
    write(os.path.join(folder, "printer"), expected_ledger(records))

    # 4,496 records, the most a year can have: three work files merged.
    folder, records = large_case("sort_4496_ledger", 4496, 4496)
    write(os.path.join(folder, "printer"), expected_ledger(records))

    # 4,497 records: the third work file fills up and a fourth would be needed.
    folder, records = large_case("capacity_4497", 4497, 4497)
    for k in range(3):
        write(os.path.join(folder, "after", "SORT%d.$$$" % (k + 1)),
              work_file(records[k * 1499:(k + 1) * 1499], False))
    case_books.share(books.WRITTEN_CASES)


if __name__ == "__main__":
    main()
