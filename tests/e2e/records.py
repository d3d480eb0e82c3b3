"""The record files of the system, written byte for byte and independently
of the programs, for every generator of case books and expected results and
for the benchmark.

The syntax is the one the library writes (common/record_file.cc,
common/values.cc):
- a record is its items separated by commas; a text item in double quotes
  (written as it is, quotes inside are not doubled), a whole number in
  decimal digits, an amount in the general number form (`general_form`,
  the library's `number_text`);
- a sequential file is its records, each ended by CR LF;
- a fixed file (records of `length` bytes) is its records padded with
  blanks to length - 2, each ended by CR LF;
- on disk the data end with code 26, which fills out the last block of 128
  bytes (at least one code 26; a file without data stays empty).

On top of the syntax, the books of a company: run parameters, company
definition, chart, master file, transaction entries and file.
"""

from decimal import ROUND_HALF_UP, Decimal
import os

CRLF = b"\r\n"
END_OF_DATA = b"\x1a"
BLOCK = 128
RUN_PARAMETERS_LENGTH = 254  # ZQ-.DEF and the company definition file
TRANSACTION_LENGTH = 255     # the transaction file
ENTRY_TEXT_LIMIT = 250       # characters of entries in one transaction record

DIGITS_KEPT = 14   # significant digits of an amount of the system
DIGITS_SHOWN = 12  # significant digits of the general number form


# ---- Record syntax ----

def _significant(value, digits):
    """The value rounded to `digits` significant digits, halves away from 0."""
    if value == 0:
        return value
    exponent = value.adjusted() - digits + 1
    return value.quantize(Decimal(1).scaleb(exponent), rounding=ROUND_HALF_UP)


def general_form(value):
    """The general number form of a record file: 12 significant digits,
    fixed notation for 0.01 <= |value| < 1E12, otherwise exponent notation
    such as 1E12, 1.23456789012E13, 9.99E-03."""
    value = Decimal(value)
    if value == 0:
        return "0"
    # An amount of the system keeps 14 digits; the form shows 12 of them.
    value = _significant(_significant(value, DIGITS_KEPT), DIGITS_SHOWN)
    sign, digit_tuple, exponent = value.as_tuple()
    digits = "".join(map(str, digit_tuple)).rstrip("0")
    exponent += len(digit_tuple) - len(digits)
    scale = len(digits) + exponent  # value = 0.digits x 10^scale
    text = "-" if sign else ""
    if -1 <= scale <= 12:
        if exponent >= 0:
            return text + digits + "0" * exponent
        if scale > 0:
            return text + digits[:scale] + "." + digits[scale:]
        return text + "0." + "0" * -scale + digits
    text += digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    shown = scale - 1  # value = d.ddd x 10^shown
    return text + "E" + ("-" if shown < 0 else "") + "%02d" % abs(shown)


def item(value):
    """One item of a record: a text (str), a whole number (int) or an amount
    (Decimal, or anything Decimal takes)."""
    if isinstance(value, str):
        assert '"' not in value, value
        return '"' + value + '"'
    if isinstance(value, int) and not isinstance(value, bool):
        return str(value)
    return general_form(value)


def record_text(values):
    return ",".join(item(v) for v in values)


def end_of_data(data: bytes) -> bytes:
    """The bytes on disk: the data, then code 26 up to the end of the block
    (always at least one).  No data stays no bytes."""
    if not data:
        return data
    return data + END_OF_DATA * (BLOCK - len(data) % BLOCK)


def sequential_data(records) -> bytes:
    """The records of a sequential file, without the end of data."""
    return b"".join(record_text(r).encode("latin-1") + CRLF for r in records)


def fixed_data(records, length) -> bytes:
    """The records of a fixed file, without the end of data."""
    out = b""
    for r in records:
        text = record_text(r).encode("latin-1")
        if len(text) > length - 2:
            raise ValueError("record longer than %d: %r" % (length - 2, text))
        out += text.ljust(length - 2) + CRLF
    return out


def sequential_file(records) -> bytes:
    return end_of_data(sequential_data(records))


def fixed_file(records, length) -> bytes:
    return end_of_data(fixed_data(records, length))


# ---- The books ----

def run_parameters(drive, name, date, mode=2) -> bytes:
    """ZQ-.DEF: the drive and name of the books, the report date, the run mode."""
    return fixed_file([[drive, name, date, mode]], RUN_PARAMETERS_LENGTH)


def company_file(name, address, city, state, zip_code) -> bytes:
    """The company definition file (<books>.DEF)."""
    return fixed_file([[name, address, city, state, zip_code]], RUN_PARAMETERS_LENGTH)


def chart_file(classes) -> bytes:
    """The chart file (<books>.ACT): for each of the five classes the number
    of its entries, then the entries."""
    records = []
    for entries in classes:
        records.append([len(entries)])
        records.extend([e] for e in entries)
    return sequential_file(records)


def code(entry):
    """The account code of a chart entry: its first four characters."""
    return entry[:4]


def master_file(classes, balances, months) -> bytes:
    """A master or current-balances file: (code, amount) for every account of
    classes 1-3, then month by month for classes 4 and 5.  balances: {code:
    amount}; months: {(code, month 1-12): amount}; missing ones are 0."""
    records = []
    for entries in classes[:3]:
        records.extend([code(e), Decimal(str(balances.get(code(e), 0)))] for e in entries)
    for month in range(1, 13):
        for entries in classes[3:]:
            records.extend([code(e), Decimal(str(months.get((code(e), month), 0)))]
                           for e in entries)
    return sequential_file(records)


def entry_body(date, kind, check, memo, amount, splits):
    """The text of a transaction entry after its 8-character header: date,
    kind, for a check its number and check account, memorandum, amount and
    the splits as (account code, amount text)."""
    text = date + kind + check + "*" + memo + "*" + amount + "*"
    for account, value in splits:
        text += account + "=" + value + "*"
    return text + "*"


def transaction_records(bodies, record_limit=ENTRY_TEXT_LIMIT, first_record=1):
    """Packs entries into records the way transaction entry does: an entry
    that would take a record past the limit starts the next one; each entry
    has its record number, its number in the record and its length in front."""
    records, text, number_in_record = [], "", 0
    for body in bodies:
        length = 8 + len(body)
        if not records or len(text) + length > record_limit:
            records.append("")
            text, number_in_record = "", 0
        number_in_record += 1
        record_no = first_record - 1 + len(records)
        text += "%03d%02d%03d" % (record_no, number_in_record, length) + body
        records[-1] = text
    return records


def transaction_file(bodies, record_limit=ENTRY_TEXT_LIMIT, empty_first=False) -> bytes:
    """The transaction file of the entries.  With empty_first, record 1 holds
    an empty text (a damaged file) and the entries follow from record 2."""
    if empty_first:
        records = [""] + transaction_records(bodies, record_limit, 2)
    else:
        records = transaction_records(bodies, record_limit)
    return fixed_file([[r] for r in records], TRANSACTION_LENGTH)


def write(folder, name, data: bytes):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
