#!/usr/bin/env bash
# Runs one Windows test program under Wine, in the prefix and display that
# run.sh prepared (WINEPREFIX, DISPLAY).
#   wine-test.sh [--dpi=N] program [arguments]
# --dpi=N runs it in a second prefix, a copy of the first whose LogPixels is
# N (made once, under a lock, since tests run in parallel), and tells the
# program the dpi it should see in PANELORA_TEST_DPI.
set -u
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "wine-test.sh: WINEPREFIX and DISPLAY must be set (run the tests with ./run.sh test)" >&2
  exit 2
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
case "${1:-}" in
  --dpi=*)
    dpi=${1#--dpi=}
    shift
    alt="${WINEPREFIX%/}-dpi$dpi"
    (
      flock 9
      if [ ! -f "$alt/.dpi-ready" ]; then
        rm -rf "$alt.tmp" "$alt"
        cp -a "$WINEPREFIX" "$alt.tmp" || exit 1
        rm -f "$alt.tmp/.dpi-ready"
        hex=$(printf '%08x' "$dpi")
        WINEPREFIX="$alt.tmp" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
          >/dev/null 2>&1 || exit 1
        WINEPREFIX="$alt.tmp" wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
          /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || exit 1
        WINEPREFIX="$alt.tmp" timeout 120 wineserver -w || true
        grep -qi "\"LogPixels\"=dword:$hex" "$alt.tmp/user.reg" || { echo "wine-test.sh: LogPixels not set" >&2; exit 1; }
        mv "$alt.tmp" "$alt" && touch "$alt/.dpi-ready"
      fi
    ) 9>"$alt.lock" || { echo "wine-test.sh: could not prepare the $dpi dpi prefix $alt" >&2; exit 1; }
    export WINEPREFIX="$alt"
    export PANELORA_TEST_DPI="$dpi"
    ;;
esac
exec wine "$@"
