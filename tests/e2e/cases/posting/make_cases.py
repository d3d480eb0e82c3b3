"""Writes before/ and after/ of the ZQ-POSTG cases.  The books are small
enough to post by hand; every expected balance below was worked out by hand
from the opening master and the entries (the arithmetic is in the comments)
and is not taken from a run of the program."""

import os
import sys

import books as b

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import case_books  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

ASSETS = ["100 CCHECKING ACCOUNT", "105 CSAVINGS ACCOUNT", "110 CACCOUNTS RECEIVABLE", "150 FEQUIPMENT"]
LIABILITIES = ["200 SACCOUNTS PAYABLE", "250 LBANK LOAN"]
EQUITY = ["300  CAPITAL STOCK", "350 RRETAINED EARNINGS"]
REVENUE = ["400 SALES", "410 OTHER INCOME"]
EXPENSES = ["500 RENT", "510 OFFICE SUPPLIES", "520 WAGES", "530 DEPRECIATION"]
CHART = (ASSETS, LIABILITIES, EQUITY, REVENUE, EXPENSES)

# Opening master: assets 9000 = liabilities 2800 + equity 5700
# + January revenue 1200 - January expenses 700.
OPENING = {"100 ": 5500, "105 ": 1000, "110 ": 0, "150 ": 2500,
           "200 ": 800, "250 ": 2000, "300 ": 4000, "350 ": 1700}
OPENING_MONTHS = {("400 ", 1): 1200, ("500 ", 1): 450, ("520 ", 1): 250}

C, D, P, X = "C", "D", "P", "X"
# The entries in file order (E1 ... E20); the ledger lists them by date.
ENTRIES = [
    ("02/05/85", C, "1001~100 ", "LANDLORD", "450.00", [("500 ", "450.00")]),                 # E1
    ("02/03/85", D, "", "CUSTOMER A", "0", [("100 ", "1200.00"), ("400 ", "1200.00")]),      # E2
    ("02/05/85", P, "", "LOAN PAYMENT", "0", [("250 ", "-500.00"), ("105 ", "-500.00")]),    # E3
    ("02/05/85", C, "1002~100 ", "OFFICE DEPOT", "75.50", [("510 ", "50.00"), ("520 ", "25.50")]),  # E4
    ("02/05/85", C, "950~100 ", "PAYROLL", "300.00", [("520 ", "300.00")]),                  # E5
    ("02/05/85", X, "", "CASH SALE", "0", [("100 ", "99.00"), ("400 ", "99.00")]),           # E6
    ("02/05/85", D, "", "CASH SALE", "0", [("100 ", "80.00"), ("410 ", "80.00")]),           # E7
    ("02/05/85", P, "", "DEPRECIATION", "0", [("150 ", "-100.00"), ("530 ", "100.00")]),     # E8
    ("01/31/85", D, "", "INTEREST", "0", [("105 ", "12.34"), ("410 ", "12.34")]),            # E9
    ("12/31/84", D, "", "YEAR END SALE", "0", [("110 ", "500.00"), ("400 ", "500.00")]),     # E10
    ("02/10/85", P, "", "REFUND", "0", [("510 ", "-10.00"), ("100 ", "10.00")]),             # E11
    ("02/10/85", C, "1003~105 ", "BANK FEE", "15.00", [("500 ", "15.00")]),                  # E12
    ("02/12/85", C, "1004~100 ", "SUPPLIER", "200.00", [("200 ", "-200.00")]),               # E13
    ("02/12/85", P, "", "CORRECTION", "0", [("400 ", "-25.00"), ("110 ", "-25.00")]),        # E14
    ("02/14/85", D, "", "CUSTOMER B", "0", [("100 ", "300.00"), ("110 ", "-300.00")]),       # E15
    ("02/15/85", C, "1005~100 ", "UTILITY CO", "120.00",
     [("500 ", "60.00"), ("510 ", "40.00"), ("530 ", "20.00")]),                              # E16
    ("02/20/85", P, "", "MEMO ONLY", "0", [("300 ", "0"), ("400 ", "0")]),                   # E17
    ("02/20/85", D, "", "OWNER", "0", [("100 ", "1000.00"), ("300 ", "1000.00")]),           # E18
    ("02/25/85", C, "1006~100 ", "EQUIPMENT INC", "900.00", [("150 ", "900.00")]),           # E19
    ("02/28/85", D, "", "CUSTOMER C", "0", [("100 ", "640.00"), ("400 ", "640.00")]),        # E20
]

