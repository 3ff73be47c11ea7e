#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's prefix; used as the cross-compiling emulator.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the test prefix (scripts/test.sh sets it)}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=;mshtml=;winedbg.exe=d}"
exec /usr/lib/wine/wine64 "$@"
