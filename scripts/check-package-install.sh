#!/usr/bin/env bash
# Installs the .deb of `make package` on a fresh Debian 12 and starts each of the
# three programs the way its menu entry does: offscreen, and on a virtual screen
# outside the system (a screenshot each). Run as root; it downloads a minimal
# Debian 12 the first time (debootstrap), so no test runs it.
#   check-package-install.sh [PACKAGE.deb]
# Environment: ROOT (the system, default /tmp/deb12), MIRROR (default: the host's
# Debian mirror), SCREEN (virtual screen number, default 93), SHOTS (where the
# screenshots go, default the package's folder), RUN_SECONDS (default 10).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-}
if [ -z "$deb" ]; then
  shopt -s nullglob
  debs=("$source_dir"/build/quorvel_*.deb)
  shopt -u nullglob
  [ ${#debs[@]} -eq 1 ] || { echo "check-package: name the package (found ${#debs[@]} in build/)" >&2; exit 2; }
  deb=${debs[0]}
fi
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
root=${ROOT:-/tmp/deb12}
screen=${SCREEN:-93}
shots=${SHOTS:-$(dirname "$deb")}
run_seconds=${RUN_SECONDS:-10}
[ "$(id -u)" -eq 0 ] || { echo "check-package: run as root (debootstrap, chroot, mounts)" >&2; exit 2; }

say() { echo "check-package: $*"; }

# The host's own Debian 12 mirror, from either form of its sources.
host_mirror() {
  local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list) sources=(/etc/apt/sources.list.d/*.sources)
  {
    cat "${lists[@]}" 2>/dev/null | sed -E 's/\[[^]]*\]//' | awk '$1 == "deb" && $3 == "bookworm" { print $2 }'
    cat "${sources[@]}" 2>/dev/null | awk 'BEGIN { RS = "" }
      { uri = ""; ok = 0
        n = split($0, line, "\n")
        for (i = 1; i <= n; i++) {
          if (line[i] ~ /^URIs:/) { split(line[i], f, " "); uri = f[2] }
          if (line[i] ~ /^Suites:/) { m = split(line[i], f, " "); for (j = 2; j <= m; j++) if (f[j] == "bookworm") ok = 1 }
        }
        if (ok && uri != "") print uri }'
  } | head -n 1
}
mirror=${MIRROR:-$(host_mirror)}
mirror=${mirror:-http://deb.debian.org/debian}

# Every mount and process made here is undone on any exit.
mounts=()
pids=()
cleanup() {
  local pid i
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "${mounts[i]}" || umount -l "${mounts[i]}" || true; done
}
trap cleanup EXIT
mount_into() {  # mount_into TARGET MOUNT-ARGS...
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounts+=("$target")
}

if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
  say "debootstrap bookworm into $root from $mirror"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -n 20 "$root.debootstrap.log"; exit 1; }
fi

mount_into /proc -t proc proc
mount_into /sys -t sysfs sysfs
mount_into /dev --bind /dev
mount_into /dev/pts --bind /dev/pts
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

say "installing $(basename "$deb")"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$deb")" >/dev/null
in_root dpkg-query -W -f='${Package} ${Version}\nDepends: ${Depends}\n' quorvel
say "$(in_root dpkg -L quorvel | grep -c '^/usr/share/quorvel/') files in /usr/share/quorvel"

# The command a menu entry runs, without its field codes.
menu_command() {
  sed -n 's/^Exec=//p' "$root/usr/share/applications/$1.desktop" | head -n 1 | sed -E 's/ ?%[a-zA-Z]//g'
}

# start ENTRY ENV...: runs the entry's command for run_seconds and shows what it
# printed; one that ends sooner did not start.
start() {
  local entry=$1 command status=0
  shift
  command=$(menu_command "$entry")
  [ -n "$command" ] || { say "$entry: no Exec line"; return 1; }
  in_root "$@" timeout "$run_seconds" sh -c "$command" >"$root/tmp/$entry.out" 2>&1 || status=$?
  if [ "$status" -eq 124 ]; then
    say "$entry ($*): '$command' ran ${run_seconds}s"
  else
    say "$entry ($*): '$command' ended with status $status"
  fi
  sed 's/^/    /' "$root/tmp/$entry.out"
  [ "$status" -eq 124 ]
}
failures=0

entries=(quorvel kr2270x-bootloader kr2270x-diagnostics)
for entry in "${entries[@]}"; do
  start "$entry" QT_QPA_PLATFORM=offscreen || failures=$((failures + 1))
done

# The same on a virtual screen outside the system, seen through its socket.
if command -v Xvfb >/dev/null && command -v import >/dev/null; then
  Xvfb ":$screen" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X$screen" ] && break; sleep 0.1; done
  mount_into /tmp/.X11-unix --bind /tmp/.X11-unix
  mkdir -p "$shots"
  for entry in "${entries[@]}"; do
    start "$entry" DISPLAY=":$screen" &
    started=$!
    sleep $((run_seconds / 2))
    import -display ":$screen" -window root "$shots/package-$entry.png" && say "$entry: screenshot $shots/package-$entry.png"
    wait "$started" || failures=$((failures + 1))
  done
else
  say "no Xvfb or import here: skipped the virtual screen"
fi

if [ "$failures" -gt 0 ]; then
  say "$failures start(s) failed"
  exit 1
fi
say "every program started from its menu entry"
