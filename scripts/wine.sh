#!/usr/bin/env bash
# The `wine` command of this machine (scripts/install-deps.sh links it as /usr/local/bin/wine):
# runs a Windows program under the 64-bit Wine, quietly, in WINEPREFIX (default ~/.wine, made on
# first use), and on a machine without a display (a server, a container) on a virtual one that
# lasts as long as the program.
set -euo pipefail
# The caller's own Wine settings win over the quiet ones of the scripts.
user_debug=${WINEDEBUG-} user_overrides=${WINEDLLOVERRIDES-}
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/wine-env.sh"
[ -z "$user_debug" ] || WINEDEBUG=$user_debug
[ -z "$user_overrides" ] || WINEDLLOVERRIDES=$user_overrides
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine}"

if [ -z "${DISPLAY:-}" ]; then
  qv_display_start
  # Wine's own processes (the desktop, the services) draw on the display too: it goes once they
  # and their server are gone, a few seconds after the program, and never more than 30 s later.
  trap 'timeout 30 "$QV_WINESERVER" -w 2>/dev/null || true; qv_display_stop' EXIT
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine: making the Wine prefix $WINEPREFIX (once, some seconds)" >&2
  mkdir -p "$WINEPREFIX"
  "$QV_WINE" "$QV_SYSTEM32\wineboot.exe" -i </dev/null >/dev/null 2>&1 || true
fi
status=0
"$QV_WINE" "$@" || status=$?
exit "$status"