# Posted by hand (E6 is deleted and posts nothing):
# 100: 5500 -450 +1200 -75.50 -300 +80 +10 -200 +300 -120 +1000 -900 +640 = 6684.50
# 105: 1000 -500 +12.34 -15 (E12 is drawn on 105) = 497.34
# 110: 0 +500 -25 -300 = 175
# 150: 2500 -100 +900 = 3300            assets 10656.84
# 200: 800 -200 = 600;  250: 2000 -500 = 1500     liabilities 2100
# 300: 4000 +0 +1000 = 5000;  350: 1700           equity 6700
# 400: January 1200; February 1200 -25 +0 +640 = 1815; December 500
# 410: January 12.34; February 80                 revenue 3607.34
# 500: January 450; February 450 +15 +60 = 525
# 510: February 50 -10 +40 = 80
# 520: January 250; February 25.50 +300 = 325.50
# 530: February 100 +20 = 120                     expenses 1750.50
# 10656.84 = 2100 + 6700 + 3607.34 - 1750.50
POSTED = {"100 ": "6684.50", "105 ": "497.34", "110 ": 175, "150 ": 3300,
          "200 ": 600, "250 ": 1500, "300 ": 5000, "350 ": 1700}
POSTED_MONTHS = {("400 ", 1): 1200, ("400 ", 2): 1815, ("400 ", 12): 500,
                 ("410 ", 1): "12.34", ("410 ", 2): 80,
                 ("500 ", 1): 450, ("500 ", 2): 525, ("510 ", 2): 80,
                 ("520 ", 1): 250, ("520 ", 2): "325.50", ("530 ", 2): 120}


def case(name):
    return os.path.join(HERE, name)


def common_books(folder, mode=1, date="02/28/85", with_company=True):
    b.write(folder, "ZQ-.DEF", b.run_parameters("A:", "ACME", date, mode))
    if with_company:
        b.write(folder, "ACME.DEF", b.company("ACME SUPPLY CO", "12 MAIN STREET", "SPRINGFIELD", "IL", "62701"))


def main_books(name, **kw):
    before = os.path.join(case(name), "before")
    common_books(before, **kw)
    b.write(before, "ACME.ACT", b.chart(*CHART))
    b.write(before, "ACME.MRF", b.master(CHART, OPENING, OPENING_MONTHS))
    b.write(before, "ACME.TRF", b.transaction_file([b.entry_body(*e) for e in ENTRIES]))
    return before


def posted_after(name):
    after = os.path.join(case(name), "after")
    data = b.master(CHART, POSTED, POSTED_MONTHS)
    b.write(after, "ACME.NMF", data)
    b.write(after, "ACME.CUR", data)



def year_end_books(name, chart_classes, balances, months):
    before = os.path.join(case(name), "before")
    common_books(before, mode=2)
    b.write(before, "ACME.ACT", b.chart(*chart_classes))
    b.write(before, "ACME.MRF", b.master(chart_classes, balances, months))


def year_end_after(name, chart_classes, balances):
    after = os.path.join(case(name), "after")
    data = b.master(chart_classes, balances, {})
    b.write(after, "ACME.NMF", data)
    b.write(after, "ACME.CUR", data)


# Loss year: March revenue 300, June wages 1000.25, so the year's result is
# 300 - 1000.25 = -700.25; assets 7799.75 = 2800 + 5700 + 300 - 1000.25.
LOSS = dict(OPENING, **{"100 ": "4299.75"})
LOSS_MONTHS = {("400 ", 3): 300, ("520 ", 6): "1000.25"}
EQUITY_NO_R = ["300  CAPITAL STOCK", "350  RETAINED EARNINGS"]
EQUITY_TWO_R = ["300  CAPITAL STOCK", "350 RRETAINED EARNINGS", "360 RPRIOR EARNINGS"]


