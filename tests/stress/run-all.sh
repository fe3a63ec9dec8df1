#!/usr/bin/env bash
# The long runs behind ./run.sh stress: the random exerciser at many seeds and
# for many more steps than the test run gives it, then the resource checks.
# PANELORA_STRESS_SEEDS (default 20) and PANELORA_STRESS_STEPS (default 5000)
# scale it. The last line says how many seeds and resource runs passed; the
# status is non-zero when any failed.
set -u -o pipefail
BUILD=$1
BIN="$BUILD/win32/bin"
SEEDS=${PANELORA_STRESS_SEEDS:-20}
STEPS=${PANELORA_STRESS_STEPS:-5000}
cd "$BIN" || exit 1
passed=0
failed=()
for seed in $(seq 1 "$SEEDS"); do
  echo "== exerciser, seed $seed, $STEPS steps"
  # A crash or a failed check ends the program with a non-zero status; the
  # last lines hold its summary or the failure.
  if timeout 1200 wine robustness_exerciser_wine.exe --seed "$seed" --steps "$STEPS" --seconds 900 | tail -3; then
    passed=$((passed + 1))
  else
    failed+=("$seed")
  fi
done
resources_failed=()
# The two resource runs count the USER and GDI objects themselves, through the
# imports of the code that makes them (tests/support/object_ledger.h): Wine
# answers GetGuiResources with 0.
echo "== container create/load/destroy cycles"
timeout 3600 wine bench_container_stress_wine.exe || resources_failed+=(container_stress)
echo "== page script and block editor resources"
timeout 3600 wine bench_page_resources_wine.exe || resources_failed+=(page_resources)
# --- scale: containers of 10 to 100,000 text blocks (bench/scale_wine.cpp) ---
echo "== scale, 10 to 100,000 text blocks"
timeout 7200 wine bench_scale_wine.exe --sizes 10,100,1000,10000,100000 --max 100000 --timeout 3600 \
  || resources_failed+=(scale)
# --- huge contents: 20,000 text and up to 100,000 image blocks, both
# orientations, the automatic scroll, and a content the process cannot hold ---
echo "== huge contents, loaded, scrolled and scrolling by themselves"
timeout 7200 wine stress_huge_content_run.exe --timeout 1800 || resources_failed+=(huge_content)
summary="stress: exerciser seeds passed $passed of $SEEDS ($STEPS steps each)"
if [ ${#failed[@]} -gt 0 ]; then summary+=", failed: ${failed[*]}"; fi
if [ ${#resources_failed[@]} -gt 0 ]; then
  summary+="; resource runs failed: ${resources_failed[*]}"
else
  summary+="; resource runs passed 4 of 4"
fi
echo "$summary"
[ ${#failed[@]} -eq 0 ] && [ ${#resources_failed[@]} -eq 0 ]
