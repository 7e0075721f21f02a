#!/usr/bin/env bash
# Runs every fuzz target of a QUORVEL_FUZZ build for a bounded time on a fresh
# copy of its corpus and of the inputs that once failed, so the committed corpus
# only changes by hand. Every target runs even after one fails; any crash, leak
# or time-out fails the whole run and is listed with the input that caused it.
set -uo pipefail

build_dir=$(cd "${1:?usage: run-fuzz.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$build_dir/fuzz-run
rm -rf "$work"
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen

shopt -s nullglob
targets=("$build_dir"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "run-fuzz: no fuzz targets in $build_dir/fuzz" >&2
  exit 1
fi

failed=()
for target in "${targets[@]}"; do
  name=${target##*/fuzz_}
  corpus=$work/$name/corpus
  artifacts=$work/$name/artifacts
  mkdir -p "$corpus" "$artifacts"
  for seeds in "$source_dir/fuzz/corpus/$name" "$source_dir/fuzz/crashes/$name"; do
    [ -d "$seeds" ] && cp -r "$seeds/." "$corpus/"
  done
  seeds_count=$(find "$corpus" -type f | wc -l)
  started=$SECONDS
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$corpus" >"$work/$name/log" 2>&1; then
    failed+=("$name")
    echo "run-fuzz: $name FAILED; log $work/$name/log, inputs:" $artifacts/*
  fi
  # One line a target: runs, seconds, coverage reached and how the corpus grew.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log")
  coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$work/$name/log" | tail -n 1)
  findings=$(find "$artifacts" -type f | wc -l)
  printf 'run-fuzz: %-22s runs %9s  %4ss  %-20s corpus %s -> %s  findings %s\n' "$name" "${runs:-?}" \
    "$((SECONDS - started))" "${coverage:-cov: ?}" "$seeds_count" "$(find "$corpus" -type f | wc -l)" "$findings"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "run-fuzz: failures in ${failed[*]}" >&2
  exit 1
fi
echo "run-fuzz: ${#targets[@]} targets ran ${seconds}s each without a failure"
