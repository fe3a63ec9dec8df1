# Sourced by run.sh: a private Wine prefix under the build folder and an Xvfb
# display of our own, both torn down on exit (only what this script started).

PN_XVFB_PID=""
PN_WINE_STARTED=0

pn_wine_prefix() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  # No Mono or Gecko installer dialogs: nothing may wait for a click.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win32
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "run: creating the Wine prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    if ! timeout 300 wineboot --init >/dev/null 2>&1; then
      echo "run: wineboot could not create the Wine prefix in $WINEPREFIX" >&2
      return 1
    fi
    timeout 120 wineserver -w || true
  fi
}

pn_xvfb_start() {
  if [ -n "${PANELORA_DISPLAY:-}" ]; then
    export DISPLAY="$PANELORA_DISPLAY"
    return 0
  fi
  local n
  for n in $(seq 91 160); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -dpi 96 >/dev/null 2>&1 &
      PN_XVFB_PID=$!
      export DISPLAY=":$n"
      local i
      for i in $(seq 1 100); do
        if xdpyinfo -display ":$n" >/dev/null 2>&1; then return 0; fi
        if ! kill -0 "$PN_XVFB_PID" 2>/dev/null; then break; fi
        sleep 0.1
      done
      kill "$PN_XVFB_PID" 2>/dev/null || true
      PN_XVFB_PID=""
    fi
  done
  echo "run: could not start Xvfb on a free display" >&2
  return 1
}

pn_wine_start() {
  # One wineserver for the whole run keeps each test's start fast. The first
  # Wine process of a session starts Wine's own services, which inherit its
  # output; starting them here, on /dev/null, keeps them from holding a test's
  # output pipe open after the test ended.
  wineserver -p >/dev/null 2>&1 && PN_WINE_STARTED=1 || true
  timeout 120 wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
}

pn_cleanup() {
  if [ "$PN_WINE_STARTED" -eq 1 ] && [ -n "${WINEPREFIX:-}" ]; then
    timeout 20 wineserver -k >/dev/null 2>&1 || true
  fi
  if [ -n "$PN_XVFB_PID" ]; then
    kill "$PN_XVFB_PID" 2>/dev/null || true
    wait "$PN_XVFB_PID" 2>/dev/null || true
  fi
}
