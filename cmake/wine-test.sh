#!/usr/bin/env bash
# Runs one Windows test program under Wine, in the prefix and display that
# run.sh prepared (WINEPREFIX, DISPLAY).
#   wine-test.sh [--dpi=N] [--screen=WxH] program [arguments]
# --dpi=N runs it in a second prefix, a copy of the first whose LogPixels is
# N (made once, under a lock, since tests run in parallel), and tells the
# program the dpi it should see in PANELORA_TEST_DPI.
# --screen=WxH runs it on an Xvfb screen of that size of its own, in a prefix
# copy of its own (Wine's desktop belongs to the prefix's wineserver and has
# the size of the display it first started on), and tells the program the
# size in PANELORA_TEST_SCREEN. That Xvfb and wineserver end with the program.
set -u
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "wine-test.sh: WINEPREFIX and DISPLAY must be set (run the tests with ./run.sh test)" >&2
  exit 2
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
dpi=""
screen=""
while :; do
  case "${1:-}" in
    --dpi=*) dpi=${1#--dpi=}; shift ;;
    --screen=*) screen=${1#--screen=}; shift ;;
    *) break ;;
  esac
done

# A copy of the prefix for this dpi and screen, made once under a lock.
if [ -n "$dpi" ] || [ -n "$screen" ]; then
  alt="${WINEPREFIX%/}${screen:+-screen$screen}${dpi:+-dpi$dpi}"
  (
    flock 9
    if [ ! -f "$alt/.dpi-ready" ]; then
      rm -rf "$alt.tmp" "$alt"
      cp -a "$WINEPREFIX" "$alt.tmp" || exit 1
      rm -f "$alt.tmp/.dpi-ready"
      if [ -n "$dpi" ]; then
        hex=$(printf '%08x' "$dpi")
        WINEPREFIX="$alt.tmp" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
          >/dev/null 2>&1 || exit 1
        WINEPREFIX="$alt.tmp" wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
          /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || exit 1
        WINEPREFIX="$alt.tmp" timeout 120 wineserver -w || true
        grep -qi "\"LogPixels\"=dword:$hex" "$alt.tmp/user.reg" || { echo "wine-test.sh: LogPixels not set" >&2; exit 1; }
      fi
      mv "$alt.tmp" "$alt" && touch "$alt/.dpi-ready"
    fi
  ) 9>"$alt.lock" || { echo "wine-test.sh: could not prepare the prefix $alt" >&2; exit 1; }
  export WINEPREFIX="$alt"
  [ -n "$dpi" ] && export PANELORA_TEST_DPI="$dpi"
fi

[ -z "$screen" ] && exec wine "$@"

# A screen of the asked size on a display number Xvfb picks itself
# (-displayfd), so parallel runs never race for one.
export PANELORA_TEST_SCREEN="$screen"
fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -dpi "${dpi:-96}" 3>"$fdfile" >/dev/null 2>&1 &
xvfb=$!
finish() {
  WINEPREFIX="$WINEPREFIX" timeout 20 wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -f "$fdfile"
}
trap finish EXIT
for _ in $(seq 1 100); do
  [ -s "$fdfile" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
display=$(head -n 1 "$fdfile" 2>/dev/null)
if [ -z "$display" ]; then
  echo "wine-test.sh: Xvfb did not start a $screen screen" >&2
  exit 1
fi
export DISPLAY=":$display"
timeout 280 wine "$@"
