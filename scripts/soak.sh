#!/usr/bin/env bash
# Long runs of the stress programs: each timed stress for the given seconds (default 120), the
# module load/unload cycles for QV_MODULE_CYCLES (default 5000). Builds them first in
# $QV_BUILD_DIR (default build/), which must already be configured (scripts/test.sh does it).
# Usage: bash scripts/soak.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QV_BUILD_DIR:-$root/build}"
export QV_STRESS_SECONDS="${1:-120}"
export QV_MODULE_CYCLES="${QV_MODULE_CYCLES:-5000}"

programs=(stress_callbacks stress_view stress_instances stress_module_cycles)
cmake --build "$build" -j 2 --target "${programs[@]/%/_tests}"

source "$root/scripts/wine-env.sh"
qv_wine_start "$build/wine"
trap qv_wine_stop EXIT
cd "$build/tests"
failed=0
for program in "${programs[@]}"; do
  echo "== $program (${QV_STRESS_SECONDS} s per stress, ${QV_MODULE_CYCLES} module cycles)"
  "$QV_WINE" "$build/bin/${program}_tests.exe" || failed=1
done
exit "$failed"
