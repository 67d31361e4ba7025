#!/usr/bin/env bash
# Installs the Debian packages the project needs that are missing (apt-get; sudo when not root).
# With --bench also what the side-by-side measurement against the Python peer needs.
# usage: scripts/install-deps.sh [--bench]
set -euo pipefail

packages=(
  g++ make cmake pkg-config ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  clang-format clang libclang-rt-14-dev
  qt6-base-dev qt6-image-formats-plugins libqcustomplot-dev xvfb xauth
  libasio-dev libssl-dev libcurl4-openssl-dev zlib1g-dev libsqlite3-dev direwolf
  qt6-svg-dev desktop-file-utils appstream man-db bash-completion dpkg-dev file
  jq ccache dbus-daemon
  influxdb
)
if [ "${1:-}" = "--bench" ]; then
  packages+=(python3 python3-construct)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
run_as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Not root and no sudo: install ${missing[*]} by hand." >&2; exit 1; }
  run_as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update -qq
"${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

# Debian's influxdb starts its service on :8086 where the system runs services. The tests start
# influxd servers of their own on other ports and need none: one this script started is stopped.
if [[ " ${missing[*]} " == *" influxdb "* ]]; then
  if [ -d /run/systemd/system ]; then
    "${run_as_root[@]}" systemctl stop influxdb.service || true
  elif [ -x /etc/init.d/influxdb ] && /etc/init.d/influxdb status >/dev/null 2>&1; then
    "${run_as_root[@]}" /etc/init.d/influxdb stop || true
  fi
fi
