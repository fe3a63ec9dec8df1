#!/usr/bin/env bash
# Long fuzzing: every target for the given number of seconds.
set -u
NATIVE=$1
SECONDS_EACH=$2
ROOT=$(cd "$(dirname "$0")" && pwd)
status=0
for exe in "$NATIVE"/fuzz/*_fuzz; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe" _fuzz)
  mkdir -p "$NATIVE/fuzz/work/$name"
  dict="$ROOT/content.dict"
  [ -f "$ROOT/$name.dict" ] && dict="$ROOT/$name.dict"
  echo "== $name for ${SECONDS_EACH}s"
  "$exe" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -dict="$dict" \
    "$NATIVE/fuzz/work/$name" "$ROOT/corpus/$name" \
    || status=1
done
exit $status
