# Sourced by the scripts that run Windows programs: a project-local Wine prefix, a persistent
# wineserver and an Xvfb display, all stopped by qv_wine_stop.
# Usage: source scripts/wine-env.sh; qv_wine_start <prefix dir>; ...; qv_wine_stop
export WINEDEBUG=-all
# No debugger on a crash: a crashed test must fail, not wait for one.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winedbg.exe=d"
QV_WINE=/usr/lib/wine/wine64
QV_WINESERVER=/usr/lib/wine/wineserver

qv_wine_start() {
  export WINEPREFIX="$1"
  mkdir -p "$WINEPREFIX"
  local display=99
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do display=$((display + 1)); done
  Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  QV_XVFB_PID=$!
  export DISPLAY=":${display}"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display}" ] && break; sleep 0.1; done
  # A persistent server started before any test keeps Wine's services off the tests' pipes.
  "$QV_WINESERVER" -p
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$QV_WINE" wineboot -i </dev/null >/dev/null 2>&1 || true
  else
    "$QV_WINE" wineboot </dev/null >/dev/null 2>&1 || true
  fi
  # Xvfb has no window manager: managed windows make Wine wait 2 s for one whenever a window
  # (every message box) closes.
  "$QV_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
}

qv_wine_stop() {
  "$QV_WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "${QV_XVFB_PID:-}" ]; then kill "$QV_XVFB_PID" 2>/dev/null || true; wait "$QV_XVFB_PID" 2>/dev/null || true; fi
}
