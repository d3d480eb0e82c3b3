#!/usr/bin/env bash
# A bookkeeper at a real terminal: tmux runs ZQ-MENU in an 80 x 25 window on
# the books of the menu cases and types a split check the way a person
# does: lower-case answers, a typing error put right with Backspace, an
# account list through L, an account found by a piece of its description,
# then F4 and F10.  The saved entry and the balance shown are checked.
set -euo pipefail
bin="$1"
case_dir="$(dirname "$0")/../e2e/cases/menu/check_worked_example"
dir="$(mktemp -d /tmp/zq-tmux-entry-XXXXXX)"
session="zq-entry-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$dir"' EXIT
"$(dirname "$0")/../e2e/lay_out_books.sh" "$case_dir" "$dir"

. "$(dirname "$0")/tmux_lib.sh"
start_menu

expect "ZQ-MENU Version 1.1"
keys Enter
expect "F10 END"
keys 1
expect "CHECK #"
type_text 1235; keys Enter
expect "DATE (MMDD)"
type_text 0215; keys Enter
expect "PAYEE"
type_text "HARDWARE STROE"; keys BSpace BSpace BSpace; type_text ORE
expect "HARDWARE STORE"
keys Enter
expect "AMOUNT (XXXXX.XX) FOR ACCOUNT 100"
type_text 125.50; keys Enter
expect "DO YOU WANT TO CHARGE MORE THAN 1 ACCT? (Y/N)"
keys y
expect "HOW MANY ACCOUNTS? (10 MAX)"
keys 2 Enter
expect "ACCOUNT #, OR L TO LIST ACOUNTS #'S"
keys l Enter
expect "5.  EXPENSES"
keys 5
expect "PRESS ENTER FOR REMAINING EXPENSES"
keys Enter
expect "PRESS ENTER TO CONTINUE"
keys Enter
expect "ACCOUNT #, OR L TO LIST ACOUNTS #'S"
type_text supplies; keys Enter
expect "AMOUNT (XXXXX.XX) FOR ACCOUNT 520"
type_text 100.00; keys Enter
type_text equip; keys Enter
expect "AMOUNT (XXXXX.XX) FOR ACCOUNT 150"
type_text 25.50; keys Enter
expect "BALANCE          0.00"
keys n
expect "5.  CHARGE      VARIOUS"
keys n
expect "F10 END"
keys F4
expect "ACCOUNT #, OR L TO LIST ACOUNTS #'S"
type_text 150; keys Enter
expect "150  FOFFICE EQUIPMENT     8,025.50"
keys x
expect "F10 END"
keys F10
expect "EXITED 0"
want='"0010107302/15/85C1235~100 *HARDWARE STORE*125.50*520 =100.00*150 =25.50**"'
head -c ${#want} "$dir/ACME.TRF" | grep -qF "$want" || fail "saved entry: $(head -c 100 "$dir/ACME.TRF")"
echo "a split check typed at the terminal is saved as typed"
