#!/usr/bin/env bash
# The fuzzing step of the test run: every fuzz target replays its seed corpus and then fuzzes for a
# few seconds (QV_TEST_FUZZ_SECONDS, default 5), so that a reader change that breaks a target's
# reference model fails the tests. All targets run at once, however few the cores: the step then
# takes those seconds of wall time, not one round per core. `bash scripts/fuzz.sh` is the long run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets=("$root"/fuzz/targets/*.cpp)
QV_FUZZ_JOBS="${#targets[@]}" bash "$root/scripts/fuzz.sh" "${QV_TEST_FUZZ_SECONDS:-5}"
