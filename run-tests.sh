#!/usr/bin/env bash
# Builds the system and its tests from scratch and runs every test: the unit
# tests of the common library, the end-to-end cases of the programs and the
# terminal test under tmux.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/ensure-deps.sh"
rm -rf "$here/build-tests"
cmake -S "$here" -B "$here/build-tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$here/build-tests" -j"$(nproc)"
ctest --test-dir "$here/build-tests" --output-on-failure -j"$(nproc)"
