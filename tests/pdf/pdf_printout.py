#!/usr/bin/env python3
"""Printed reports as PDF, end to end.

pdf_printout.py BIN_DIR CASES_DIR

Runs four end-to-end cases of the programs one after another with ZQ_PRINTER
naming a PDF: the posting run with its ledger and balance lists, the
statements, the general ledger and the menu's account lists.  Their printed
text, which each case knows exactly (its "printer" file), must reach the text
file beside the PDF byte for byte, and the PDF must hold every printed page:
each report has pages of 66 lines and a short last page, and the next report
starts on a page of its own.  Then "zq pdf" turns the same text file, and a
printer file with lines over 80 characters, into PDFs checked the same way.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
import case_books  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ESCAPES = {"CR": "\r", "ENTER": "\r", "ESC": "\x1b", "^C": "\x03", "BS": "\x08", "F1": ";",
           "F2": "<", "F3": "=", "F4": ">", "F10": "D", "BUSY": "\x01", "LT": "<",
           "QUOTE": '"', "STAR": "*"}


def keys_of(text):
    keys = ""
    for line in text.split("\n"):
        if line.startswith("#"):
            continue
        keys += re.sub(r"<([^>]+)>", lambda m: ESCAPES[m.group(1)], line.replace("\r", ""))
    return keys.encode("latin-1")


def sheet_sizes(printout):
    """The page sizes of one printout: 66-line pages and a short last one; the
    account lists of the menu each start on a page of their own."""
    lines = printout.split(b"\r\n")[:-1]
    starts = [i for i, l in enumerate(lines) if re.fullmatch(rb"LIST OF [A-Z]+ ACCOUNTS", l)] or [0]
    sizes = []
    for a, b in zip(starts, starts[1:] + [len(lines)]):
        n = b - a
        sizes += [66] * (n // 66) + ([n % 66] if n % 66 else [])
    return sizes


def compare(printer, pdf, sizes):
    result = subprocess.run([sys.executable, os.path.join(HERE, "compare_pages.py"), printer, pdf,
                             ",".join(map(str, sizes))], capture_output=True, text=True)
    if result.returncode != 0:
        print(f"{pdf}:\n{result.stdout}{result.stderr}")
        return False
    return True


def main():
    bin_dir, cases = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    ok = True
    work = tempfile.mkdtemp(prefix="zq-pdf-")
    try:
        pdf = os.path.join(work, "reports.pdf")
        text = os.path.join(work, "reports.txt")
        expected_text = b""
        sizes = []
        for case in ["posting/post_printer", "statements/balanced_printer_continuous",
                     "ledger_sort/year_ledger_printer", "menu/lists"]:
            source = os.path.join(cases, case)
            books = os.path.join(work, case.replace("/", "-"))
            case_books.lay_out(source, books)
            program = "ZQ-MENU"
            if os.path.exists(os.path.join(source, "program")):
                program = open(os.path.join(source, "program")).read().strip()
            env = dict(os.environ, ZQ_TODAY="850115", ZQ_PRINTER=pdf)
            env.pop("ZQ_SCREEN", None)
            keys = keys_of(open(os.path.join(source, "keys")).read())
            subprocess.run([os.path.join(bin_dir, program)], input=keys, cwd=books, env=env,
                           capture_output=True)
            printout = open(os.path.join(source, "printer"), "rb").read()
            expected_text += printout
            sizes += sheet_sizes(printout)
            if not os.path.exists(pdf):
                print(f"no PDF after {case}")
                ok = False
        if open(text, "rb").read() != expected_text:
            print("the text beside the PDF is not what the programs print")
            ok = False
        ok = compare(text, pdf, sizes) and ok

        # zq pdf on the same printer file gives the same pages.
        again = os.path.join(work, "again.pdf")
        run = subprocess.run([os.path.join(bin_dir, "zq"), "pdf", "--output", again, text],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(f"zq pdf failed: {run.stderr}")
            ok = False
        else:
            ok = compare(text, again, sizes) and ok

        # A printer file whose lines run past column 80 (a long report date in
        # a title line): the lines stay whole, the font is smaller.
        wide = os.path.join(work, "PRINTER.TXT")
        lines = ["SUMMARY LINE %03d" % i + " " * 60 + "%30s" % ("%d.00" % (i * 125)) for i in range(70)]
        open(wide, "wb").write("".join(l + "\r\n" for l in lines).encode())
        run = subprocess.run([os.path.join(bin_dir, "zq"), "pdf"], cwd=work, capture_output=True, text=True)
        if run.returncode != 0 or not os.path.exists(os.path.join(work, "PRINTER.pdf")):
            print(f"zq pdf of a wide printer file failed: {run.stdout}{run.stderr}")
            ok = False
        else:
            ok = compare(wide, os.path.join(work, "PRINTER.pdf"), [66, 4]) and ok

        # ZQ_PRINTER naming a directory: a PDF for every program run that
        # prints, with its printer file beside it, the names in the order of
        # the runs.
        runs = os.path.join(work, "runs")
        run_cases = ["statements/balanced_printer_continuous", "ledger_sort/year_ledger_printer"]
        for case in run_cases:
            source = os.path.join(cases, case)
            books = os.path.join(work, "dir-" + case.replace("/", "-"))
            case_books.lay_out(source, books)
            program = open(os.path.join(source, "program")).read().strip()
            env = dict(os.environ, ZQ_TODAY="850115", ZQ_PRINTER=runs + "/")
            env.pop("ZQ_SCREEN", None)
            subprocess.run([os.path.join(bin_dir, program)], input=keys_of(open(os.path.join(source, "keys")).read()),
                           cwd=books, env=env, capture_output=True)
        made = sorted(os.listdir(runs)) if os.path.isdir(runs) else []
        pdfs = [n for n in made if n.endswith(".pdf")]
        if len(pdfs) != len(run_cases) or len(made) != 2 * len(run_cases) or \
                not all(re.fullmatch(r"\d{8}-\d{6}-\d{6}\.pdf", n) for n in pdfs):
            print(f"ZQ_PRINTER naming a directory: {made}")
            ok = False
        else:
            for case, name in zip(run_cases, pdfs):
                printout = open(os.path.join(cases, case, "printer"), "rb").read()
                txt = os.path.join(runs, name[:-4] + ".txt")
                if open(txt, "rb").read() != printout:
                    print(f"ZQ_PRINTER naming a directory: {txt} is not the printout of {case}")
                    ok = False
                ok = compare(txt, os.path.join(runs, name), sheet_sizes(printout)) and ok

        # A PDF that cannot be written (its temporary name is taken by a
        # directory): the printer has failed, the run ends with status 1, the
        # text stays beside it.
        bad = os.path.join(work, "bad")
        os.makedirs(os.path.join(bad, "books"))
        os.makedirs(os.path.join(bad, "reports.pdf.tmp"))
        source = os.path.join(cases, "statements/balanced_printer_continuous")
        case_books.lay_out(source, os.path.join(bad, "books"))
        env = dict(os.environ, ZQ_TODAY="850115", ZQ_PRINTER=os.path.join(bad, "reports.pdf"))
        env.pop("ZQ_SCREEN", None)
        run = subprocess.run([os.path.join(bin_dir, "ZQ-STMNT")], cwd=os.path.join(bad, "books"), env=env,
                             input=keys_of(open(os.path.join(source, "keys")).read()), capture_output=True)
        if run.returncode != 1 or b"cannot write" not in run.stderr or os.path.exists(os.path.join(bad, "reports.pdf")):
            print(f"a PDF that cannot be written: status {run.returncode}, {run.stderr!r}")
            ok = False
        if open(os.path.join(bad, "reports.txt"), "rb").read() != open(os.path.join(source, "printer"), "rb").read():
            print("a PDF that cannot be written: the printed text is not kept beside it")
            ok = False

        # No printer file: a message and status 1; nothing written.
        empty = os.path.join(work, "empty")
        os.mkdir(empty)
        run = subprocess.run([os.path.join(bin_dir, "zq"), "pdf"], cwd=empty, capture_output=True,
                             text=True, env={k: v for k, v in os.environ.items() if k != "ZQ_PRINTER"})
        if run.returncode != 1 or "no printer file PRINTER.TXT" not in run.stderr or os.listdir(empty):
            print(f"zq pdf without a printer file: status {run.returncode}, {run.stderr!r}")
            ok = False
    finally:
        shutil.rmtree(work)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
