#!/usr/bin/env bash
# Runs the fuzz targets of the file readers.
#
#   fuzz/run.sh [--minutes N] [--jobs J] [TARGET...]   build and run each target for N
#                                                       minutes (default 10), J at a time
#                                                       (default 4); findings go to
#                                                       build-fuzz/findings/TARGET/
#   fuzz/run.sh --short TARGET BINARY                   a brief run from a fixed seed
#                                                       (what the test list runs)
#
# Every target starts from its seed corpus (real books of the end-to-end cases);
# the long runs keep what they learn in build-fuzz/corpus/TARGET.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
options=(-timeout=20 -rss_limit_mb=2048 -max_len=70000 -print_final_stats=1)

if [ "${1:-}" = --short ]; then
  target="$2" binary="$(realpath "$3")"
  work="$(mktemp -d /tmp/zq-fuzz-short-XXXXXX)"
  trap 'rm -rf "$work"' EXIT
  python3 "$here/make_corpus.py" "$target" "$root" "$work/corpus"
  # A fixed seed and a fixed number of runs: the same inputs every time.
  cd "$work"
  exec "$binary" "${options[@]}" -seed=1 -runs="${ZQ_FUZZ_RUNS:-1000}" -artifact_prefix="$work/" \
    "$work/corpus"
fi

minutes=10 jobs=4 targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(record_syntax menu posting ledger_sort statements setup)

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_targets -j"$jobs" >/dev/null

run_one() {
  local target="$1"
  local corpus="$build/corpus/$target" findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  python3 "$here/make_corpus.py" "$target" "$root" "$corpus"
  (cd "$findings" && "$build/bin/fuzz_$target" "${options[@]}" -max_total_time=$((minutes * 60)) \
     -artifact_prefix="$findings/" "$corpus" >"$findings/log.txt" 2>&1) || true
  echo "$target: $(grep -h -E '^stat::number_of_executed_units' "$findings/log.txt" | tail -1)" \
       "findings: $(find "$findings" -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' | wc -l)"
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait
