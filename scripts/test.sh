#!/usr/bin/env bash
# Installs what is needed, builds the module and its tests, and runs every test under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QV_BUILD_DIR:-$root/build}"

bash "$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"

bash "$root/scripts/test-fuzz.sh"  # the fuzz targets' corpora and a few seconds of fuzzing each

source "$root/scripts/wine-env.sh"
trap qv_wine_stop EXIT
qv_wine_start "$build/wine"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
