#!/usr/bin/env bash
# Starts the simulated KR2270C on loopback and Quorvel with the stand-in GPIB and
# VISA libraries and the stand-in external DUT radio, so a user can connect without
# an instrument. The simulator reports each radio burst the DUT heard on stderr.
# Usage: run-with-simulator.sh [build-dir] [bus-port] [Quorvel arguments...]
set -euo pipefail
build_dir=${1:-build}
port=${2:-5025}
shift $(($# < 2 ? $# : 2))
bin="$(cd "$build_dir/bin" && pwd)"

ready=$(mktemp)
"$bin/KR2270xSimulator" --bus-port "$port" --raw-port $((port + 1)) >"$ready" &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true; rm -f "$ready"' EXIT

# The simulator names its ports once it listens; give it ten seconds.
for _ in $(seq 100); do
  grep -q '^bus-port' "$ready" && break
  kill -0 $sim_pid 2>/dev/null || { echo "KR2270xSimulator did not start" >&2; exit 1; }
  sleep 0.1
done
grep -q '^bus-port' "$ready" || { echo "KR2270xSimulator did not open its ports" >&2; exit 1; }
echo "Simulated KR2270C: GPIB address 25 (NI-488.2 or VISA), LAN any host name, raw port $((port + 1))"

export QUORVEL_SIMULATOR="127.0.0.1:$port"
export QUORVEL_GPIB_LIBRARY="$bin/libkr2270x_standin_gpib.so"
export QUORVEL_VISA_LIBRARY="$bin/libkr2270x_standin_visa.so"
export QUORVEL_RADIO_LIBRARY="$bin/libkr2270x_standin_radio.so"
"$bin/Quorvel" "$@"
