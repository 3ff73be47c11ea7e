#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need. Safe to run again.
set -euo pipefail
packages=(
  cmake make
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine64 xvfb x11-utils
  juce-modules-source-data libboost-dev libfmt-dev libconcurrentqueue-dev googletest
  sox nsis nlohmann-json3-dev python3
)
# Once everything is there, a run asks no package server.
installed=$(dpkg-query -W -f='${db:Status-Status}\n' "${packages[@]}" 2>/dev/null | grep -cx installed || true)
if [ "$installed" -eq "${#packages[@]}" ]; then
  echo "All ${#packages[@]} packages are installed."
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update
# Unpacked files are not synced one by one: a fifth of a fresh machine's installation time, at the
# risk of a short file only if the machine loses power while installing.
apt-get -o DPkg::Lock::Timeout=600 -o Dpkg::Options::=--force-unsafe-io install -y --no-install-recommends \
  "${packages[@]}"
