#!/usr/bin/env bash
# ZQ-MENU in a real terminal: tmux runs it in an 80 x 25 window and types as
# a user would; the pane is read back after each key.  Checks that F1-F4,
# F10, Esc, Ctrl-C and Backspace arrive as the system's codes.
set -euo pipefail
bin="$1"
dir="$(mktemp -d /tmp/zq-tmux-XXXXXX)"
session="zq-keys-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$dir"' EXIT

# A small company: chart file and master file.
pad() { local size; size=$(stat -c %s "$1"); head -c $((128 - size % 128)) /dev/zero | tr '\0' '\032' >>"$1"; }
printf '1\r\n"100 CCHECKING"\r\n1\r\n"200 SPAYABLE"\r\n1\r\n"300 RRETAINED"\r\n1\r\n"400 SALES"\r\n1\r\n"510 RENT"\r\n' >"$dir/ACME.ACT"
pad "$dir/ACME.ACT"
{ printf '"100 ",1000\r\n"200 ",400\r\n"300 ",600\r\n'; for m in $(seq 12); do printf '"400 ",0\r\n"510 ",0\r\n'; done; } >"$dir/ACME.MRF"
pad "$dir/ACME.MRF"

. "$(dirname "$0")/tmux_lib.sh"
start_menu

expect "ZQ-MENU Version 1.1"
keys Enter
expect "ENTER DRIVE FOR ACCOUNTING FILES"
keys b
expect "ENTER THE ACCOUNTING FILE NAME"
keys a c m x BSpace e
expect "acme    <"
keys Enter
expect "F3  FILES ACME"
expect "F2  DRIVE B:"

keys F1                      # ";" : the year screen
expect "ENTER YEAR"
keys 8 6 Enter
expect "F1. CHANGE YEAR 86"

keys F2                      # "<" : the drive screen, left with Esc
expect "ENTER DRIVE FOR ACCOUNTING FILES"
keys Escape
expect "F1. CHANGE YEAR 86"
tmux capture-pane -p -t "$session" | grep -qF "ENTER DRIVE" && fail "Esc did not return to the menu"

keys F3                      # "=" : the file-name screen, left with Ctrl-C
expect "ENTER THE ACCOUNTING FILE NAME"
keys C-c
expect "F1. CHANGE YEAR 86"

keys F4                      # ">" : the account prompt of the balance screen
expect "ACCOUNT #, OR L TO LIST ACOUNTS #'S"
keys Escape
expect "F10 END"

keys F10                     # "D" : the orderly end
expect "EXITED 0"
grep -q '^"","","",0 ' "$dir/ZQ-.DEF" || fail "ZQ-.DEF not written by F10: $(cat -A "$dir/ZQ-.DEF")"
[ -s "$dir/ACME.CUR" ] || fail "no current-balances file after F10"
echo "terminal keys arrive as the system's codes"
