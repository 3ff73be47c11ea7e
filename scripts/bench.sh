#!/usr/bin/env bash
# Builds the module, the bench core and qvbench in a build directory of their own, runs qvbench
# under Wine and leaves its figures in bench/results (results.md, results.json).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QV_BENCH_BUILD_DIR:-${QV_BUILD_DIR:-$root/build-bench}}"
results="$root/bench/results"

bash "$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target qvbench

mkdir -p "$results"
source "$root/scripts/wine-env.sh"
trap qv_wine_stop EXIT
qv_wine_start "$build/wine"
cd "$build/bin"
"$QV_WINE" qvbench.exe "Z:$results"
echo "Results: $results/results.md and $results/results.json"
