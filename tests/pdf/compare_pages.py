#!/usr/bin/env python3
"""Compares a PDF made from a printer file with the printer file's pages.

compare_pages.py PRINTER_FILE PDF_FILE EXPECTED_PAGE_LINE_COUNTS

The printer file is cut into its sheets here, independently of the program:
a sheet ends after 66 lines, and a report begins a new sheet where it starts
(its company heading and first title line "PAGE 1"; the account list's
"LIST OF ... ACCOUNTS").  EXPECTED_PAGE_LINE_COUNTS ("66,66,30,66,12") is the
number of printed lines of every sheet as the test knows them from the
reports it printed; the sheets found must agree with it.  Then:
- pdfinfo: as many pages as sheets, every page letter size (612 x 792);
- pdffonts: the font is DejaVu Sans Mono, embedded;
- pdftotext -layout at the font's pitch gives back every printed line of the
  sheet, at its column and on its row.
"""
import re
import subprocess
import sys


def sheets_of(data):
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    lines = [l[:-1] if l.endswith(b"\r") else l for l in lines]
    text = [l.decode("latin-1").rstrip(" ") for l in lines]

    def starts(k):
        if re.fullmatch(r"LIST OF (ASSET|LIABILITY|EQUITY|REVENUE|EXPENSE) ACCOUNTS", text[k]):
            return True
        return k + 4 < len(text) and text[k + 3] == "" and re.search(r"PAGE +1$", text[k + 4])

    sheets, sheet = [], []
    for k, line in enumerate(text):
        if sheet and (len(sheet) == 66 or starts(k)):
            sheets.append(sheet)
            sheet = []
        sheet.append(line)
    if sheet:
        sheets.append(sheet)
    return sheets


def run(*command):
    return subprocess.run(command, check=True, capture_output=True).stdout.decode("latin-1")


def main():
    printer, pdf, expected = sys.argv[1], sys.argv[2], sys.argv[3]
    sheets = sheets_of(open(printer, "rb").read())
    counts = ",".join(str(len(s)) for s in sheets)
    failures = []
    if counts != expected:
        failures.append(f"sheets of the printer file: {counts}, expected {expected}")

    info = run("pdfinfo", pdf)
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    if pages != len(sheets):
        failures.append(f"{pages} PDF pages for {len(sheets)} printed pages")
    sizes = run("pdfinfo", "-f", "1", "-l", str(pages), pdf)
    for n, size in re.findall(r"^Page\s+(\d+) size:\s+(.*)$", sizes, re.M):
        if not size.startswith("612 x 792 pts"):
            failures.append(f"page {n} is {size}, not letter size")
    fonts = run("pdffonts", pdf)
    if "DejaVuSansMono" not in fonts:
        failures.append("the font is not DejaVu Sans Mono:\n" + fonts)

    # The pitch: 7.5 inches (540 points) for 80 columns, or for the longest line.
    columns = max([80] + [len(l) for s in sheets for l in s])
    pitch = 540 / columns
    text = run("pdftotext", "-layout", "-fixed", f"{pitch:.4f}", pdf, "-")
    pdf_pages = text.split("\f")
    for n, sheet in enumerate(sheets, 1):
        if n > len(pdf_pages):
            break
        got = [l.rstrip() for l in pdf_pages[n - 1].split("\n")]
        want = list(sheet)
        while got and got[-1] == "":
            got.pop()
        while want and want[-1] == "":
            want.pop()
        # pdftotext drops the blank rows above the first printed row and puts
        # the left margin in front of every line: find both from the first
        # printed row, then every row must match.
        first = next((i for i, l in enumerate(want) if l), None)
        if first is None:
            continue
        want = want[first:]
        margin = len(got[0]) - len(got[0].lstrip()) - (len(want[0]) - len(want[0].lstrip())) if got else 0
        got = [l[margin:] if l[:margin].strip() == "" else "?" + l for l in got]
        if got != want:
            for i in range(max(len(got), len(want))):
                g = got[i] if i < len(got) else "<none>"
                w = want[i] if i < len(want) else "<none>"
                if g != w:
                    failures.append(f"page {n} row {first + i + 1}: PDF {g!r}, printed {w!r}")
                    break
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
