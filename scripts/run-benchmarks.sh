#!/usr/bin/env bash
# Runs every benchmark in the build and prints its ratios against the floor it measured.
set -euo pipefail
build_dir=${1:-build}
shopt -s nullglob
for bench in "$build_dir"/bench/*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench"
done
