#!/usr/bin/env bash
# The manual page of zq: installed by "cmake --install" under share/man/man1,
# formatted by groff without a warning (when groff is there), and naming every
# command that "zq --help" lists.
set -euo pipefail
build="$1"
bin="$2"
prefix="$(mktemp -d /tmp/zq-install-XXXXXX)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
page="$prefix/share/man/man1/zq.1"
[ -f "$page" ] || { echo "FAIL: no share/man/man1/zq.1 after cmake --install"; exit 1; }
if command -v groff >/dev/null; then
  warnings="$(groff -man -Tutf8 -ww -z "$page" 2>&1)"
  [ -z "$warnings" ] || { echo "FAIL: groff: $warnings"; exit 1; }
fi
commands="$("$bin/zq" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF > 1 {print $1}')"
[ -n "$commands" ] || { echo "FAIL: zq --help lists no commands"; exit 1; }
for c in $commands; do
  grep -q "^\.B zq $c\$" "$page" || { echo "FAIL: the manual page has no synopsis of zq $c"; exit 1; }
  grep -qx "\.B $c" "$page" || { echo "FAIL: the manual page does not describe zq $c"; exit 1; }
done
echo "the manual page is installed and names every command"
