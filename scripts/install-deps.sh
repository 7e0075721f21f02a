#!/usr/bin/env bash
# Installs every system package that building, running and testing Quorvel needs.
# Idempotent: when everything is present it touches nothing and needs no network.
# Packages named as arguments are installed as well (fuzzing, benchmark and packaging tools), so that
# the everyday build does not pay for them.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libudev-dev
  fonts-dejavu-core
  util-linux
  python3 python3-pyvisa python3-pyvisa-py
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
