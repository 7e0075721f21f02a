#!/usr/bin/env bash
# Runs every benchmark program in the build, then prints each goal's verdict line
# (met or MISSED, with the spread of its runs) together at the end.
#   run-benchmarks.sh [build-dir] [--full] [--instructions]
#   --full          the soak runs its full length (10,000 cycles) instead of a short one
#   --instructions  the benchmarks that run in one process run again under callgrind,
#                   judged on instruction counts, which load on the machine cannot move
set -uo pipefail
build_dir=build
full=0
instructions=0
for arg in "$@"; do
  case "$arg" in
    --full) full=1 ;;
    --instructions) instructions=1 ;;
    -*) echo "run-benchmarks: unknown option $arg" >&2; exit 2 ;;
    *) build_dir=$arg ;;
  esac
done
export QUORVEL_BENCH_FULL=$full

# These do all their work in one process, so callgrind sees all of it, and are short
# enough to run under it.
counted_benchmarks=" views_bench link_bench "

log=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$log" "$work"' EXIT

run_one() {
  local name=$1
  shift
  echo "== $name"
  "$@" 2>&1 | tee -a "$log"
  local status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    echo "verdict: $name: ended with status $status: MISSED" | tee -a "$log"
  fi
}

shopt -s nullglob
found=0
for bench in "$build_dir"/bench/*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  found=1
  name=$(basename "$bench")
  run_one "$name" "$bench"
  if [ "$instructions" -eq 1 ] && [[ "$counted_benchmarks" == *" $name "* ]]; then
    QUORVEL_BENCH_CALLGRIND_OUT="$work/$name.callgrind" run_one "$name (instructions)" \
      valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/$name.callgrind" \
      --log-file="$work/$name.valgrind.log" "$bench"
  fi
done
if [ "$found" -eq 0 ]; then
  echo "run-benchmarks: no benchmark programs in $build_dir/bench (is Google Benchmark installed?)" >&2
  exit 1
fi

echo
echo "== verdicts"
grep '^verdict: ' "$log" | sed 's/^verdict: //'
if grep -q '^verdict: .*MISSED$' "$log"; then
  echo "some goals missed"
else
  echo "all goals met"
fi