def year_end_cases():
    # Profit: revenue 1200 - expenses (450 + 250) = 500; 350: 1700 + 500 = 2200.
    year_end_books("year_end_profit", CHART, OPENING, OPENING_MONTHS)
    year_end_after("year_end_profit", CHART, dict(OPENING, **{"350 ": 2200}))
    # Loss: 350: 1700 - 700.25 = 999.75.
    year_end_books("year_end_loss", CHART, LOSS, LOSS_MONTHS)
    year_end_after("year_end_loss", CHART, dict(LOSS, **{"350 ": "999.75"}))
    # No retained-earnings account: every balance unchanged, months zero.
    no_r = (ASSETS, LIABILITIES, EQUITY_NO_R, REVENUE, EXPENSES)
    year_end_books("year_end_no_r", no_r, OPENING, OPENING_MONTHS)
    year_end_after("year_end_no_r", no_r, OPENING)
    # Two: each receives the whole profit of 500: 1700 + 500 and 250 + 500.
    two_r = (ASSETS, LIABILITIES, EQUITY_TWO_R, REVENUE, EXPENSES)
    year_end_books("year_end_two_r", two_r, dict(OPENING, **{"360 ": 250}), OPENING_MONTHS)
    year_end_after("year_end_two_r", two_r, dict(OPENING, **{"350 ": 2200, "360 ": 750}))


def failure_cases():
    # No run-parameter file at all: only the accounting files.
    before = os.path.join(case("fail_no_run_parameters"), "before")
    b.write(before, "ACME.ACT", b.chart(*CHART))
    b.write(before, "ACME.MRF", b.master(CHART, OPENING, OPENING_MONTHS))
    # No transaction file; an empty one (size 0 counts as missing).
    for name in ("fail_no_transaction_file", "fail_empty_transaction_file"):
        before = os.path.join(case(name), "before")
        common_books(before)
        b.write(before, "ACME.ACT", b.chart(*CHART))
        b.write(before, "ACME.MRF", b.master(CHART, OPENING, OPENING_MONTHS))
    b.write(os.path.join(case("fail_empty_transaction_file"), "before"), "ACME.TRF", b"")
    # No chart file.
    before = main_books("fail_no_chart")
    os.remove(os.path.join(before, "ACME.ACT"))
    # A chart that ends after the liability entries.
    before = main_books("fail_short_chart")
    b.write(before, "ACME.ACT", b.sequential(
        [[len(ASSETS)]] + [[e] for e in ASSETS] + [[len(LIABILITIES)]] + [[e] for e in LIABILITIES]))
    # No master file.
    before = main_books("fail_no_master")
    os.remove(os.path.join(before, "ACME.MRF"))
    # A master file one record short (the last expense of December).
    before = main_books("fail_short_master")
    data = b.master(CHART, OPENING, OPENING_MONTHS).rstrip(b.EOD)
    data = data[:data.rstrip(b"\r\n").rfind(b"\r\n") + 2]
    b.write(before, "ACME.MRF", b.blocks(data))



# A chart changed after its master file was written: 105 inserted among the
# assets, 260 and 420 added at the end of their classes, equity 320 and
# expense 510 removed.
OLD_CHART = (["100 CCHECKING ACCOUNT", "110 CACCOUNTS RECEIVABLE", "150 FEQUIPMENT"],
             ["200 SACCOUNTS PAYABLE", "250 LBANK LOAN"],
             ["300  CAPITAL STOCK", "320  REMOVED RESERVE", "350 RRETAINED EARNINGS"],
             ["400 SALES", "410 OTHER INCOME"],
             ["500 RENT", "510 OFFICE SUPPLIES", "520 WAGES"])
NEW_CHART = (["100 CCHECKING ACCOUNT", "105 CSAVINGS ACCOUNT", "110 CACCOUNTS RECEIVABLE", "150 FEQUIPMENT"],
             ["200 SACCOUNTS PAYABLE", "250 LBANK LOAN", "260 LNEW LOAN"],
             ["300  CAPITAL STOCK", "350 RRETAINED EARNINGS"],
             ["400 SALES", "410 OTHER INCOME", "420 NEW INCOME"],
             ["500 RENT", "520 WAGES"])
