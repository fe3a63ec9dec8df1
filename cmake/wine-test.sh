#!/usr/bin/env bash
# Runs one Windows test program under Wine, in the prefix and display that
# run.sh prepared (WINEPREFIX, DISPLAY).
set -u
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
  echo "wine-test.sh: WINEPREFIX and DISPLAY must be set (run the tests with ./run.sh test)" >&2
  exit 2
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
