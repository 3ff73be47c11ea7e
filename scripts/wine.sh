#!/usr/bin/env bash
# The `wine` command of this machine (scripts/install-deps.sh links it as /usr/local/bin/wine):
# runs a Windows program under the 64-bit Wine, quietly, in WINEPREFIX (default ~/.wine, made on
# first use). On a machine without a display (a server, a container), a command that opens a
# window (qvhost editor, qvprime --snapshot) gets a virtual one for as long as it runs.
set -euo pipefail
# The caller's own Wine settings win over the quiet ones of the scripts.
user_debug=${WINEDEBUG-} user_overrides=${WINEDLLOVERRIDES-}
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/wine-env.sh"
[ -z "$user_debug" ] || WINEDEBUG=$user_debug
[ -z "$user_overrides" ] || WINEDLLOVERRIDES=$user_overrides
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine}"

# Only for a window: without a display a message box (a module's "Fatal Error") returns at once,
# where on a screen nobody sees it would wait for ever.
opens_window() {
  local argument
  for argument in "$@"; do
    case "$argument" in editor | --snapshot | --screenshot) return 0 ;; esac
  done
  return 1
}
if [ -z "${DISPLAY:-}" ] && opens_window "$@"; then
  # A server still up after a command without a display keeps a desktop without one, which a
  # window cannot open on: it ends seconds after its last program.
  timeout 30 "$QV_WINESERVER" -w 2>/dev/null || true
  qv_display_start
  # Wine's own processes (the desktop, the services) draw on the display too: it goes once they
  # and their server are gone, a few seconds after the program, and never more than 30 s later.
  trap 'timeout 30 "$QV_WINESERVER" -w 2>/dev/null || true; qv_display_stop' EXIT
fi
# Its registry files are written when Wine's server ends, seconds after a first program.
if [ ! -f "$WINEPREFIX/system.reg" ] && [ ! -d "$WINEPREFIX/drive_c" ]; then
  echo "wine: making the Wine prefix $WINEPREFIX (once, some seconds)" >&2
  mkdir -p "$WINEPREFIX"
  "$QV_WINE" "$QV_SYSTEM32\wineboot.exe" -i </dev/null >/dev/null 2>&1 || true
fi
status=0
"$QV_WINE" "$@" || status=$?
exit "$status"
