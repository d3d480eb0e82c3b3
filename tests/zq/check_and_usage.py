#!/usr/bin/env python3
"""zq check on sound books and on damaged copies of every file of the books:
each damage must be reported on a line that names the file and the record,
as an error (exit status 1) or a warning (exit status 0).  Then zq's command
line: usage texts, refused options and names (exit status 2), and that zq
writes no file of the books.

usage: check_and_usage.py BIN_DIR"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e", "cases", "posting"))
import books as b  # noqa: E402
from zq_runs import expect_zq, fail, finish, zq  # noqa: E402


ASSETS = ["100 CCHECKING ACCOUNT", "110 CSAVINGS", "150 FEQUIPMENT", "150AFACCUM DEPR EQUIPMENT"]
LIABILITIES = ["200 SACCOUNTS PAYABLE", "250 LBANK LOAN"]
EQUITY = ["300  CAPITAL STOCK", "350 RRETAINED EARNINGS"]
REVENUE = ["400 SALES"]
EXPENSES = ["500 RENT", "510 SUPPLIES"]
CHART = (ASSETS, LIABILITIES, EQUITY, REVENUE, EXPENSES)
ACCOUNTS = sum(len(c) for c in CHART)  # 11
# Assets 6000 + 900 + 5000 - 1000 = 10900 = liabilities 700 + 2000
# + equity 8000 + 200 + January revenue 500 - January expenses 500.
OPENING = {"100 ": 6000, "110 ": 900, "150 ": 5000, "150A": -1000,
           "200 ": 700, "250 ": 2000, "300 ": 8000, "350 ": 200}
MONTHS = {("400 ", 1): 500, ("500 ", 1): 500}

# Sound entries of every kind, packed two or three to a record.
ENTRIES = [
    ("02/01/85", "C", "1001~100 ", "LANDLORD", "450.00", [("500 ", "450.00")]),
    ("02/02/85", "D", "", "CUSTOMER", "0", [("100 ", "300.00"), ("400 ", "300.00")]),
    ("02/03/85", "C", "1002~100 ", "LOAN", "100.00", [("250 ", "-100.00")]),
    ("02/04/85", "P", "", "DEPRECIATION", "0", [("150A", "-50.00"), ("500 ", "50.00")]),
    ("02/05/85", "X", "", "WRONG", "0", [("100 ", "1.00"), ("400 ", "1.00")]),
    ("02/06/85", "C", "1003~100 ", "SPLIT", "80.00", [("500 ", "30.00"), ("510 ", "50.00")]),
    ("02/07/85", "P", "", "SET UP OPENING", "0", [("110 ", "25.00")]),
]


def sound_books(folder):
    b.write(folder, "ZQ-.DEF", b.run_parameters("", "ACME", "02/28/85", 1))
    b.write(folder, "ACME.DEF", b.company("ACME INC", "1 MAIN ST", "TOWN", "ST", "12345"))
    b.write(folder, "ACME.ACT", b.chart(*CHART))
    b.write(folder, "ACME.MRF", b.master(CHART, OPENING, MONTHS))
    b.write(folder, "ACME.TRF", b.transaction_file([b.entry_body(*e) for e in ENTRIES]))
    # The master file is older than the transaction file, as before a posting run.
    past = time.time() - 3600
    os.utime(os.path.join(folder, "ACME.MRF"), (past, past))


# ---- Damages: each a change of the sound books and what must be said ----

def data_of(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def put(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def change(name, old, new, count=1):
    def apply(folder):
        data = data_of(folder, name)
        assert data.count(old) >= count, (name, old)
        put(folder, name, data.replace(old, new, count))
    return apply


def records_of(name, keep):
    """Keeps the records (lines) that `keep` chooses by number from 1."""
    def apply(folder):
        data = data_of(folder, name).split(b"\x1a")[0]
        lines = data.split(b"\r\n")[:-1]
        lines = keep(lines)
        put(folder, name, b.blocks(b"".join(line + b"\r\n" for line in lines)))
    return apply


def strip_end_mark(name):
    def apply(folder):
        put(folder, name, data_of(folder, name).split(b"\x1a")[0])
    return apply


def cut_bytes(name, count):
    def apply(folder):
        data = data_of(folder, name).split(b"\x1a")[0]
        put(folder, name, b.blocks(data[:-count]))
    return apply


def trf(bodies):
    def apply(folder):
        put(folder, "ACME.TRF", b.transaction_file(bodies))
    return apply


def with_entry(entry, at=1):
    bodies = [b.entry_body(*e) for e in ENTRIES]
    bodies.insert(at, b.entry_body(*entry))
    return trf(bodies)


def new_file(name, data):
    def apply(folder):
        put(folder, name, data)
    return apply


def master_newer(folder):
    later = time.time() + 60
    os.utime(os.path.join(folder, "ACME.MRF"), (later, later))


def both(*changes):
    def apply(folder):
        for c in changes:
            c(folder)
    return apply


BODIES = [b.entry_body(*e) for e in ENTRIES]
# Where the entries stand: record 1 holds entries 1-4 (56, 54, 53 and 57
# characters), record 2 entries 5-7: at most 250 characters a record.
PACKED = b.transaction_file(BODIES).decode("latin-1")

# (name, damage, status, [texts that one line of the report holds])
CASES = [
    ("chart cut off", records_of("ACME.ACT", lambda l: l[:-1]), 1,
     ["ACME.ACT record 16: error", "ends after 1 of its 2 expense"]),
    ("chart count unreadable", change("ACME.ACT", b"4\r\n", b"X\r\n"), 1,
     ["ACME.ACT record 1: error", "number of asset accounts cannot be read"]),
    ("chart entry without quotes", change("ACME.ACT", b'"110 CSAVINGS"', b"110 CSAVINGS"), 1,
     ["ACME.ACT record 3: error", "one text in quotes"]),
    ("chart without end mark", strip_end_mark("ACME.ACT"), 1, ["ACME.ACT: error", "end-of-data mark"]),
    ("chart last record cut", cut_bytes("ACME.ACT", 1), 1, ["ACME.ACT record 16: error", "no line end"]),
    ("chart code twice", change("ACME.ACT", b"110 CSAVINGS", b"100 CSAVINGS"), 1,
     ["ACME.ACT record 3: error", "account code 100 stands twice"]),
    ("chart number of another class", change("ACME.ACT", b"110 CSAVINGS", b"610 CSAVINGS"), 1,
     ["ACME.ACT record 3: error", "no asset account number"]),
    ("chart without retained earnings", change("ACME.ACT", b"350 RRETAINED", b"350  RETAINED"), 1,
     ["ACME.ACT: error", "no equity account has the type R"]),
    ("chart records after the end", records_of("ACME.ACT", lambda l: l + [b'"520 EXTRA"']), 1,
     ["ACME.ACT record 17: error", "follow the last expense account"]),
    ("master one record short", records_of("ACME.MRF", lambda l: l[:-1]), 1,
     ["ACME.MRF: error", "holds 43 records where the chart needs 44"]),
    ("master one record more", records_of("ACME.MRF", lambda l: l + [b'"510 ",0']), 1,
     ["ACME.MRF: error", "holds 45 records where the chart needs 44"]),
    ("master of another chart", change("ACME.MRF", b'"150 ",5000', b'"160 ",5000'), 1,
     ["ACME.MRF record 3: error", "holds account 160 where the chart has 150"]),
    ("master amount unreadable", change("ACME.MRF", b'"110 ",900', b'"110 ",9X0'), 1,
     ["ACME.MRF record 2: error", "an account code in quotes and an amount"]),
    ("master out of balance", change("ACME.MRF", b'"110 ",900', b'"110 ",912.5'), 0,
     ["ACME.MRF: warning", "a difference of 12.5", "SET UP", "ACME.TRF record 2 entry 3"]),
    ("master without end mark", strip_end_mark("ACME.MRF"), 1, ["ACME.MRF: error", "end-of-data mark"]),
    ("current balances short", both(new_file("ACME.CUR", b.master(CHART, OPENING, MONTHS)),
                                    records_of("ACME.CUR", lambda l: l[:30])), 1,
     ["ACME.CUR: error", "holds 30 records where the chart needs 44"]),
    ("new master file waiting", new_file("ACME.NMF", b.master(CHART, OPENING, MONTHS)), 0,
     ["ACME.NMF: warning", "waiting to be renamed"]),
    ("new master file of another chart", new_file("ACME.NMF", b.master(CHART[:4] + (EXPENSES[:1],), OPENING, MONTHS)), 1,
     ["ACME.NMF: error", "holds 32 records where the chart needs 44"]),
    ("entry length wrong", change("ACME.TRF", b"0010205402/02/85D", b"0010205502/02/85D"), 1,
     ["ACME.TRF record 1 entry 2: error", "length field says 055"]),
    ("entry record number wrong", change("ACME.TRF", b"0010205402/02/85D", b"0020205402/02/85D"), 1,
     ["ACME.TRF record 1 entry 2: error", "record number 001"]),
    ("entry month 13", change("ACME.TRF", b"02/02/85D", b"13/02/85D"), 1,
     ["ACME.TRF record 1 entry 2: error", "no month 13"]),
    ("entry date unreadable", change("ACME.TRF", b"02/02/85D", b"02-02-85D"), 1,
     ["ACME.TRF record 1 entry 2: error", "not MM/DD/YY"]),
    ("split not in the chart", change("ACME.TRF", b"*400 =300.00*", b"*420 =300.00*"), 1,
     ["ACME.TRF record 1 entry 2: error", "account 420, which is not in the chart"]),
    ("deposit out of balance", change("ACME.TRF", b"*400 =300.00*", b"*400 =310.00*"), 1,
     ["ACME.TRF record 1 entry 2: error", "does not balance by 10"]),
    ("adjustment with one split", with_entry(("02/09/85", "P", "", "ONE SIDE", "0", [("110 ", "5.00")])), 1,
     ["ACME.TRF record 1 entry 2: error", "only one split"]),
    ("check on no asset", change("ACME.TRF", b"1003~100 ", b"1003~999 "), 1,
     ["ACME.TRF record 2 entry 2: error", "drawn on account 999, which is no asset account"]),
    ("check to a contra asset", with_entry(("02/09/85", "C", "1009~100 ", "BAD", "10.00", [("150A", "10.00")])), 1,
     ["ACME.TRF record 1 entry 2: error", "contra asset 150A"]),
    ("kind unknown", change("ACME.TRF", b"02/02/85D", b"02/02/85Q"), 1,
     ["ACME.TRF record 1 entry 2: error", "kind \"Q\""]),
    ("entry cut off", change("ACME.TRF", b"=300.00**", b"=300.00* "), 1,
     ["ACME.TRF record 1 entry 2: error"]),
    ("record cut off", cut_bytes("ACME.TRF", 100), 1, ["ACME.TRF record 2: error", "cut off (155 of 255"]),
    ("record not quoted", change("ACME.TRF", b'"0010105', b' 0010105'), 1,
     ["ACME.TRF record 1: error", "one text in quotes"]),
    ("transaction file without end mark", strip_end_mark("ACME.TRF"), 1, ["ACME.TRF: error", "end-of-data mark"]),
    ("day that does not exist", change("ACME.TRF", b"02/02/85D", b"02/30/85D"), 0,
     ["ACME.TRF record 1 entry 2 (02/30/85 CUSTOMER): warning", "day that does not exist"]),
    # Balanced by the rule, which counts a deposit's amount like a check's:
    # 50.00 on the asset = 30.00 on revenue + the amount 20.00.
    ("deposit with an amount of its own", with_entry(("02/09/85", "D", "", "OLD", "20.00",
                                                      [("100 ", "50.00"), ("400 ", "30.00")])), 0,
     ["ACME.TRF record 1 entry 2 (02/09/85 OLD): warning", "amount of its own (20.00)"]),
    # Amounts as the entry screens take them: a sign in front, points anywhere.
    ("amounts as typed", trf([b.entry_body("02/10/85", "D", "", "TYPED", "0", [("100 ", "+5"), ("400 ", "5.")]),
                              b.entry_body("02/11/85", "C", "77~100 ", "TYPED", ".50", [("500 ", "0.5")])]), 0,
     ["zq check: books ACME: 2 entries and 11 accounts checked in 5 files: 0 errors, 0 warnings"]),
    ("amount not a number", change("ACME.TRF", b"*450.00*500 =", b"*45O.00*500 ="), 1,
     ["ACME.TRF record 1 entry 1: error", "its amount \"45O.00\" is not a number"]),
    ("check drawn on the second of one number", change("ACME.TRF", b"1003~100 ", b"1003~150A"), 0,
     ["ACME.TRF record 2 entry 2: warning", "takes its amount from account 150,"]),
    ("transaction file older than the master file", master_newer, 0,
     ["ACME.TRF: warning", "older than the master file"]),
    ("work file left", new_file("SORT2.$$$", b'"x"\r\n'), 0, ["SORT2.$$$: warning", "work file"]),
    ("temporary file left", new_file("ACME.MRF.$ZQ", b"x"), 0, ["ACME.MRF.$ZQ: warning", "interrupted save"]),
    ("company definition damaged", cut_bytes("ACME.DEF", 10), 1, ["ACME.DEF record 1: error", "ZQ-INITL"]),
    ("company definition missing", lambda f: os.remove(os.path.join(f, "ACME.DEF")), 0,
     ["ACME.DEF: warning", "no company heading"]),
    ("run parameters damaged", change("ZQ-.DEF", b'"",', b'"'), 1, ["ZQ-.DEF record 1: error", "F10"],
     ["--books", "ACME"]),
]


def check_cases(bin_dir, work):
    folder = os.path.join(work, "sound")
    sound_books(folder)
    code, out, err = zq(bin_dir, folder, "check")
    first = out.splitlines()[0] if out else ""
    expected_first = "zq check: books ACME: %d entries and %d accounts checked in 5 files: 0 errors, 0 warnings" % (
        len(ENTRIES), ACCOUNTS)
    if code != 0 or first != expected_first or len(out.splitlines()) != 1 or err:
        fail("sound books: status %d, %r, %r" % (code, out, err))
    for name, damage, status, texts, *arguments in CASES:
        folder = os.path.join(work, name.replace(" ", "_"))
        sound_books(folder)
        damage(folder)
        code, out, err = zq(bin_dir, folder, "check", *(arguments[0] if arguments else []))
        lines = out.splitlines()
        if code != status:
            fail("%s: status %d, not %d:\n%s%s" % (name, code, status, out, err))
            continue
        if not lines or not lines[0].startswith("zq check: books ACME: "):
            fail("%s: the summary does not come first: %r" % (name, out))
            continue
        if not any(all(t in line for t in texts) for line in lines):
            fail("%s: no line holds %r:\n%s" % (name, texts, out))
            continue
        kind = "error" if status else "warning"
        counted = sum(1 for line in lines[1:] if (": %s: " % kind) in line)
        if ("1 %s" % kind) not in lines[0] and ("%d %ss" % (counted, kind)) not in lines[0]:
            fail("%s: the summary does not count the %ss: %r" % (name, kind, lines[0]))
        if status == 0 and ": error: " in out:
            fail("%s: a warning case reports an error:\n%s" % (name, out))
        print("checked: zq check, %s" % name)


def random_damages(bin_dir, work):
    """Bytes changed, removed or inserted at random places of every file:
    zq check and zq export must always end with a report or a message
    (status 0 or 1), never with a crash; check's first line is its summary,
    and an export that goes through has every posting's account declared."""
    import random
    rng = random.Random(14)
    names = ["ZQ-.DEF", "ACME.DEF", "ACME.ACT", "ACME.MRF", "ACME.TRF"]
    for n in range(100):
        folder = os.path.join(work, "random%d" % n)
        sound_books(folder)
        name = names[n % len(names)]
        data = bytearray(data_of(folder, name))
        for _ in range(rng.randint(1, 3)):
            at = rng.randrange(len(data))
            what = rng.choice("cri")
            if what == "c":
                data[at] = rng.choice(b'0123456789*~=",\r\n\x1a -AX')
            elif what == "r":
                del data[at:at + rng.randint(1, 5)]
            else:
                data[at:at] = bytes([rng.choice(b'0123456789*~=",\r\n -')])
        put(folder, name, bytes(data))
        code, out, err = zq(bin_dir, folder, "check", "--books", "ACME")
        if code not in (0, 1) or not out.startswith("zq check: books ACME: "):
            fail("random damage %d of %s: zq check ended with %d: %r %r" % (n, name, code, out[:300], err[:300]))
        code, out, err = zq(bin_dir, folder, "export", "--books", "ACME")
        if code not in (0, 1) or (code == 1 and not err.startswith("zq: ")):
            fail("random damage %d of %s: zq export ended with %d: %r" % (n, name, code, err[:300]))
        if code == 0:
            declared = {line[8:] for line in out.splitlines() if line.startswith("account ")}
            used = {line[4:].split("  ")[0] for line in out.splitlines()
                    if line.startswith("    ") and not line.startswith("    ;")}
            if not used <= declared:
                fail("random damage %d of %s: accounts used but not declared: %r" % (n, name, used - declared))
    print("checked: zq check and zq export on 100 randomly damaged copies")


