"""The record syntax of the system's files, written byte for byte and
independently of the programs, for every generator of case books and
expected results and for the benchmark: items (strings in double quotes,
numbers in the general form), records ended by CR LF, fixed-length records
padded with blanks, and the data ended by code 26 filling out the last block
of 128 bytes."""

from decimal import Decimal

CRLF = b"\r\n"
END_OF_DATA = b"\x1a"


def end_of_data(data: bytes) -> bytes:
    """Code 26 after the data, up to the end of its 128-byte block: at least
    one when the data end on a block's end.  An empty file stays empty."""
    if not data:
        return data
    return data + END_OF_DATA * (128 - len(data) % 128)


def general_form(value) -> str:
    """The general number form of record files (12 significant digits):
    plain digits from 0.01 up to 1E12, an exponent otherwise."""
    value = Decimal(str(value)) if not isinstance(value, Decimal) else value
    if value == 0:
        return "0"
    value = +value.normalize()
    sign = "-" if value < 0 else ""
    value = abs(value)
    if Decimal("0.01") <= value < Decimal("1E12"):
        text = format(value, "f")
        if "." in text:
            text = text.rstrip("0").rstrip(".")
        return sign + text
    digits, exponent = value.as_tuple().digits, value.adjusted()
    mantissa = "".join(map(str, digits)).rstrip("0") or "0"
    if len(mantissa) > 1:
        mantissa = mantissa[0] + "." + mantissa[1:]
    exp_sign = "-" if exponent < 0 else ""
    return f"{sign}{mantissa}E{exp_sign}{abs(exponent):02d}"


def item(value) -> str:
    """One item: a string in double quotes, a whole number as it is, any
    other number in the general form."""
    if isinstance(value, str):
        assert '"' not in value, value
        return '"' + value + '"'
    if isinstance(value, int):
        return str(value)
    return general_form(value)


def record_text(values) -> str:
    return ",".join(item(v) for v in values)


def sequential_file(records) -> bytes:
    """A sequential file: one line per record."""
    return end_of_data(b"".join(record_text(r).encode("latin-1") + CRLF for r in records))


def fixed_file(records, length) -> bytes:
    """A fixed-length file: each record padded with blanks to `length`
    bytes, its CR LF included."""
    out = b""
    for r in records:
        text = record_text(r).encode("latin-1")
        assert len(text) <= length - 2, text
        out += text + b" " * (length - 2 - len(text)) + CRLF
    return end_of_data(out)
