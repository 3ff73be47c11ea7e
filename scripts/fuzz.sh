#!/usr/bin/env bash
# Builds the native fuzz targets (fuzz/) with clang and runs each for the given seconds (default
# 60) on a scratch copy of its seed corpus; new inputs never go into the repository. Prints one
# summary line per target and exits non-zero when any target found something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds="${1:-60}"
build="${QV_FUZZ_BUILD_DIR:-$root/build-fuzz-native}"

mapfile -t packages < <(grep -v '^\s*$' "$root/fuzz/packages.txt")
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${packages[@]}"

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j 2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/qv-fuzz.XXXXXX")
declare -A dictionaries=(
  [hook_config_fuzz]=hook_config.dict [hook_resource_fuzz]=hook_config.dict
  [core_path_fuzz]=path.dict [path_fuzz]=path.dict [config_value_name_fuzz]=path.dict
  [text_fuzz]=text.dict
)

summary=()
failed=0
for source in "$root"/fuzz/targets/*.cpp; do
  target=$(basename "$source" .cpp)
  corpus="$scratch/corpus/$target"
  artifacts="$scratch/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  cp -r "$root/fuzz/corpus/$target/." "$corpus/" 2>/dev/null || true
  options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048
           -artifact_prefix="$artifacts/")
  if [[ -n "${dictionaries[$target]:-}" ]]; then
    options+=(-dict="$root/fuzz/dictionaries/${dictionaries[$target]}")
  fi
  log="$scratch/$target.log"
  started=$(date +%s)
  status=0
  "$build/$target" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?
  elapsed=$(( $(date +%s) - started ))
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  findings=$(find "$artifacts" -type f | wc -l)
  if [[ $status -ne 0 && $findings -eq 0 ]]; then
    findings=1
  fi
  line="$target: ${executions:-?} executions in ${elapsed} s, $findings finding(s)"
  if [[ $findings -ne 0 ]]; then
    failed=1
    line+=" (log $log, inputs in $artifacts)"
  fi
  echo "$line"
  summary+=("$line")
done

echo
echo "Fuzzing summary (${seconds} s per target):"
printf '  %s\n' "${summary[@]}"
if [[ $failed -ne 0 ]]; then
  echo "Findings: scratch directory kept at $scratch"
  exit 1
fi
rm -rf "$scratch"
