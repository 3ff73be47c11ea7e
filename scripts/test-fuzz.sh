#!/usr/bin/env bash
# The fuzzing step of the test run: every fuzz target replays its seed corpus and then fuzzes for a
# few seconds (QV_TEST_FUZZ_SECONDS, default 5), all targets side by side, so that a reader change
# that breaks a target's reference model fails the tests. `bash scripts/fuzz.sh` is the long run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/fuzz.sh" "${QV_TEST_FUZZ_SECONDS:-5}"
