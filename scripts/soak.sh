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

areas=(stress_callbacks stress_view stress_instances stress_module_cycles)
program_of() { awk -v area="$1" '$1 == area { print $2 }' "$build/test-areas.txt"; }
programs=()
for area in "${areas[@]}"; do programs+=("$(program_of "$area")"); done
cmake --build "$build" -j 2 --target "${programs[@]}"

source "$root/scripts/wine-env.sh"
qv_wine_start "$build/wine"
trap qv_wine_stop EXIT
cd "$build/tests"
failed=0
for area in "${areas[@]}"; do
  echo "== $area (${QV_STRESS_SECONDS} s per stress, ${QV_MODULE_CYCLES} module cycles)"
  "$QV_WINE" "$build/bin/$(program_of "$area").exe" --area="$area" || failed=1
done
exit "$failed"
