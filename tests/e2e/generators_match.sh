#!/usr/bin/env bash
# Every generator of expected results still writes exactly the committed
# files: each program's case folder is copied, its generator is run on the
# copy, and the copy must not differ from the committed folder in any byte.
set -euo pipefail
cases="$(cd "$(dirname "$0")" && pwd)/cases"
work="$(mktemp -d /tmp/zq-generators-XXXXXX)"
trap 'rm -rf "$work"' EXIT
status=0
for generator in ledger_sort/make_books.py posting/make_cases.py statements/make_books.py; do
  folder="$(dirname "$generator")"
  [ -f "$cases/$generator" ] || continue
  cp -a "$cases/$folder" "$work/$folder"
  python3 -B "$work/$generator" >"$work/$folder.log" 2>&1 || { cat "$work/$folder.log"; echo "FAIL: $generator did not run"; status=1; continue; }
  if ! diff -r -q -x __pycache__ "$cases/$folder" "$work/$folder"; then
    echo "FAIL: the files $generator writes differ from the committed ones (above)"
    status=1
  fi
done
exit $status