# ---- The command line ----

def listing(folder):
    return sorted((n, os.path.getmtime(os.path.join(folder, n)), os.path.getsize(os.path.join(folder, n)))
                  for n in os.listdir(folder))


def usage_cases(bin_dir, work):
    folder = os.path.join(work, "usage")
    sound_books(folder)
    before = listing(folder)
    table = [
        # arguments, status, what standard output / standard error must hold
        ([], 2, "", "Usage: zq COMMAND"),
        (["--help"], 0, "Usage: zq COMMAND", ""),
        (["help", "export"], 0, "Usage: zq export", ""),
        (["export", "--help"], 0, "Usage: zq export", ""),
        (["check", "-h"], 0, "Usage: zq check", ""),
        (["frobnicate"], 2, "", "unknown command 'frobnicate'"),
        (["--verbose"], 2, "", "unknown option '--verbose'"),
        (["export", "--bogus"], 2, "", "Usage: zq export"),
        (["export", "--format"], 2, "", "needs a value"),
        (["export", "--format", "xml"], 2, "", "unknown format 'xml'"),
        (["export", "--format", "csv", "--format", "csv"], 2, "", "given twice"),
        (["export", "-x"], 2, "", "unknown option '-x'"),
        (["check", "extra"], 2, "", "Usage: zq check"),
        (["check", "--books", "../ACME"], 2, "", "\"/\" and \"..\" are not allowed"),
        (["check", "--books", "B:AC/ME"], 2, "", "not allowed"),
        (["check", "--books", "1:ACME"], 2, "", "drive must be a letter"),
        (["check", "--books", "ACME.MRF"], 2, "", "no extension"),
        (["check", "--books", "TOOLONGNAME"], 2, "", "1 to 8 characters"),
        (["export", "/etc/passwd"], 2, "", "not allowed"),
        (["export", "--master", "..MRF"], 2, "", "not allowed"),
        (["export", "TR0131.85"], 1, "", "TR0131.85 is missing"),
        (["export", "--master", "MR0101.85"], 1, "", "MR0101.85 is missing"),
        (["export", "--books", "OTHER"], 1, "", "chart file OTHER.ACT is missing"),
        (["export", "--format=csv"], 0, "date,kind,number,memorandum,account code,account name,debit,credit", ""),
        (["check", "--books=acme"], 0, "zq check: books ACME:", ""),
        (["export", "--", "--master"], 1, "", "--master is missing"),
    ]
    for arguments, status, out_text, err_text in table:
        if expect_zq("zq " + " ".join(arguments), bin_dir, folder, arguments, status, out_text=out_text,
                     err_texts=err_text):
            print("checked: zq %s" % " ".join(arguments))
    # A drive letter as the programs take it.
    elsewhere = os.path.join(work, "elsewhere")
    os.makedirs(elsewhere)
    expect_zq("zq check --books b:acme with ZQ_DRIVE_B", bin_dir, elsewhere, ["check", "--books", "b:acme"], 0,
              out_start="zq check: books B:ACME: 7 entries", env={"ZQ_DRIVE_B": folder})
    # No books named: no ZQ-.DEF, or one emptied by F10.
    expect_zq("zq check without books", bin_dir, elsewhere, ["check"], 2, err_texts="no books named")
    b.write(elsewhere, "ZQ-.DEF", b.run_parameters("", "", "", 0))
    expect_zq("zq export with an emptied ZQ-.DEF", bin_dir, elsewhere, ["export"], 2,
              err_texts="names no accounting file")
    # A run-parameter file that cannot be read names no books.
    put(elsewhere, "ZQ-.DEF", b.blocks(b'"",ACME\r\n'))
    expect_zq("zq check with a damaged ZQ-.DEF", bin_dir, elsewhere, ["check"], 1,
              err_texts=("ZQ-.DEF cannot be read", "--books"))
    # Output that cannot be written is a failure, not a success.
    if os.path.exists("/dev/full"):
        for arguments in (["export"], ["check"], ["--help"]):
            with open("/dev/full", "w") as full:
                done = subprocess.run([os.path.join(bin_dir, "zq")] + arguments, cwd=folder, stdout=full,
                                      stderr=subprocess.PIPE)
            if done.returncode != 1 or b"could not be written" not in done.stderr:
                fail("zq %s > /dev/full: %d %r" % (" ".join(arguments), done.returncode, done.stderr))
    # After the renames were forgotten: the export says the entries may be counted twice.
    stale = os.path.join(work, "stale")
    sound_books(stale)
    master_newer(stale)
    expect_zq("zq export of a transaction file older than the master file", bin_dir, stale, ["export"], 0,
              err_texts="older than the master file")
    expect_zq("zq export of sound books", bin_dir, folder, ["export"], 0, quiet=True)
    if listing(folder) != before:
        fail("zq changed the books: %r -> %r" % (before, listing(folder)))


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="zq-check-")
    try:
        check_cases(bin_dir, work)
        random_damages(bin_dir, work)
        usage_cases(bin_dir, work)
    finally:
        shutil.rmtree(work)
    finish()


if __name__ == "__main__":
    main()
