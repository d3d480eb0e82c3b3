#!/usr/bin/env bash
# The lock on the books: while one ZQ-MENU runs on the books B:ACME (keys
# fed through a FIFO, so it waits as a user's program does), a second
# ZQ-MENU on the same books is refused with a message and status 1, also
# while the first has handed over to ZQ-STMNT (the lock's descriptor goes
# across the exec and no printer command gets it); other books in the same
# directory are not held up; after the first has ended the second starts.
set -euo pipefail
. "$(dirname "$0")/../books_lib.sh" lock "$1"
fail() { echo "FAIL: $1"; [ -f "$work/run/first.log" ] && tail -n 26 "$work/run/first.log"; exit 1; }

mkdir "$work/run" "$work/other"
acme_books "$work/books"
case_run_parameters statements/balanced_printer_continuous "$work/acme.def"
cp "$work/acme.def" "$work/run/ZQ-.DEF"
export ZQ_DRIVE_B="$work/books" ZQ_TODAY=850115 ZQ_PRINTER="$work/run/PRINTER.TXT"

# Waits until the screen log of the first run shows the text.
expect() {
  for _ in $(seq 200); do
    grep -qF -- "$1" "$work/run/first.log" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "the first run never showed: $1"
}

# A second ZQ-MENU in another directory on the same books; prints its status.
second() {
  cp "$work/acme.def" "$work/other/ZQ-.DEF"
  rm -f "$work/other/second.log"
  local status=0
  (cd "$work/other" && printf '%b' "$1" | ZQ_SCREEN=second.log "$bin/ZQ-MENU") || status=$?
  echo "$status"
}

# Under strace, when it may trace here, the hand-over from ZQ-MENU to
# ZQ-STMNT is held up for a while just after the exec, before ZQ-STMNT has
# run a line of its own: the books must be locked all the same.
tracer=()
if strace -f -qq -o /dev/null true 2>/dev/null; then
  tracer=(strace -f -qq -o /dev/null -e trace=execve -e inject=execve:delay_exit=2000000:when=1)
fi
mkfifo "$work/run/keys"
(cd "$work/run" && ZQ_SCREEN=first.log exec "${tracer[@]}" "$bin/ZQ-MENU" <"$work/run/keys") &
running=$!
exec 3>"$work/run/keys"
program_pid() {
  if [ ${#tracer[@]} -gt 0 ]; then pgrep -P "$running" | head -n 1; else echo "$running"; fi
}
printf '\r' >&3                     # the title
expect "ENTER THE NUMBER OF THE TYPE OF TRANSACTION"

# The first run keeps the books' current-balances file; the refused one must
# not write it again (a write puts a new file in its place).
balances_file() { stat -c '%i %y' "$work/books/ACME.CUR" 2>/dev/null || echo none; }
balances_before=$(balances_file)
status=$(second '\rD')
[ "$status" = 1 ] || fail "a second ZQ-MENU on the books ran on (status $status)"
grep -q "B:ACME IS IN USE BY ANOTHER PROGRAM OF THE SYSTEM" "$work/other/second.log" ||
  fail "the second ZQ-MENU did not say why it stopped"
[ ! -e "$work/other/ACME.CUR" ] && [ "$(balances_file)" = "$balances_before" ] ||
  fail "the refused program wrote the balances"

# Menu choice 8 hands over to ZQ-STMNT, which waits at its first question.
printf '8\r' >&3
if [ ${#tracer[@]} -gt 0 ]; then
  for _ in $(seq 200); do
    readlink "/proc/$(program_pid)/exe" 2>/dev/null | grep -q 'ZQ-STMNT$' && break
    sleep 0.02
  done
  grep -qF "=== ZQ-STMNT" "$work/run/first.log" && fail "the hand-over was not held up"
  status=$(second '\rD')
  [ "$status" = 1 ] || fail "a second ZQ-MENU got in during the hand-over (status $status)"
else
  echo "strace cannot trace here: the hand-over is not held up"
fi
expect "=== ZQ-STMNT"
status=$(second '\rD')
[ "$status" = 1 ] || fail "a second ZQ-MENU ran while ZQ-STMNT held the books (status $status)"
# The lock is the descriptor the menu handed on, closed on any other exec.
pid=$(program_pid)
fd=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^ZQ_BOOKS_LOCK=//p')
[ -n "$fd" ] || fail "ZQ-STMNT was not handed the lock"
[ "$(readlink "/proc/$pid/fd/$fd")" = "$work/books/ACME.LCK" ] || fail "descriptor $fd is not the lock file"
flags=$(sed -n 's/^flags:\s*//p' "/proc/$pid/fdinfo/$fd")
(( (8#$flags & 8#2000000) != 0 )) || fail "the lock's descriptor would pass to a printer command (flags $flags)"
locks=$(ls -l "/proc/$pid/fd" | grep -c "ACME.LCK" || true)
[ "$locks" = 1 ] || fail "ZQ-STMNT has $locks descriptors on the lock file"

# Other books in the same directory are free.
cp "$work/books/ACME.ACT" "$work/books/BETA.ACT"
cp "$work/books/ACME.MRF" "$work/books/BETA.MRF"
printf '"B:","BETA","",2\r\n' >"$work/other/ZQ-.DEF.beta"
rm -f "$work/other/second.log"
status=0
(cd "$work/other" && cp ZQ-.DEF.beta ZQ-.DEF && printf '\rD' | ZQ_SCREEN=second.log "$bin/ZQ-MENU") || status=$?
[ "$status" = 0 ] || fail "ZQ-MENU on other books of the directory was refused (status $status)"

# The statements on the printer, continuous forms, the note; ZQ-MENU again; F10.
printf '\rY\r\r\rD' >&3
exec 3>&-
wait "$running" || fail "the first run ended with status $?"
running=""
status=$(second '\rD')
[ "$status" = 0 ] || fail "ZQ-MENU was refused after the other one had ended (status $status)"
echo ok