OLD_BALANCES = {"100 ": 5000, "110 ": 300, "150 ": 2500, "200 ": 800, "250 ": 2000,
                "300 ": 4000, "320 ": 111, "350 ": 1700}
OLD_MONTHS = {("400 ", 1): 1200, ("410 ", 1): 10, ("500 ", 1): 450, ("510 ", 1): 77, ("520 ", 1): 250,
              ("400 ", 2): 600, ("410 ", 2): 20, ("500 ", 2): 100, ("510 ", 2): 5, ("520 ", 2): 50}
REALIGN_ENTRIES = [
    ("02/10/85", D, "", "NEW ACCOUNTS", "0", [("105 ", "100.00"), ("420 ", "100.00")]),
    ("02/11/85", P, "", "NEW LOAN", "0", [("100 ", "500.00"), ("260 ", "500.00")]),
]
# Read into the new chart: 105 starts at 0, 260 and 420 at 0, the records of
# 320 and 510 are passed over; every other balance keeps its amount.  Then
# 100: 5000 + 500; 105: 0 + 100; 260: 0 + 500; 420 in February: 0 + 100.
REALIGNED = {"100 ": 5000, "105 ": 0, "110 ": 300, "150 ": 2500, "200 ": 800, "250 ": 2000,
             "260 ": 0, "300 ": 4000, "350 ": 1700}
REALIGNED_MONTHS = {("400 ", 1): 1200, ("410 ", 1): 10, ("500 ", 1): 450, ("520 ", 1): 250,
                    ("400 ", 2): 600, ("410 ", 2): 20, ("500 ", 2): 100, ("520 ", 2): 50}


def realign_cases():
    before = os.path.join(case("realign_post"), "before")
    common_books(before)
    b.write(before, "ACME.ACT", b.chart(*NEW_CHART))
    b.write(before, "ACME.MRF", b.master(OLD_CHART, OLD_BALANCES, OLD_MONTHS))
    b.write(before, "ACME.TRF", b.transaction_file([b.entry_body(*e) for e in REALIGN_ENTRIES]))
    posted = dict(REALIGNED, **{"100 ": 5500, "105 ": 100, "260 ": 500})
    posted_months = {**REALIGNED_MONTHS, ("420 ", 2): 100}
    data = b.master(NEW_CHART, posted, posted_months)
    after = os.path.join(case("realign_post"), "after")
    b.write(after, "ACME.NMF", data)
    b.write(after, "ACME.CUR", data)
    # Year end on the same books: revenue 1200 + 10 + 600 + 20 = 1830, the
    # expenses that reach an account 450 + 250 + 100 + 50 = 850 (the removed
    # 510's 77 and 5 are not the new chart's); 350: 1700 + 980 = 2680.
    before = os.path.join(case("realign_year_end"), "before")
    common_books(before, mode=2)
    b.write(before, "ACME.ACT", b.chart(*NEW_CHART))
    b.write(before, "ACME.MRF", b.master(OLD_CHART, OLD_BALANCES, OLD_MONTHS))
    year_end_after("realign_year_end", NEW_CHART, dict(REALIGNED, **{"350 ": 2680}))


# Accounts removed from the end of a class, and a chart without expenses:
# the groups of the old master file still reach their own months.  In the
# first chart 420 and 590, the last revenue and expense accounts, are gone;
# in the second the chart has no expense accounts and 410 is added at the
# end of the revenue, so each month's group is followed by the next month's.
END_OLD = (["100 CCHECKING ACCOUNT"], ["200 SACCOUNTS PAYABLE"], ["350 RRETAINED EARNINGS"],
           ["400 SALES", "420 REMOVED INCOME"], ["500 RENT", "590 REMOVED EXPENSE"])
END_NEW = (["100 CCHECKING ACCOUNT"], ["200 SACCOUNTS PAYABLE"], ["350 RRETAINED EARNINGS"],
           ["400 SALES"], ["500 RENT"])
END_MONTHS = {("400 ", 1): 100, ("420 ", 1): 7, ("500 ", 1): 40, ("590 ", 1): 9,
              ("400 ", 2): 200, ("420 ", 2): 8, ("500 ", 2): 50, ("590 ", 2): 3,
              ("400 ", 12): 300, ("420 ", 12): 6, ("500 ", 12): 60, ("590 ", 12): 2}
