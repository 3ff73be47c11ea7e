#!/usr/bin/env bash
# Installs what is needed, builds the module and its tests, and runs every test under Wine. Ends
# with one line per phase and the time it took, so that anyone sees where a run's time goes.
# Extra arguments go to ctest. QV_JOBS sets the build's parallelism (default: the CPUs this process
# may use); ctest runs twice as many tests at once, since a test under Wine mostly waits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${QV_BUILD_DIR:-$root/build}"
jobs="${QV_JOBS:-$(nproc)}"
test_jobs=$((jobs * 2))

microseconds() { local now=$EPOCHREALTIME; echo "${now/./}"; }
phase_lines=()
phase() {  # phase <name> <command>...: runs the command and records how long it took
  local name="$1" start status=0 took
  shift
  start=$(microseconds)
  "$@" || status=$?
  took=$(( ($(microseconds) - start) / 100000 ))
  phase_lines+=("$(printf 'phase %-10s %5d.%d s' "$name" $((took / 10)) $((took % 10)))$(
    [ "$status" -eq 0 ] || echo "   failed with exit status $status")")
  return "$status"
}
wine_started=no
fuzz_pid='' fuzz_dir=''
finish() {
  # A run that stops early takes the fuzz step with it (it runs in a session of its own).
  [ -z "$fuzz_pid" ] || kill -- "-$fuzz_pid" 2>/dev/null || true
  [ -z "$fuzz_dir" ] || rm -rf "$fuzz_dir"
  [ "$wine_started" = no ] || qv_wine_stop
  if [ "${#phase_lines[@]}" -gt 0 ]; then
    printf '\n'
    printf '%s\n' "${phase_lines[@]}"
  fi
}
trap finish EXIT

start_wine() {
  source "$root/scripts/wine-env.sh"
  wine_started=yes
  # The installer test's classes install in prefixes of their own, made here before any test runs
  # and before the tests' own prefix: a prefix made after it leaves each of its programs waiting
  # some 20 s at start for the rest of the run.
  python3 "$root/tests/installer/installer_test.py" "$build/bin" --boot-prefixes "$build/tests/installer_prefixes"
  qv_wine_start "$build/wine"
}

# The fuzz step (the fuzz targets' corpora and a few seconds of fuzzing each) needs neither the
# build nor Wine, so it runs beside the configuration, the build and Wine's start, on the cores
# they leave idle while linking and booting; its output and its phase line follow theirs, and the
# tests start once it has passed.
start_fuzz() {
  fuzz_dir=$(mktemp -d "${TMPDIR:-/tmp}/qv-test-fuzz.XXXXXX")
  setsid --wait bash -c 'start=$(date +%s%N); status=0; bash "$1" || status=$?
                  echo "$status $(( ($(date +%s%N) - start) / 100000000 ))" > "$2/result"' \
    fuzz "$root/scripts/test-fuzz.sh" "$fuzz_dir" > "$fuzz_dir/output" 2>&1 < /dev/null &
  fuzz_pid=$!
}
finish_fuzz() {
  local status took
  wait "$fuzz_pid" || true
  fuzz_pid=''
  cat "$fuzz_dir/output"
  read -r status took < "$fuzz_dir/result" || { status=1 took=0; }
  phase_lines+=("$(printf 'phase %-10s %5d.%d s' fuzz $((took / 10)) $((took % 10))) (beside configure, build, wine)$(
    [ "$status" -eq 0 ] || echo "   failed with exit status $status")")
  return "$status"
}

phase install bash "$root/scripts/install-deps.sh"
start_fuzz
phase configure cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release
phase build cmake --build "$build" -j "$jobs"
phase wine start_wine
finish_fuzz
# The test helpers end a program that hangs within a minute and say what they waited for; ctest's
# limit is the net for any other wait.
phase test ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$test_jobs" "$@"
