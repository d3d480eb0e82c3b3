#!/usr/bin/env bash
# Builds the system and starts ZQ-MENU on the books in the given directory
# (created empty when new; the current directory when none is given).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/ensure-deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)" >/dev/null
books="${1:-.}"
mkdir -p "$books"
cd "$books"
exec "$here/build/bin/ZQ-MENU"
