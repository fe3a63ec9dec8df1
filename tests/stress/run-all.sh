#!/usr/bin/env bash
# The long runs behind ./run.sh stress: the random exerciser at many seeds and
# for many more steps than the test run gives it, then the resource checks.
# PANELORA_STRESS_SEEDS (default 20) and PANELORA_STRESS_STEPS (default 5000)
# scale it.
set -u -o pipefail
BUILD=$1
BIN="$BUILD/win32/bin"
SEEDS=${PANELORA_STRESS_SEEDS:-20}
STEPS=${PANELORA_STRESS_STEPS:-5000}
status=0
cd "$BIN" || exit 1
for seed in $(seq 1 "$SEEDS"); do
  echo "== exerciser, seed $seed, $STEPS steps"
  timeout 1200 wine robustness_exerciser_wine.exe --seed "$seed" --steps "$STEPS" --seconds 900 | tail -3 || status=1
done
echo "== container create/load/destroy cycles"
timeout 3600 wine bench_container_stress_wine.exe || status=1
echo "== page script and block editor resources"
timeout 3600 wine bench_page_resources_wine.exe || status=1
# --- scale: containers of 10 to 100,000 text blocks (bench/scale_wine.cpp) ---
echo "== scale, 10 to 100,000 text blocks"
timeout 7200 wine bench_scale_wine.exe --sizes 10,100,1000,10000,100000 --max 100000 --timeout 3600 || status=1
exit $status
