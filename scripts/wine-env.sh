# Sourced by the scripts that run Windows programs: a project-local Wine prefix, a persistent
# wineserver and an Xvfb display, all stopped by qv_wine_stop; the display alone for `wine`
# (scripts/wine.sh).
# Usage: source scripts/wine-env.sh; qv_wine_start <prefix dir>; ...; qv_wine_stop
export WINEDEBUG=-all
# No debugger on a crash: a crashed test must fail, not wait for one.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winedbg.exe=d"
QV_WINE=/usr/lib/wine/wine64
QV_WINESERVER=/usr/lib/wine/wineserver
# Wine's own programs by their full path: a bare name is run through start.exe, a second Wine
# process that costs more than the program itself.
QV_SYSTEM32='C:\windows\system32'

# How long Xvfb may take to give its display number: 6 s were seen on a busy machine.
QV_XVFB_WAIT_SECONDS=60

# Starts an Xvfb and exports DISPLAY; QV_XVFB_PID is the server, for qv_wine_stop.
qv_display_start() {
  # Xvfb picks a free display itself: lock files alone miss a server of another run that is still
  # starting, or one in another root folder whose socket is in the shared abstract namespace.
  local display_file display='' waited=0
  display_file=$(mktemp "${TMPDIR:-/tmp}/qv-display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  QV_XVFB_PID=$!
  # Xvfb writes the number once it listens; a server that exits meanwhile ends the wait at once.
  while [ "$waited" -lt $((QV_XVFB_WAIT_SECONDS * 10)) ] && kill -0 "$QV_XVFB_PID" 2>/dev/null; do
    display=$(tr -dc '0-9' <"$display_file")
    [ -n "$display" ] && break
    sleep 0.1
    waited=$((waited + 1))
  done
  rm -f "$display_file"
  if [ -z "$display" ]; then
    if kill -0 "$QV_XVFB_PID" 2>/dev/null; then
      echo "Xvfb did not start: it gave no display number within ${QV_XVFB_WAIT_SECONDS} s (pid $QV_XVFB_PID, stopped now); the Windows programs need its display" >&2
      kill "$QV_XVFB_PID" 2>/dev/null || true
    else
      echo "Xvfb did not start: it exited after $((waited / 10)).$((waited % 10)) s without a display number; the Windows programs need its display" >&2
    fi
    wait "$QV_XVFB_PID" 2>/dev/null || true
    QV_XVFB_PID=''
    return 1
  fi
  export DISPLAY=":${display}"
}

qv_wine_start() {
  export WINEPREFIX="$1"
  mkdir -p "$WINEPREFIX"
  qv_display_start || return 1
  # A persistent server started before any test keeps Wine's services off the tests' pipes.
  "$QV_WINESERVER" -p
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$QV_WINE" "$QV_SYSTEM32\wineboot.exe" -i </dev/null >/dev/null 2>&1 || true
  else
    "$QV_WINE" "$QV_SYSTEM32\wineboot.exe" </dev/null >/dev/null 2>&1 || true
  fi
  # Xvfb has no window manager: managed windows make Wine wait 2 s for one whenever a window
  # (every message box) closes.
  "$QV_WINE" "$QV_SYSTEM32\reg.exe" add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
}

qv_wine_stop() {
  "$QV_WINESERVER" -k >/dev/null 2>&1 || true
  qv_display_stop
}

qv_display_stop() {
  if [ -n "${QV_XVFB_PID:-}" ]; then kill "$QV_XVFB_PID" 2>/dev/null || true; wait "$QV_XVFB_PID" 2>/dev/null || true; fi
  QV_XVFB_PID=''
}
