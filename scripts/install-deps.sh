#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need. Safe to run again.
set -euo pipefail
packages=(
  cmake make
  # A vendor's project for this machine is refused by the qvcore package with the toolchain to
  # give, but CMake probes the compiler first and stops without one before the package can say so.
  g++
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine64 xvfb x11-utils
  juce-modules-source-data libboost-dev libfmt-dev libconcurrentqueue-dev googletest
  sox nsis nlohmann-json3-dev python3
  # The installer test builds installers with the package.sh of earlier commits.
  git
)
# Once everything is there, a run asks no package server.
installed=$(dpkg-query -W -f='${db:Status-Status}\n' "${packages[@]}" 2>/dev/null | grep -cx installed || true)
if [ "$installed" -eq "${#packages[@]}" ]; then
  echo "All ${#packages[@]} packages are installed."
else
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update
  # Unpacked files are not synced one by one: a fifth of a fresh machine's installation time, at the
  # risk of a short file only if the machine loses power while installing.
  apt-get -o DPkg::Lock::Timeout=600 -o Dpkg::Options::=--force-unsafe-io install -y --no-install-recommends \
    "${packages[@]}"
fi

# The `wine` command: Debian's wine64 puts none on PATH. A quiet one (scripts/wine.sh) with the
# Wine environment beside it, copied so that it outlives this checkout; a `wine` of someone else's
# stays.
here=$(cd "$(dirname "$0")" && pwd)
command_file=/usr/local/bin/wine
wrapper_folder=/usr/local/lib/qvhook
ours_already() { [ "$(readlink "$command_file" || true)" = "$wrapper_folder/wine.sh" ]; }
if [ ! -f "$here/wine.sh" ]; then
  :  # a copy of this script without the wrapper beside it
elif { [ -e "$command_file" ] || [ -L "$command_file" ]; } && ! ours_already; then
  echo "install-deps.sh: $command_file is not this project's: left as it is (scripts/wine.sh is the quiet one)" >&2
else
  mkdir -p "$wrapper_folder" "$(dirname "$command_file")"
  for file in wine.sh wine-env.sh; do
    cmp -s "$here/$file" "$wrapper_folder/$file" || install -m 755 "$here/$file" "$wrapper_folder/$file"
  done
  ours_already || ln -s "$wrapper_folder/wine.sh" "$command_file" 2>/dev/null || ours_already  # another run may be first
fi
