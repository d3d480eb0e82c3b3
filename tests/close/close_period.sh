#!/usr/bin/env bash
# zq close-period on the books ACME, as a bookkeeper uses it:
# - a month: two checks typed into ZQ-MENU, the posting run from the menu
#   (the menu then reminds of the renames), the close of the period, then
#   ZQ-MENU again without the reminder, a new check going into a new
#   transaction file, and the general ledger (menu choice 7) over the kept
#   files MR0131.85 and TR0131.85, which must print exactly what it prints
#   over the same files under their old names;
# - --dry-run and every refusal, each leaving every file as it was;
# - a close stopped (SIGKILL through strace) before each of its steps,
#   finished by the next start of zq or of ZQ-MENU.
set -euo pipefail
. "$(dirname "$0")/../books_lib.sh" close "$1"
# The run parameters of the transaction-entry cases of ZQ-MENU.
case_run_parameters menu/check_worked_example "$work/entry.def"
fail() { echo "FAIL: $*"; exit 1; }
export ZQ_TODAY=850205

menu() {  # $1 directory, $2 keys (printf format); the screen log in $1/SCREEN.LOG
  local status=0
  # The run parameters name the books (F10 of the last session emptied them).
  cp "$work/entry.def" "$1/ZQ-.DEF"
  (cd "$1" && printf "$2" | ZQ_SCREEN=SCREEN.LOG ZQ_PRINTER=PRINTER.TXT "$bin/ZQ-MENU" >/dev/null 2>&1) || status=$?
  echo "$status"
}
zq() {  # $1 directory, then the arguments; output in $work/out, status in $work/status
  local dir="$1"
  shift
  local status=0
  (cd "$dir" && "$bin/zq" "$@" --books ACME >"$work/out" 2>&1) || status=$?
  echo "$status" >"$work/status"
}
expect_status() { [ "$(cat "$work/status")" = "$1" ] || fail "$2: status $(cat "$work/status"), expected $1: $(cat "$work/out")"; }
expect_out() { grep -qF -- "$1" "$work/out" || fail "$2: the output does not say \"$1\": $(cat "$work/out")"; }
# Every file of a directory with its checksum, to see that nothing changed.
state() { (cd "$1" && find . -type f ! -name SCREEN.LOG ! -name ACME.LCK ! -name ZQ-.DEF | sort | xargs md5sum); }
reminder="* Rember to rename your old master, new master, and transaction files!"

# ---- A month of entries and its posting run ----
books="$work/books"
acme_books "$books" ACME.ACT ACME.DEF ACME.MRF
cp "$work/entry.def" "$books/ZQ-.DEF"
check1='1\n1234\r0115\rOFFICE RENT\r450.00\rN510\rN'
check2='1\n1235\r0120\rSTAPLES\r75.50\rN520\rN'
# title, two checks, choice 5 with the report date, printer, continuous forms,
# the notice; back in ZQ-MENU: the title, F10
s=$(menu "$books" "\r${check1}${check2}501/31/85\r\rY\r\rD")
[ "$s" = 0 ] || fail "the month's entries and posting ended with status $s"
[ -s "$books/ACME.NMF" ] || fail "the posting run wrote no new master file"
# The frames of ZQ-MENU after the posting run.
awk '/^=== ZQ-POSTG/ { kept = "" } { kept = kept $0 "\n" } END { printf "%s", kept }' "$books/SCREEN.LOG" |
  grep -qF "$reminder" || fail "the menu did not remind of the renames after the posting run"
mkdir "$work/posted"
cp -p "$books"/ACME.* "$books/ZQ-.DEF" "$work/posted/"
rm -f "$work/posted/ACME.LCK"

fresh() {  # a copy of the posted books in $1
  rm -rf "$1"
  mkdir "$1"
  cp -p "$work/posted/"* "$1/"
}

# ---- Bad usage: status 2 ----
for args in "" "131" "1301" "0132" "0229" "0131 0228" "0131 --year 8" "0131 --force"; do
  # shellcheck disable=SC2086
  zq "$books" close-period $args
  expect_status 2 "close-period $args"
done

# ---- --dry-run: says what it would do, changes nothing ----
before=$(state "$books")
zq "$books" close-period 0131 --dry-run
expect_status 0 "--dry-run"
expect_out "ACME.TRF renamed to TR0131.85" "--dry-run"
expect_out "ACME.MRF kept as MR0131.85" "--dry-run"
expect_out "ACME.NMF renamed to ACME.MRF" "--dry-run"
[ "$(state "$books")" = "$before" ] || fail "--dry-run changed the books"

