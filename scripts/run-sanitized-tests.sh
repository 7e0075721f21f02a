#!/usr/bin/env bash
# Builds and runs tests under AddressSanitizer and UndefinedBehaviorSanitizer.
#   run-sanitized-tests.sh BUILD_DIR JOBS            the set every `make test` runs
#   run-sanitized-tests.sh BUILD_DIR JOBS --all      the whole suite (`make sanitize`)
# The set is what reads outside input and builds fast: the bus and platform
# decoders, the simulator and its program, the firmware loader, the diagnostic
# log reader, and the corpus replays of the fuzz targets over them. The settings
# and window libraries cost most of a sanitized build, so the replays of the
# settings file, the plot files and the measurement reply are left to the plain
# suite and to `make fuzz` (which runs them under both sanitizers); `make
# sanitize` covers everything.
# Any sanitizer report fails the run, also one written by a program that a test
# started (the simulator), whose exit no test looks at: reports go to files,
# and a file left behind is a failure.
set -euo pipefail

build_dir=${1:?usage: run-sanitized-tests.sh BUILD_DIR JOBS [--all]}
jobs=${2:?usage: run-sanitized-tests.sh BUILD_DIR JOBS [--all]}
scope=${3:-set}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# Executables of the set; each labels its tests with its own name.
set_targets=(platform_tests link_tests simulator_tests standin_tests loader_tests diaglog_tests
             fuzz_binary_block fuzz_error_lists fuzz_error_message_file fuzz_sim_commands
             fuzz_loader_protocol fuzz_diag_protocol fuzz_diag_help)

started=$SECONDS
if [ ! -f "$build_dir/build.ninja" ]; then
  # Warnings are the plain build's business: -O1 with instrumentation warns differently.
  cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DQUORVEL_WARNINGS_AS_ERRORS=OFF
fi
ctest_filter=()
if [ "$scope" = --all ]; then
  cmake --build "$build_dir" -j "$jobs"
else
  cmake --build "$build_dir" -j "$jobs" --target "${set_targets[@]}"
  labels=$(IFS='|'; echo "${set_targets[*]}")
  # Under instrumentation the simulator cannot drain a flooding client inside
  # this test's time bound; it stays in the plain suite and in `make sanitize`.
  ctest_filter=(-L "^($labels)\$" -E '^Simulator_Limits[.]ClientThatNeverReadsIsNoLongerRead$')
fi
built=$SECONDS

reports=$(cd "$build_dir" && pwd)/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
status=0
(
  cd "$build_dir"
  export QT_QPA_PLATFORM=offscreen
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1:log_path=$reports/asan"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
  ctest "${ctest_filter[@]}" --output-on-failure -j "$jobs" --timeout 900
) || status=$?

shopt -s nullglob
found=("$reports"/*)
if [ ${#found[@]} -gt 0 ]; then
  for report in "${found[@]}"; do
    echo "==== $report"
    cat "$report"
  done
  echo "sanitizers: ${#found[@]} report(s) above" >&2
  status=1
fi
echo "sanitizers: build $((built - started)) s, tests $((SECONDS - built)) s; CPU time (user, system) of all steps:"
times
exit "$status"
