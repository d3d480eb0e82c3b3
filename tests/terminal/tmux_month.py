#!/usr/bin/env python3
"""One month of the year's books (tests/year) at a real terminal: tmux runs
ZQ-MENU in an 80 x 25 window on the company just set up, and the month's
entries are typed as a person types them, each key after the screen has
asked for it: the checking account through 9, every check, deposit and
adjustment of January, a typing error put right with Backspace, an entry
left with Esc and one with Ctrl-C, F4 on the bank and on sales (with its
month), the posting run on the printer, F10; zq close-period; then the
statements on the screen, page by page, left with Esc at a page prompt.
The new master file is compared with the January balances that
tests/year/balances.py computes from the year's journal.

    tmux_month.py BIN_DIR"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
YEAR = os.path.join(HERE, "..", "year")
sys.path.insert(0, YEAR)
import balances  # noqa: E402
import year_test  # noqa: E402

bin_dir = os.path.abspath(sys.argv[1])
root = tempfile.mkdtemp(prefix="zq-tmux-month-")
books = os.path.join(root, "books")
os.makedirs(books)
# A tmux server of this test's own, so that no other tmux user or test run
# shares it; each start of ZQ-MENU gets a window of a new name.
server = "zq-month-%d" % os.getpid()
starts = 0
session = server


def tmux(*arguments):
    return subprocess.run(["tmux", "-S", os.path.join(root, "tmux.socket")] + list(arguments),
                          capture_output=True, text=True)


def screen():
    return tmux("capture-pane", "-p", "-t", session).stdout


def fail(text):
    print("FAIL: " + text)
    print(screen())
    finish(1)


def finish(status):
    tmux("kill-server")
    if status == 0:
        shutil.rmtree(root)
    else:
        print("the books are in " + books)
    sys.exit(status)


def expect(text):
    for _ in range(200):
        if text in screen():
            return
        time.sleep(0.05)
    fail("the screen never showed: " + text)


def absent(text):
    if text in screen():
        fail("the screen shows: " + text)


def press(*names):
    """Keys by their tmux names: Enter, Escape, C-c, F4, F10, BSpace."""
    tmux("send-keys", "-t", session, *names)
    time.sleep(0.1)


def type_text(text):
    tmux("send-keys", "-t", session, "-l", "--", text)
    time.sleep(0.1)


def start_menu():
    # The new window first, then the old one closed: the server never runs
    # out of sessions (and ends) between the two.
    global session, starts
    starts += 1
    old, session = session, "%s-%d" % (server, starts)
    command = ("cd '%s' && ZQ_TODAY=850115 ZQ_PRINTER='%s' TERM=xterm '%s'; echo EXITED $?; sleep 60" %
               (books, os.path.join(root, "printer.txt"), os.path.join(bin_dir, "ZQ-MENU")))
    started = tmux("new-session", "-d", "-s", session, "-x", "80", "-y", "25", command)
    if started.returncode != 0:
        fail("tmux could not open a window: " + started.stderr.strip())
    if starts > 1:
        tmux("kill-session", "-t", old)
    expect("ZQ-MENU Version 1.1")
    press("Enter")
    expect("ENTER DRIVE FOR ACCOUNTING FILES")
    type_text("b")
    expect("ENTER THE ACCOUNTING FILE NAME")
    type_text("lakeside")
    press("Enter")
    expect("F10 END")


def answer(prompt, text):
    expect(prompt)
    type_text(text)
    press("Enter")


def lines(entry_lines):
    answer("HOW MANY ACCOUNTS? (10 MAX)", str(len(entry_lines)))
    for account, value in entry_lines:
        answer("ACCOUNT #, OR L TO LIST ACOUNTS #'S", year_test.account_keys(account))
        code = balances.code_of(account).strip()
        answer("AMOUNT (XXXXX.XX) FOR ACCOUNT " + code, year_test.text_of(value))
    expect("BALANCE          0.00")
    expect("ANY CHANGES (Y/N)")
    type_text("n")


def enter(e, first):
    """One entry of the journal, typed as its screens ask for it."""
    if e.kind == "C":
        type_text("1")
        answer("CHECK #", e.check_no)
        answer("DATE (MMDD)", e.date)
        if first:
            # A typing error in the payee, put right with Backspace.
            expect("PAYEE")
            type_text(e.memo + "XX")
            press("BSpace", "BSpace")
            expect(e.memo + " ")
            press("Enter")
        else:
            answer("PAYEE", e.memo)
        answer("AMOUNT (XXXXX.XX) FOR ACCOUNT 101", e.amount)
        expect("DO YOU WANT TO CHARGE MORE THAN 1 ACCT? (Y/N)")
        if e.lines[0][1] is None:
            type_text("n")
            answer("ACCOUNT #, OR L TO LIST ACOUNTS #'S", year_test.account_keys(e.lines[0][0]))
        else:
            type_text("y")
            lines(e.lines)
        review = "5.  CHARGE"
    else:
        type_text("2" if e.kind == "D" else "3")
        answer("DATE (MMDD)", e.date)
        answer("SOURCE" if e.kind == "D" else "REASON?", e.memo)
        lines(e.lines)
        review = "4.  CREDIT   VARIOUS" if e.kind == "D" else "3.  ACCOUNTS VARIOUS"
    expect(review)
    type_text("n")
    expect("F10 END")


# The company, set up as the year's test sets it up (a scripted run).
run = year_test.Run(bin_dir, books)
year_test.failures.clear()
run.session("setup", year_test.setup_keys())
if year_test.failures:
    fail("the set-up did not run through")

january = balances.read_year(os.path.join(YEAR, "year.txt"))[0]
after_january = balances.states(os.path.join(YEAR, "year.txt"))[0][2]

start_menu()
type_text("9")
answer("ACCOUNT #, OR L TO LIST ACOUNTS #'S", "101")
expect("9.  CHECK ACCOUNT NO. 101")

saved = [e for e in january.entries if not e.abandoned]
for i, e in enumerate(saved):
    enter(e, i == 0)
    if i == 1:
        # An adjustment begun and left with Esc at its reason: nothing saved.
        type_text("3")
        answer("DATE (MMDD)", "0110")
        expect("REASON?")
        type_text("WRONG")
        press("Escape")
        expect("F10 END")
    if i == 3:
        # A deposit left with Ctrl-C in its lines: nothing saved.
        type_text("2")
        answer("DATE (MMDD)", "0113")
        answer("SOURCE", "NOTHING")
        answer("HOW MANY ACCOUNTS? (10 MAX)", "2")
        answer("ACCOUNT #, OR L TO LIST ACOUNTS #'S", "101")
        expect("AMOUNT (XXXXX.XX) FOR ACCOUNT 101")
        press("C-c")
        expect("F10 END")

# F4: the bank at once, sales after the month.
press("F4")
answer("ACCOUNT #, OR L TO LIST ACOUNTS #'S", "101")
expect("101  CCHECKING ACCOUNT" + "%13s" % year_test.money(after_january.balance["101 "]))
type_text("x")
expect("F10 END")
press("F4")
answer("ACCOUNT #, OR L TO LIST ACOUNTS #'S", "sales")
answer("ENTER MONTH", "1")
expect("401  SALES" + "%13s" % year_test.money(after_january.monthly["401 "][1]))
type_text("x")

# The posting run on the printer, straight through.
type_text("5")
answer("ENTER THE REPORT DATE", january.report_date)
expect("ENTER S TO PRINT ON SCREEN INSTEAD OF PRINTER")
press("Enter")
expect("CONTINOUS FORMS ?")
type_text("y")
expect("AFTER PRINTING STARTS, PRESS ESC FOR CHANCE TO ABORT")
type_text("x")
expect("ZQ-MENU Version 1.1")
press("Enter")
expect("* Rember to rename your old master, new master, and transaction files!")
press("F10")
expect("EXITED 0")

year_test.compare_master("January at the terminal", os.path.join(books, "LAKESIDE.NMF"), after_january)
printed = open(os.path.join(root, "printer.txt"), encoding="latin-1").read()
year_test.compare_lists("January at the terminal", printed, after_january)
if year_test.ledger_items(printed) != len(saved):
    year_test.fail("the transaction ledger lists %d entries, %d were saved" %
                   (year_test.ledger_items(printed), len(saved)))
if year_test.failures:
    finish(1)

# zq close-period between the periods, then the statements on the screen.
year_test.close_period(run, "January at the terminal", "0131", "85")
start_menu()
absent("Rember to rename")
type_text("8")
answer("ENTER THE REPORT DATE", january.report_date)
expect("ENTER S TO PRINT ON SCREEN INSTEAD OF PRINTER")
type_text("s")
expect("AFTER PRINTING STARTS, PRESS ESC FOR CHANCE TO ABORT")
type_text("x")
expect("PRESS ANY KEY FOR THE NEXT PAGE OR ESC TO EXIT")
type_text("x")
expect("Balance Sheet JANUARY 31, 1985")
expect("CHECKING ACCOUNT                         8,687.20")
expect("PRESS ANY KEY FOR THE NEXT PAGE OR ESC TO EXIT")
press("Escape")
expect("ZQ-MENU Version 1.1")
press("Enter")
expect("F10 END")
press("F10")
expect("EXITED 0")
if year_test.failures:
    finish(1)
print("a month typed at the terminal posts the balances of the year's journal")
finish(0)
