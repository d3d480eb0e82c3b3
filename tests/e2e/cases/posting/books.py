"""Writes the books of the ZQ-POSTG end-to-end cases in the record formats of
the system, independently of the programs: run parameters and company
definition (fixed records of 254 bytes), chart file, master and
current-balances files (sequential), transaction file (fixed records of 255
bytes).  The expected balances of each case are typed in by hand in
make_cases.py; this module only turns them into bytes."""

from decimal import Decimal
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from records import END_OF_DATA as EOD, end_of_data, general_form, item  # noqa: E402,F401
from records import fixed_file as fixed, sequential_file as sequential  # noqa: E402,F401

# The names these books have always used for the data's end and the number form.
blocks = end_of_data
number = general_form


def run_parameters(drive, name, date, mode) -> bytes:
    return fixed([[drive, name, date, mode]], 254)


def company(name, address, city, state, zipcode) -> bytes:
    return fixed([[name, address, city, state, zipcode]], 254)


def chart(assets, liabilities, equity, revenue, expenses) -> bytes:
    records = []
    for entries in (assets, liabilities, equity, revenue, expenses):
        records.append([len(entries)])
        records.extend([[e] for e in entries])
    return sequential(records)


def code(entry: str) -> str:
    return entry[:4]


def master(chart_classes, balances, months) -> bytes:
    """balances: {code: amount} for classes 1-3; months: {(code, month): amount}."""
    assets, liabilities, equity, revenue, expenses = chart_classes
    records = []
    for entries in (assets, liabilities, equity):
        records.extend([[code(e), Decimal(str(balances.get(code(e), 0)))] for e in entries])
    for m in range(1, 13):
        for entries in (revenue, expenses):
            records.extend([[code(e), Decimal(str(months.get((code(e), m), 0)))] for e in entries])
    return sequential(records)


def entry_body(date, kind, check, memo, amount, splits) -> str:
    """Everything of an entry after its 8-character header."""
    text = date + kind + check + "*" + memo + "*" + amount + "*"
    for account, value in splits:
        text += account + "=" + value + "*"
    return text + "*"


def transaction_file(bodies, record_limit=250, empty_first=False) -> bytes:
    """Packs entries into records the way transaction entry does: an entry
    that would take a record past 250 characters starts the next one.  With
    empty_first, record 1 holds an empty text (a damaged file)."""
    records, text, number_in_record = ([""] if empty_first else []), "", 0
    for body in bodies:
        length = 8 + len(body)
        if len(text) + length > record_limit:
            records.append(text)
            text, number_in_record = "", 0
        number_in_record += 1
        record_no = len(records) + 1
        text += "%03d%02d%03d" % (record_no, number_in_record, length) + body
    if text:
        records.append(text)
    return fixed([[r] for r in records], 255)


# The cases whose before/ folders were written (see case_books.share).
WRITTEN_CASES = set()


def write(folder, name, data: bytes):
    if os.path.basename(os.path.normpath(folder)) == "before":
        WRITTEN_CASES.add(os.path.dirname(os.path.normpath(folder)))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