# ---- Refusals: status 1, a message, every file as it was ----
refused() {  # $1 what, $2 text of the message; the books in $work/r
  local before
  before=$(state "$work/r")
  zq "$work/r" close-period 0131
  expect_status 1 "$1"
  expect_out "$2" "$1"
  [ "$(state "$work/r")" = "$before" ] || fail "$1: the books were changed"
}
fresh "$work/r"; rm "$work/r/ACME.NMF"
refused "no new master file" "there is no new master file ACME.NMF"
fresh "$work/r"; : >"$work/r/ACME.NMF"
refused "an empty new master file" "there is no new master file ACME.NMF"
fresh "$work/r"; touch -d '+1 minute' "$work/r/ACME.TRF"
refused "entries after the posting run" "is older than the transaction file ACME.TRF"
fresh "$work/r"; head -n 5 "$work/posted/ACME.NMF" >"$work/r/ACME.NMF"; touch -d '+1 minute' "$work/r/ACME.NMF"
refused "a new master file cut short" "the new master file does not fit the chart"
fresh "$work/r"; sed -i 's/"520 "/"521 "/' "$work/r/ACME.NMF"; touch -d '+1 minute' "$work/r/ACME.NMF"
refused "a new master file of another chart" "the new master file does not fit the chart"
fresh "$work/r"; echo kept >"$work/r/TR0131.85"
refused "TR0131.85 taken" "the name TR0131.85 is taken already"
fresh "$work/r"; echo kept >"$work/r/MR0131.85"
refused "MR0131.85 taken" "the name MR0131.85 is taken already"
fresh "$work/r"; sed -i 's/\*520 =75.50\*/*590 =75.50*/' "$work/r/ACME.TRF"; touch -d '+1 minute' "$work/r/ACME.NMF"
grep -q "590 =" "$work/r/ACME.TRF" || fail "the test could not damage the transaction file"
refused "an entry on an account that is not in the chart" "zq check finds errors in the books"
fresh "$work/r"; rm "$work/r/ACME.ACT"
refused "no chart" "the chart file ACME.ACT is missing"

# A program of the system running on the books: ZQ-MENU waiting for a key.
fresh "$work/r"
cp "$work/entry.def" "$work/r/ZQ-.DEF"
mkfifo "$work/keys"
(cd "$work/r" && ZQ_SCREEN="$work/holder.log" exec "$bin/ZQ-MENU" <"$work/keys" >/dev/null 2>&1) &
running=$!
exec 3>"$work/keys"
printf '\r' >&3  # the title; then the main menu waits, its balances written
held=""
for _ in $(seq 200); do
  grep -qF "ENTER THE NUMBER OF THE TYPE OF TRANSACTION" "$work/holder.log" 2>/dev/null &&
    ! flock -n "$work/r/ACME.LCK" true && held=1 && break
  sleep 0.05
done
[ -n "$held" ] || fail "ZQ-MENU did not come to hold the books"
refused "ZQ-MENU running" "a program of the system is running on the books ACME"
printf 'D' >&3
exec 3>&-
wait "$running" || true
running=""

# ---- The close ----
zq "$books" close-period 0131
expect_status 0 "the close"
expect_out "The next entries go into a new transaction file ACME.TRF." "the close"
cmp -s "$books/TR0131.85" "$work/posted/ACME.TRF" || fail "TR0131.85 is not the posted transaction file"
cmp -s "$books/MR0131.85" "$work/posted/ACME.MRF" || fail "MR0131.85 is not the old master file"
cmp -s "$books/ACME.MRF" "$work/posted/ACME.NMF" || fail "ACME.MRF is not the new master file"
for f in ACME.TRF ACME.NMF ACME.CLS; do [ ! -e "$books/$f" ] || fail "$f is left after the close"; done
zq "$books" close-period 0131
expect_status 1 "the same period again"

# ZQ-MENU: no reminder; a check of February goes into a new transaction file.
check3='1\n1236\r0203\rPOWER CO\r60.00\rN530\rN'
rm -f "$books/SCREEN.LOG"
s=$(menu "$books" "\r${check3}D")
[ "$s" = 0 ] || fail "ZQ-MENU after the close ended with status $s"
grep -qF "$reminder" "$books/SCREEN.LOG" && fail "the menu still reminds of the renames after the close"
grep -q "1236" "$books/ACME.TRF" || fail "the new check is not in the new transaction file"
grep -q "1234" "$books/ACME.TRF" && fail "the new transaction file holds the posted checks"
grep -q "1236" "$books/TR0131.85" && fail "the new check went into the kept transaction file"

