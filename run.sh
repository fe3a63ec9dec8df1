#!/usr/bin/env bash
# One entry point for everything:
#   ./run.sh demo     build Panelora.dll and the demo host, run the sample page
#   ./run.sh test     build everything and run every test (what CI runs)
#   ./run.sh bench    build and run the benchmarks, printing their figures
#   ./run.sh fuzz     run each fuzz target for longer (PANELORA_FUZZ_SECONDS, default 300)
#   ./run.sh stress   the long randomized and resource runs
#   ./run.sh ctest [ctest arguments]   run tests of trees already built, no build
# Each installs what is missing first (cmake/setup.sh). Build trees, the Wine
# prefix and outputs live under build/ (PANELORA_BUILD to move it).
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=${PANELORA_BUILD:-$ROOT/build}
JOBS=${PANELORA_JOBS:-$(nproc)}
command=${1:-}
shift || true

case "$command" in
  demo|test|bench|fuzz|stress|ctest) ;;
  *) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac

bash "$ROOT/cmake/setup.sh"
# shellcheck source=cmake/wine-env.sh
source "$ROOT/cmake/wine-env.sh"
trap pn_cleanup EXIT

build_win32() {
  cmake -S "$ROOT" -B "$BUILD/win32" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$BUILD/win32-configure.log" 2>&1 \
    || { cat "$BUILD/win32-configure.log"; exit 1; }
  cmake --build "$BUILD/win32" -j "$JOBS"
}

build_native() {
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD/native" -DPANELORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        >"$BUILD/native-configure.log" 2>&1 || { cat "$BUILD/native-configure.log"; exit 1; }
  cmake --build "$BUILD/native" -j "$JOBS"
}

start_windows() {
  pn_wine_prefix "$BUILD/wineprefix"
  pn_xvfb_start
  pn_wine_start
}

mkdir -p "$BUILD"
case "$command" in
  demo)
    build_win32
    demo_args=("$@")
    if [ -n "${DISPLAY:-}" ] && [ -z "${PANELORA_HEADLESS:-}" ]; then
      export PANELORA_DISPLAY="$DISPLAY"
    else
      # Nobody can look at an Xvfb screen: show the page, write build/out/demo.png, exit.
      demo_args+=(--headless)
    fi
    start_windows
    mkdir -p "$BUILD/out"
    (cd "$BUILD/win32/bin" && wine panelora_demo.exe "${demo_args[@]}")
    ;;
  test)
    build_win32
    build_native
    start_windows
    # One ctest run over both trees, so the run ends with one summary.
    printf 'subdirs("native" "win32")\n' >"$BUILD/CTestTestfile.cmake"
    ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 600 "$@"
    ;;
  ctest)
    start_windows
    printf 'subdirs("native" "win32")\n' >"$BUILD/CTestTestfile.cmake"
    ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 600 "$@"
    ;;
  bench)
    build_win32
    build_native
    start_windows
    bash "$ROOT/bench/run-all.sh" "$BUILD"
    ;;
  fuzz)
    build_native
    bash "$ROOT/fuzz/run-all.sh" "$BUILD/native" "${PANELORA_FUZZ_SECONDS:-300}"
    ;;
  stress)
    build_win32
    start_windows
    bash "$ROOT/tests/stress/run-all.sh" "$BUILD"
    ;;
esac