NO_EXPENSE_OLD = (["100 CCHECKING ACCOUNT"], [], ["350 RRETAINED EARNINGS"], ["400 SALES"], [])
NO_EXPENSE_NEW = (["100 CCHECKING ACCOUNT"], [], ["350 RRETAINED EARNINGS"], ["400 SALES", "410 NEW INCOME"], [])
NO_EXPENSE_MONTHS = {("400 ", 1): 100, ("400 ", 2): 200, ("400 ", 12): 300}
END_BALANCES = {"100 ": 1000, "200 ": 300, "350 ": 700}
END_ENTRIES = [("02/10/85", D, "", "CASH SALE", "0", [("100 ", "5.00"), ("400 ", "5.00")])]


def realign_end_cases():
    # 400 keeps 100 / 200 / 300 in January, February and December (February
    # + 5 from the entry); 500 keeps 40 / 50 / 60; the records of 420 and 590
    # post nothing; 100: 1000 + 5.
    # Without expenses: 400 keeps its three months (February + 5), 410 starts
    # at zero in every month.
    for name, old, new, months, posted_months in (
            ("realign_removed_at_end", END_OLD, END_NEW, END_MONTHS,
             {("400 ", 1): 100, ("400 ", 2): 205, ("400 ", 12): 300,
              ("500 ", 1): 40, ("500 ", 2): 50, ("500 ", 12): 60}),
            ("realign_no_expenses", NO_EXPENSE_OLD, NO_EXPENSE_NEW, NO_EXPENSE_MONTHS,
             {("400 ", 1): 100, ("400 ", 2): 205, ("400 ", 12): 300})):
        before = os.path.join(case(name), "before")
        common_books(before)
        b.write(before, "ACME.ACT", b.chart(*new))
        b.write(before, "ACME.MRF", b.master(old, END_BALANCES, months))
        b.write(before, "ACME.TRF", b.transaction_file([b.entry_body(*e) for e in END_ENTRIES]))
        data = b.master(new, dict(END_BALANCES, **{"100 ": 1005}), posted_months)
        after = os.path.join(case(name), "after")
        b.write(after, "ACME.NMF", data)
        b.write(after, "ACME.CUR", data)
        with open(os.path.join(case(name), "keys"), "w") as f:
            f.write("# Printer, continuous forms, notice key.\n<CR>Y<CR>\n")
        with open(os.path.join(case(name), "program"), "w") as f:
            f.write("ZQ-POSTG\n")
        with open(os.path.join(case(name), "status"), "w") as f:
            f.write("3\n")


# Accounts sharing a number, a code held twice, and entries that only a file
# changed by other means could hold.
ODD_CHART = (["100 CCHECKING ACCOUNT", "100ACCHECKING RESERVE", "150 FEQUIPMENT", "150 FEQUIPMENT TWICE"],
             ["200 SACCOUNTS PAYABLE"],
             ["300  CAPITAL STOCK", "350 RRETAINED EARNINGS"],
             ["400 SALES"],
             ["500 RENT", "510 OFFICE SUPPLIES"])
ODD_BALANCES = {"100 ": 1000, "100A": -200, "150 ": 500, "200 ": 100, "300 ": 900}
ODD_ENTRIES = [
    ("03/01/85", C, "101~100A", "CHECK ON RESERVE", "10.00", [("500 ", "10.00")]),
    ("03/02/85", C, "102~199 ", "UNKNOWN BANK", "20.00", [("510 ", "20.00")]),
    ("03/03/85", P, "", "TWICE", "0", [("150 ", "5.00"), ("200 ", "5.00")]),
    ("03/04/85", P, "", "NOT IN CHART", "0", [("530 ", "7.00"), ("100 ", "-7.00")]),
    ("03/05/85", P, "", "BAD CLASS", "0", [("900 ", "8.00"), ("000 ", "9.00"), ("100 ", "-8.00")]),
    ("13/05/85", D, "", "BAD MONTH", "0", [("100 ", "50.00"), ("400 ", "50.00")]),
    ("00/10/85", D, "", "MONTH ZERO", "0", [("100 ", "60.00"), ("400 ", "60.00")]),
]


