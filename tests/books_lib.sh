# Shared by the shell tests that run the programs on books of their own (the
# close of a period, the lock on the books).  Sourced after `set -euo
# pipefail` with the programs' directory as the first argument:
#
#   . "$(dirname "$0")/../books_lib.sh" NAME "$1"
#
# It sets `bin` (the programs), `e2e` (tests/e2e) and `work`, a fresh
# directory /tmp/zq-NAME-XXXXXX, removed when the test ends (kept when KEEP
# is set) together with the program whose pid the test keeps in `running`
# while it runs in the background (emptied once the test has waited for it).
# No setting of the caller's environment reaches the programs: the lock
# handed on, the screen log, the drives.

bin="$(realpath "$2")"
e2e="$(cd "$(dirname "${BASH_SOURCE[0]}")/e2e" && pwd)"
work="$(mktemp -d "/tmp/zq-$1-XXXXXX")"
running=""
end_of_test() {
  [ -n "$running" ] && kill "$running" 2>/dev/null || true
  rm -rf "$work"
}
trap end_of_test EXIT
[ -n "${KEEP:-}" ] && trap - EXIT
unset ZQ_BOOKS_LOCK ZQ_SCREEN
for d in {A..Z}; do unset "ZQ_DRIVE_$d"; done

# The books ACME of the shared set (chart, company file, master file) in $1;
# only the named files when more arguments follow.
acme_books() {
  local dir="$1"
  shift
  mkdir -p "$dir"
  if [ $# -eq 0 ]; then
    cp "$e2e/books/acme/"* "$dir/"
  else
    local name
    for name in "$@"; do cp "$e2e/books/acme/$name" "$dir/"; done
  fi
}

# The run-parameter file that the end-to-end case $1 (a folder under
# tests/e2e/cases) starts from, copied to the file $2.
case_run_parameters() {
  local books
  books="$(mktemp -d "$work/case-XXXXXX")"
  "$e2e/lay_out_books.sh" "$e2e/cases/$1" "$books"
  cp "$books/ZQ-.DEF" "$2"
  rm -rf "$books"
}
