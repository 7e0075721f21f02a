#!/usr/bin/env bash
# Starts the simulated KR2270C on loopback and Quorvel with the stand-in GPIB and
# VISA libraries, so a user can connect without an instrument.
set -euo pipefail
build_dir=${1:-build}
port=${2:-5025}
bin="$build_dir/bin"

"$bin/KR2270xSimulator" --bus-port "$port" --raw-port $((port + 1)) &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null || true' EXIT
sleep 0.5

export QUORVEL_SIMULATOR="127.0.0.1:$port"
export QUORVEL_GPIB_LIBRARY="$bin/libkr2270x_standin_gpib.so"
export QUORVEL_VISA_LIBRARY="$bin/libkr2270x_standin_visa.so"
"$bin/Quorvel" "$@"
