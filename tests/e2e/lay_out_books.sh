#!/usr/bin/env bash
# Lays out the books an end-to-end case starts from in a directory, as the
# case runner does: the shared sets named in the case's books file (under
# tests/e2e/books/, in that order), then the case's own before/ folder.
#
#   lay_out_books.sh CASE_DIR DIR
set -euo pipefail
case_dir="$1"
dir="$2"
e2e="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$dir"
if [ -f "$case_dir/books" ]; then
  while IFS= read -r name || [ -n "$name" ]; do
    name="$(printf '%s' "$name" | tr -d '\r' | sed 's/^ *//; s/ *$//')"
    if [ -z "$name" ] || [ "${name:0:1}" = "#" ]; then continue; fi
    if [ ! -d "$e2e/books/$name" ]; then
      echo "$case_dir: no shared set of books $name" >&2
      exit 2
    fi
    cp -R "$e2e/books/$name/." "$dir/"
  done < "$case_dir/books"
fi
if [ -d "$case_dir/before" ]; then cp -R "$case_dir/before/." "$dir/"; fi