def odd_entries_case():
    before = os.path.join(case("odd_entries"), "before")
    common_books(before)
    b.write(before, "ACME.ACT", b.chart(*ODD_CHART))
    # The master holds 150 twice, as the chart does; the second one 50.
    records = b.master(ODD_CHART, ODD_BALANCES, {}).replace(b'"150 ",500\r\n"150 ",500', b'"150 ",500\r\n"150 ",50').rstrip(b.EOD)
    b.write(before, "ACME.MRF", b.blocks(records))
    b.write(before, "ACME.TRF", b.transaction_file([b.entry_body(*e) for e in ODD_ENTRIES], empty_first=True))
    # 100: 1000 - 10 (check on 100A credits the first account numbered 100)
    #      - 20 (check account 199 matches no asset: the first asset) - 7 - 8 = 955
    # 150 and its twin: 500 + 5 and 50 + 5; 200: 100 + 5
    # 500 in March: 10; 510 in March: 20; splits 530, 900, 000 and the
    # entries of months 13 and 0 post nothing.
    after = os.path.join(case("odd_entries"), "after")
    data = b.master(ODD_CHART, dict(ODD_BALANCES, **{"100 ": 955, "150 ": 505, "200 ": 105}),
                    {("500 ", 3): 10, ("510 ", 3): 20})
    data = b.blocks(data.replace(b'"150 ",505\r\n"150 ",505', b'"150 ",505\r\n"150 ",55').rstrip(b.EOD))
    b.write(after, "ACME.NMF", data)
    b.write(after, "ACME.CUR", data)


def all_deleted_case():
    entries = [(d, X, "", m, "0", s) for d, _, _, m, _, s in ENTRIES[:3]]
    before = os.path.join(case("post_all_deleted"), "before")
    common_books(before)
    b.write(before, "ACME.ACT", b.chart(*CHART))
    b.write(before, "ACME.MRF", b.master(CHART, OPENING, OPENING_MONTHS))
    b.write(before, "ACME.TRF", b.transaction_file([b.entry_body(*e) for e in entries]))
    data = b.master(CHART, OPENING, OPENING_MONTHS)
    after = os.path.join(case("post_all_deleted"), "after")
    b.write(after, "ACME.NMF", data)
    b.write(after, "ACME.CUR", data)


def two_entries_books(name, months):
    """Exactly two entries, the second dated before the first, posted onto
    the month figures `months`."""
    entries = [ENTRIES[19], ENTRIES[1]]  # 02/28 and then 02/03
    before = os.path.join(case(name), "before")
    common_books(before)
    b.write(before, "ACME.ACT", b.chart(*CHART))
    b.write(before, "ACME.MRF", b.master(CHART, OPENING, months))
    b.write(before, "ACME.TRF", b.transaction_file([b.entry_body(*e) for e in entries]))
    # 100: 5500 + 640 + 1200 = 7340; 400 in February: 640 + 1200 = 1840.
    data = b.master(CHART, dict(OPENING, **{"100 ": 7340}), {**months, ("400 ", 2): 1840})
    after = os.path.join(case(name), "after")
    b.write(after, "ACME.NMF", data)
    b.write(after, "ACME.CUR", data)


def two_entries_case():
    """Exactly two entries, the second dated before the first."""
    two_entries_books("post_two_entries", OPENING_MONTHS)


# Amounts of a month below half a cent are left out of that month's list
# and of its total; the month is listed when all its amounts together reach
# half a cent.  January: 400 holds 1200.003 (listed, printed 1,200.00), 410
# 0.004 (left out): the total is 1200.003, printed 1,200.00 (all amounts
# together, 1200.007, would print 1,200.01).  March: 400 and 410 hold 0.003
# each, together 0.006, so March is listed, with no account and a total of
# zero.  The year's figure of an account adds only its listed amounts: 400
# 1200.003 + 1840 = 3040.003 (printed 3,040.00), 410 none (left out of the
# summary); the summary's total 3040.003.
TINY_MONTHS = {("400 ", 1): "1200.003", ("410 ", 1): "0.004", ("400 ", 3): "0.003",
               ("410 ", 3): "0.003", ("500 ", 1): 450, ("520 ", 1): 250}


