#!/usr/bin/env bash
# Builds the native fuzz targets (fuzz/) with clang and runs each for the given seconds (default
# 60) on a scratch copy of its seed corpus, after replaying every seed; new inputs never go into
# the repository. Targets run side by side, at most QV_FUZZ_JOBS at once (default: one per core);
# the build itself always uses every core.
# Prints one summary line per target and exits non-zero when any target found something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: the seconds per target must be a whole number of 1 or more, not '$seconds'" >&2
  exit 2
fi
# libFuzzer stops once more whole seconds than -max_total_time have passed: one less is the time
# asked for (0 would mean no limit).
limit=$(( seconds > 1 ? seconds - 1 : 1 ))
build="${QV_FUZZ_BUILD_DIR:-$root/build-fuzz-native}"
jobs="${QV_FUZZ_JOBS:-$(nproc)}"

mapfile -t packages < <(grep -v '^\s*$' "$root/fuzz/packages.txt")
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -ne 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update
  apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/qv-fuzz.XXXXXX")
declare -A dictionaries=(
  [hook_config_fuzz]=hook_config.dict [hook_resource_fuzz]=hook_config.dict
  [core_path_fuzz]=path.dict [path_fuzz]=path.dict [config_value_name_fuzz]=path.dict
  [text_fuzz]=text.dict
)

# Runs one target and writes its summary line to $scratch/<target>.summary.
fuzz_target() {
  local target="$1"
  local corpus="$scratch/corpus/$target" artifacts="$scratch/artifacts/$target" log="$scratch/$target.log"
  mkdir -p "$corpus" "$artifacts"
  cp -r "$root/fuzz/corpus/$target/." "$corpus/" 2>/dev/null || true
  local options=(-max_total_time="$limit" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048
                 -artifact_prefix="$artifacts/")
  if [[ -n "${dictionaries[$target]:-}" ]]; then
    options+=(-dict="$root/fuzz/dictionaries/${dictionaries[$target]}")
  fi
  local started status=0 executions findings
  started=$(date +%s)
  "$build/$target" "${options[@]}" "$corpus" >"$log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  findings=$(find "$artifacts" -type f | wc -l)
  if [[ $status -ne 0 && $findings -eq 0 ]]; then
    findings=1
  fi
  local line="$target: ${executions:-?} executions in $(( $(date +%s) - started )) s, $findings finding(s)"
  if [[ $findings -ne 0 ]]; then
    line+=" (log $log, inputs in $artifacts)"
    touch "$scratch/$target.found"
  fi
  echo "$line" >"$scratch/$target.summary"
}

targets=()
for source in "$root"/fuzz/targets/*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_target "$target" &
done
wait

failed=0
echo "Fuzzing summary (${seconds} s per target):"
for target in "${targets[@]}"; do
  if [ -f "$scratch/$target.summary" ]; then
    echo "  $(cat "$scratch/$target.summary")"
  else
    echo "  $target: did not finish"
    failed=1
  fi
  [ ! -e "$scratch/$target.found" ] || failed=1
done
if [[ $failed -ne 0 ]]; then
  echo "Findings: scratch directory kept at $scratch"
  exit 1
fi
rm -rf "$scratch"
