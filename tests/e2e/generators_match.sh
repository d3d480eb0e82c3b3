#!/usr/bin/env bash
# Every generator of case books and expected results (cases/<program>/make_*.py)
# still writes exactly the committed files: each program's case folder is copied (with the shared books and the
# generators' own modules beside it), its generator is run on the copy, and
# the copy must not differ from the committed files in any byte.
set -euo pipefail
e2e="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d /tmp/zq-generators-XXXXXX)"
trap 'rm -rf "$work"' EXIT
status=0
# The generators are the make_*.py of the program folders (cases/<program>/).
generators=()
for path in "$e2e"/cases/*/make_*.py; do
  [ -f "$path" ] && generators+=("${path#"$e2e/cases/"}")
done
if [ ${#generators[@]} -eq 0 ]; then
  echo "FAIL: no generator found under $e2e/cases"
  exit 1
fi
for generator in "${generators[@]}"; do
  folder="$(dirname "$generator")"
  echo "$generator"
  rm -rf "$work/copy"
  mkdir -p "$work/copy/cases"
  cp "$e2e"/*.py "$work/copy/" 2>/dev/null || true
  cp -a "$e2e/books" "$work/copy/books"
  cp -a "$e2e/cases/$folder" "$work/copy/cases/$folder"
  if ! python3 -B "$work/copy/cases/$generator" >"$work/log" 2>&1; then
    cat "$work/log"
    echo "FAIL: $generator did not run"
    status=1
    continue
  fi
  if ! diff -r -q -x __pycache__ "$e2e/cases/$folder" "$work/copy/cases/$folder" ||
     ! diff -r -q "$e2e/books" "$work/copy/books"; then
    echo "FAIL: the files $generator writes differ from the committed ones (above)"
    status=1
  fi
done
exit $status
