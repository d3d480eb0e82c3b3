"""The books of the ZQ-POSTG end-to-end cases in the record formats of the
system, independently of the programs: run parameters and company
definition (fixed records of 254 bytes), chart file, master and
current-balances files (sequential), transaction file (fixed records of 255
bytes), all written by the record writers of tests/e2e/records.py.
The expected balances of each case are typed in by hand in make_cases.py;
this module only turns them into bytes."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import records as rf  # noqa: E402
from records import (END_OF_DATA as EOD, code, entry_body, item,  # noqa: E402,F401
                     sequential_file as sequential, transaction_file)

# The name these books have always used for the data's end.
blocks = rf.end_of_data


def fixed(records, length) -> bytes:
    return rf.fixed_file(records, length)


def run_parameters(drive, name, date, mode) -> bytes:
    return rf.run_parameters(drive, name, date, mode)


def company(name, address, city, state, zipcode) -> bytes:
    return rf.company_file(name, address, city, state, zipcode)


def chart(assets, liabilities, equity, revenue, expenses) -> bytes:
    return rf.chart_file((assets, liabilities, equity, revenue, expenses))


def master(chart_classes, balances, months) -> bytes:
    """balances: {code: amount} for classes 1-3; months: {(code, month): amount}."""
    return rf.master_file(chart_classes, balances, months)


# The cases whose before/ folders were written (see case_books.share).
WRITTEN_CASES = set()


def write(folder, name, data: bytes):
    if os.path.basename(os.path.normpath(folder)) == "before":
        WRITTEN_CASES.add(os.path.dirname(os.path.normpath(folder)))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
