#!/usr/bin/env bash
# A save on a full disk: the books live on a tiny file system that is then
# filled up.  Saving a check must report "NO SPACE ON DISK" and leave the
# transaction file exactly as it was (and no half-written file beside it).
# Needs a private mount namespace for the tiny file system; when that is not
# allowed here, the test is skipped (exit status 77).
set -euo pipefail
bin="$(realpath "$1")"
cases="$(realpath "$(dirname "$0")/../e2e/cases/menu")"

if [ "${ZQ_IN_NAMESPACE:-}" != 1 ]; then
  if ! unshare -m true 2>/dev/null; then echo "no mount namespace here: skipped"; exit 77; fi
  ZQ_IN_NAMESPACE=1 exec unshare -m "$0" "$@"
fi

work="$(mktemp -d /tmp/zq-full-XXXXXX)"
trap 'umount "$work/disk" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/disk" "$work/run"
if ! mount -t tmpfs -o size=64k tmpfs "$work/disk" 2>/dev/null; then
  echo "cannot mount a small file system: skipped"; exit 77
fi

books="$cases/check_worked_example"
"$(dirname "$0")/../e2e/lay_out_books.sh" "$books" "$work/case-books"
cp "$work/case-books/ACME.ACT" "$work/case-books/ACME.MRF" "$work/disk/"
cp "$work/case-books/ZQ-.DEF" "$work/run/"
fail() { echo "FAIL: $1"; exit 1; }

# Runs one check on the full disk; $1 names the transaction file to start
# from ("" for none).
save_on_full_disk() {
  rm -f "$work/disk/ACME.TRF" "$work/disk/FILL" "$work/run/SCREEN.LOG"
  if [ -n "$1" ]; then cp "$1" "$work/disk/ACME.TRF"; fi
  dd if=/dev/zero of="$work/disk/FILL" bs=1024 count=1024 2>/dev/null || true
  local status=0
  (cd "$work/run" && printf '\r11235\r0116\rPHONE CO\r45.10\rN530\rND' |
     ZQ_DRIVE_A="$work/disk" ZQ_TODAY=850115 ZQ_SCREEN=SCREEN.LOG "$bin/ZQ-MENU") || status=$?
  [ "$status" = 1 ] || fail "exit status $status, expected 1"
  tail -n 25 "$work/run/SCREEN.LOG" | grep -q "NO SPACE ON DISK" || fail "no NO SPACE ON DISK message"
  # ACME.LCK is the lock file the programs hold while they run.
  ls "$work/disk" | grep -v -x -e ACME.ACT -e ACME.MRF -e ACME.TRF -e ACME.LCK -e FILL &&
    fail "a file was left beside the books"
  return 0
}

# A transaction file with one entry: unchanged, byte for byte.
save_on_full_disk "$books/after/ACME.TRF"
cmp "$books/after/ACME.TRF" "$work/disk/ACME.TRF" || fail "the transaction file was changed"

# No transaction file yet: at most an empty one, which counts as missing.
save_on_full_disk ""
[ ! -s "$work/disk/ACME.TRF" ] || fail "a transaction file with data was left"
echo "ok"