# The general ledger over the kept files, against the same files under their
# old names (a copy of the books as posted).
gl_keys() {  # $1 master file, $2 transaction file
  # title, choice 7 with the report date, printer, no pauses, the master file,
  # one transaction file, READY PRINTER, the end key; the title, F10
  echo "\r701/31/85\rPN${1}\r1\r${2}\r\rX\rD"
}
rm -f "$books/PRINTER.TXT"
s=$(menu "$books" "$(gl_keys MR0131.85 TR0131.85)")
[ "$s" = 0 ] || fail "the general ledger after the close ended with status $s"
fresh "$work/gl"
s=$(menu "$work/gl" "$(gl_keys ACME.MRF ACME.TRF)")
[ "$s" = 0 ] || fail "the general ledger before the close ended with status $s"
[ -s "$books/PRINTER.TXT" ] || fail "no general ledger printed"
cmp -s "$books/PRINTER.TXT" "$work/gl/PRINTER.TXT" || fail "the general ledger over the kept files differs"
grep -q "450.00" "$books/PRINTER.TXT" && grep -q "75.50" "$books/PRINTER.TXT" ||
  fail "the general ledger lacks the month's checks"

# ---- The year end: choice 6, then the close with --year-end ----
fresh "$work/r"
before=$(state "$work/r")
zq "$work/r" close-period 0131 --year-end
expect_status 1 "--year-end after a posting run"
expect_out "is not one of the year-end close" "--year-end after a posting run"
[ "$(state "$work/r")" = "$before" ] || fail "--year-end after a posting run changed the books"
ye="$work/ye"
rm -rf "$ye"
cp -a "$books" "$ye"
rm -f "$ye/ACME.TRF" "$ye/PRINTER.TXT"
cp -p "$ye/ACME.MRF" "$work/year.MRF"
# title, choice 6 with the report date, printer, continuous forms, the notice;
# the title, F10
s=$(menu "$ye" "\r6NEW YEAR\r\rY\r\rD")
[ "$s" = 0 ] || fail "the year-end close ended with status $s"
cp -p "$ye/ACME.NMF" "$work/year.NMF"
before=$(state "$ye")
zq "$ye" close-period 1231 --year 84
expect_status 1 "a year-end new master file closed as a month"
expect_out "close-period 1231 --year-end" "a year-end new master file closed as a month"
[ "$(state "$ye")" = "$before" ] || fail "a year-end new master file closed as a month changed the books"
zq "$ye" close-period 1231 --year 84 --year-end
expect_status 0 "the close of the year"
expect_out "ACME.MRF kept as YE1231.84" "the close of the year"
cmp -s "$ye/YE1231.84" "$work/year.MRF" || fail "YE1231.84 is not the master file of the closed year"
cmp -s "$ye/ACME.MRF" "$work/year.NMF" || fail "ACME.MRF is not the year-end close's new master file"
[ ! -e "$ye/ACME.NMF" ] || fail "the year-end new master file is left"

# ---- A close stopped before each of its steps ----
if ! strace -f -qq -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here: the stopped closes are not tried"
  echo ok
  exit 0
fi
fresh "$work/done"
zq "$work/done" close-period 0131
expect_status 0 "the close to compare with"
after=$(state "$work/done")
n=0
for point in rename:1 link:1 rename:2 rename:3 unlink:1; do
  n=$((n + 1))
  fresh "$work/k"
  status=0
  { (cd "$work/k" && exec strace -f -qq -o /dev/null -e trace="${point%:*}" \
     -e inject="${point%:*}:signal=SIGKILL:when=${point#*:}" "$bin/zq" close-period 0131 --books ACME >/dev/null 2>&1) || status=$?; } 2>/dev/null
  [ "$status" = 137 ] || fail "the close was not stopped at $point (status $status)"
  # Stopped: every file is there under one of its names, and there is a
  # master file.
  cmp -s "$work/k/ACME.MRF" "$work/posted/ACME.MRF" || cmp -s "$work/k/ACME.MRF" "$work/posted/ACME.NMF" ||
    fail "stopped at $point: no whole master file"
  for f in ACME.MRF:MR0131.85 ACME.TRF:TR0131.85 ACME.NMF:ACME.MRF; do
    cmp -s "$work/posted/${f%:*}" "$work/k/${f%:*}" || cmp -s "$work/posted/${f%:*}" "$work/k/${f#*:}" ||
      fail "stopped at $point: ${f%:*} is lost"
  done
  # Finished by the next start: of zq for some, of ZQ-MENU for the others
  # (which also writes back the current balances at F10: left out here).
  if [ $((n % 2)) = 1 ]; then
    zq "$work/k" close-period 0131
    expect_status 0 "close-period again after a stop at $point"
  else
    s=$(menu "$work/k" "\rD")
    [ "$s" = 0 ] || fail "ZQ-MENU after a stop at $point ended with status $s"
  fi
  [ "$(state "$work/k" | grep -v ACME.CUR)" = "$(echo "$after" | grep -v ACME.CUR)" ] || fail "after a stop at $point and a new start the books are not as after the close:
$(diff <(echo "$after") <(state "$work/k"))"
done
echo ok