def tiny_month_amounts_case():
    """Amounts below half a cent in the month lists (two entries posted)."""
    two_entries_books("post_tiny_month_amounts", TINY_MONTHS)


def many_entries_case():
    """More entries than the 1,500 places of the old key table: 1,600 entries
    of every kind over the whole year.  The expected balances come from the
    entries posted here, independently of the program."""
    import random
    from decimal import Decimal
    rng = random.Random(1600)
    codes = [[e[:4] for e in c] for c in CHART]
    entries = []
    for k in range(1600):
        date = "%02d/%02d/85" % (rng.randint(1, 12), rng.randint(1, 28))
        kind = rng.choice("CCDPX")
        splits = [(rng.choice(codes[rng.randint(0, 4)]), "%d.%02d" % (rng.randint(0, 500), rng.randint(0, 99)))
                  for _ in range(rng.randint(1, 3))]
        check = "%d~%s" % (1000 + k, rng.choice(["100 ", "105 "])) if kind == "C" else ""
        amount = "%d.%02d" % (rng.randint(1, 900), rng.randint(0, 99)) if kind == "C" else "0"
        entries.append((date, kind, check, "ENTRY %d" % k, amount, splits))
    balances = {k: Decimal(v) for k, v in OPENING.items()}
    months = {k: Decimal(v) for k, v in OPENING_MONTHS.items()}
    for date, kind, check, _, amount, splits in entries:
        if kind == "X":
            continue
        month = int(date[:2])
        if kind == "C":
            account = check.split("~")[1]
            balances[account] = balances.get(account, 0) - Decimal(amount)
        for code, value in splits:
            if code[0] in "123":
                balances[code] = balances.get(code, 0) + Decimal(value)
            else:
                months[(code, month)] = months.get((code, month), 0) + Decimal(value)
    before = os.path.join(case("post_many_entries"), "before")
    common_books(before)
    b.write(before, "ACME.ACT", b.chart(*CHART))
    b.write(before, "ACME.MRF", b.master(CHART, OPENING, OPENING_MONTHS))
    b.write(before, "ACME.TRF", b.transaction_file([b.entry_body(*e) for e in entries]))
    data = b.master(CHART, balances, months)
    after = os.path.join(case("post_many_entries"), "after")
    b.write(after, "ACME.NMF", data)
    b.write(after, "ACME.CUR", data)


if __name__ == "__main__":
    for name in ("post_printer", "post_busy_keys", "post_pauses_esc_lists", "post_screen",
                 "ledger_esc", "ledger_esc_at_pause"):
        main_books(name)
        posted_after(name)
    # The current-balances file that the main program left before the run;
    # an aborted ledger must leave it as it is.
    b.write(os.path.join(case("ledger_esc"), "before"), "ACME.CUR",
            b.master(CHART, OPENING, OPENING_MONTHS))
    b.write(os.path.join(case("ledger_esc"), "after"), "ACME.CUR",
            b.master(CHART, OPENING, OPENING_MONTHS))
    os.remove(os.path.join(case("ledger_esc"), "after", "ACME.NMF"))
    # From the main menu: the menu writes the run parameters with the date
    # typed and run mode 1, then the posting run writes its files.
    main_books("from_menu", date="01/01/85")
    posted_after("from_menu")
    b.write(os.path.join(case("from_menu"), "after"), "ZQ-.DEF", b.run_parameters("A:", "ACME", "02/28/85", 1))
    for name in ("NMF", "CUR"):
        os.remove(os.path.join(case("ledger_esc_at_pause"), "after", "ACME." + name))
    os.rmdir(os.path.join(case("ledger_esc_at_pause"), "after"))
    # Without the company definition and with a run mode other than 1 or 2.
    main_books("post_no_company_mode_7", mode=7, with_company=False)
    posted_after("post_no_company_mode_7")
    year_end_cases()
    failure_cases()
    realign_cases()
    realign_end_cases()
    odd_entries_case()
    all_deleted_case()
    two_entries_case()
    tiny_month_amounts_case()
    many_entries_case()
    case_books.share(b.WRITTEN_CASES)
