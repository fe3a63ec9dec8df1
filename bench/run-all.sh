#!/usr/bin/env bash
# Runs every benchmark that the two build trees produced and prints its figures.
set -u
BUILD=$1
status=0
for exe in "$BUILD"/native/bench/*_bench; do
  [ -x "$exe" ] || continue
  echo "== $(basename "$exe")"
  "$exe" || status=1
done
for exe in "$BUILD"/win32/bin/bench_*.exe; do
  [ -f "$exe" ] || continue
  echo "== $(basename "$exe")"
  (cd "$BUILD/win32/bin" && wine "$exe") || status=1
done
exit $status
