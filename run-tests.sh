#!/usr/bin/env bash
# Builds the system and its tests from scratch and runs every test: the unit
# tests of the common library and of the programs, the end-to-end cases of
# the programs and the terminal tests under tmux.  Then the whole suite once
# more, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (ZQ_SKIP_SANITIZE=1 leaves that run out); then, where clang is installed,
# a brief run of each fuzz target of the file readers.  First of all, the
# C++ sources must be laid out as .clang-format says.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="$(nproc)"
"$here/scripts/ensure-deps.sh"

echo "== the layout of the sources"
"$here/scripts/check-format.sh"

suite() {  # build directory, extra CMake options
  local build="$1"
  shift
  rm -rf "$build"
  # A compiler warning fails the build: none is left standing.
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@"
  cmake --build "$build" -j"$jobs"
  ctest --test-dir "$build" --output-on-failure -j"$jobs"
  # The unit tests start from the start values of the state: they pass in
  # any order, any number of times.
  local unit
  for unit in "$build"/bin/*unit_tests; do
    "$unit" --gtest_shuffle --gtest_repeat=20 --gtest_brief=1 >"$build/shuffled.log" 2>&1 ||
      { cat "$build/shuffled.log"; echo "FAILED: $unit in shuffled order"; return 1; }
  done
  echo "unit tests passed in shuffled order, 20 times over"
}

echo "== the suite"
suite "$here/build-tests"

if [ "${ZQ_SKIP_SANITIZE:-}" != 1 ]; then
  echo "== the suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  # A fault found ends the program with status 86, which no case expects.
  ASAN_OPTIONS=exitcode=86 UBSAN_OPTIONS=exitcode=86:print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$here/tests/sanitize/lsan.supp:print_suppressions=0" \
    suite "$here/build-sanitize" -DZQ_SANITIZE=ON
fi

# The fuzz targets need a build of their own (clang, the whole tree
# instrumented); their brief runs take a fixed number of inputs.
if command -v clang++ >/dev/null 2>&1; then
  echo "== brief runs of the fuzz targets"
  rm -rf "$here/build-fuzz-tests"
  cmake -S "$here" -B "$here/build-fuzz-tests" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DZQ_FUZZ=ON
  cmake --build "$here/build-fuzz-tests" --target fuzz_targets -j"$jobs"
  ctest --test-dir "$here/build-fuzz-tests" --output-on-failure -j"$jobs" -L fuzz
fi
