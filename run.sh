#!/usr/bin/env bash
# One entry point for everything:
#   ./run.sh demo [PAGE]  build Panelora.dll and the demo host, run the sample page (or PAGE)
#   ./run.sh test     build everything (also with the second compiler) and run every test (what CI runs)
#   ./run.sh release  build build/release/Panelora-<version>.zip for authors
#   ./run.sh docs     rewrite the pictures in docs/images from a test run
#   ./run.sh bench    build and run the benchmarks, printing their figures
#   ./run.sh fuzz     run each fuzz target for longer (PANELORA_FUZZ_SECONDS, default 300)
#   ./run.sh stress   the long randomized and resource runs
#   ./run.sh ctest [ctest arguments]   run tests of trees already built, no build
# Each installs what is missing first (cmake/setup.sh). Build trees, the Wine
# prefix and outputs live under build/ (PANELORA_BUILD to move it);
# PANELORA_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
# Paths given on the command line are relative to where it was typed.
CALLER_DIR=$PWD
cd "$(dirname "$0")"
ROOT=$PWD
BUILD=${PANELORA_BUILD:-$ROOT/build}
JOBS=${PANELORA_JOBS:-$(nproc)}
command=${1:-}
shift || true

case "$command" in
  demo|test|release|docs|bench|fuzz|stress|ctest) ;;
  *) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac

bash "$ROOT/cmake/setup.sh"
# shellcheck source=cmake/wine-env.sh
source "$ROOT/cmake/wine-env.sh"
trap pn_cleanup EXIT

# build_win32 [target...]: everything, or only the targets named.
build_win32() {
  cmake -S "$ROOT" -B "$BUILD/win32" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$BUILD/win32-configure.log" 2>&1 \
    || { cat "$BUILD/win32-configure.log"; exit 1; }
  if [ $# -gt 0 ]; then
    cmake --build "$BUILD/win32" -j "$JOBS" --target "$@"
  else
    cmake --build "$BUILD/win32" -j "$JOBS"
  fi
}

# A path typed relative to the caller's folder, as Wine names it.
windows_path() {
  local path=$1
  case "$path" in /*) ;; *) path="$CALLER_DIR/$path" ;; esac
  winepath -w "$(realpath -m "$path")" 2>/dev/null
}

build_native() {
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD/native" -DPANELORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPANELORA_WERROR=ON >"$BUILD/native-configure.log" 2>&1 || { cat "$BUILD/native-configure.log"; exit 1; }
  cmake --build "$BUILD/native" -j "$JOBS"
}

# The second compiler: the Windows tree again, built by clang and lld with
# warnings as errors; its tests are the robustness programs.
build_clang() {
  cmake -S "$ROOT" -B "$BUILD/clang" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-clang-mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPANELORA_WERROR=ON -DPANELORA_SECOND_COMPILER=ON \
        >"$BUILD/clang-configure.log" 2>&1 || { cat "$BUILD/clang-configure.log"; exit 1; }
  cmake --build "$BUILD/clang" -j "$JOBS"
}

# One ctest run over every tree that is there, so the run ends with one summary.
write_top_testfile() {
  local trees=() tree
  for tree in native win32 clang; do
    [ -f "$BUILD/$tree/CTestTestfile.cmake" ] && trees+=("\"$tree\"")
  done
  printf 'subdirs(%s)\n' "${trees[*]}" >"$BUILD/CTestTestfile.cmake"
}

start_windows() {
  pn_wine_prefix "$BUILD/wineprefix"
  pn_xvfb_start
  pn_wine_start
}

mkdir -p "$BUILD"
case "$command" in
  demo)
    # Only what the demo needs: the plug-in and the demo host.
    build_win32 Panelora panelora_demo
    headless=1
    if [ -n "${DISPLAY:-}" ] && [ -z "${PANELORA_HEADLESS:-}" ]; then
      export PANELORA_DISPLAY="$DISPLAY"
      headless=0
    fi
    start_windows
    demo_args=()
    while [ $# -gt 0 ]; do
      case "$1" in
        --screenshot)
          [ $# -ge 2 ] || { echo "run: --screenshot needs a file" >&2; exit 2; }
          demo_args+=("$1" "$(windows_path "$2")"); shift 2 ;;
        --seconds)
          [ $# -ge 2 ] || { echo "run: --seconds needs a number" >&2; exit 2; }
          demo_args+=("$1" "$2"); shift 2 ;;
        -*) demo_args+=("$1"); shift ;;
        *)
          # The demo runs in its own folder, so a page script named relative
          # to where the command was typed is resolved first. A name that is
          # no file here is taken as a Windows path.
          case "$1" in /*) typed=$1 ;; *) typed=$CALLER_DIR/$1 ;; esac
          if [ -f "$typed" ]; then
            demo_args+=("$(windows_path "$1")")
          else
            demo_args+=("$1")
          fi
          shift ;;
      esac
    done
    # Nobody can look at an Xvfb screen: show the page, write build/out/demo.png, exit.
    [ "$headless" -eq 1 ] && demo_args+=(--headless)
    mkdir -p "$BUILD/out"
    (cd "$BUILD/win32/bin" && wine panelora_demo.exe "${demo_args[@]}")
    ;;
  test)
    build_win32
    build_native
    build_clang
    start_windows
    write_top_testfile
    ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 600 "$@"
    ;;
  release)
    build_win32 panelora_release
    version=$(sed -n 's/^project(Panelora VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
    mkdir -p "$BUILD/release"
    cp "$BUILD/win32/release/Panelora-$version.zip" "$BUILD/win32/release/Panelora.dll" \
       "$BUILD/win32/release/Panelora.dll.debug" "$BUILD/release/"
    echo "run: $BUILD/release/Panelora-$version.zip ($(stat -c %s "$BUILD/release/Panelora-$version.zip") bytes)"
    echo "     Panelora.dll ($(stat -c %s "$BUILD/release/Panelora.dll") bytes) and its debug information" \
         "Panelora.dll.debug are beside it"
    ;;
  docs)
    # The pictures are written by the tests that open what they show.
    build_win32 Panelora panelora_demo editors_block_editor_wine editors_image_settings_wine editors_dialog_layout_wine \
                editors_editor_placement_wine actions_demo_page_wine
    start_windows
    rm -rf "$BUILD/win32/bin/screenshots"
    # One at a time: a window of another test on the shared screen would be in the picture.
    PANELORA_SCREENSHOTS=1 ctest --test-dir "$BUILD/win32" --output-on-failure --timeout 600 \
          -R '^wine/(editors_block_editor_wine|editors_image_settings_wine|editors_dialog_layout_wine|editors_dialog_layout_wine_144dpi|editors_editor_placement_wine_1024x768_144dpi|actions_demo_page_wine)$'
    cp "$BUILD"/win32/bin/screenshots/*.png "$ROOT/docs/images/"
    echo "run: docs/images rewritten: $(cd "$BUILD/win32/bin/screenshots" && ls ./*.png | sed 's|^\./||' | tr '\n' ' ')"
    ;;
  ctest)
    start_windows
    write_top_testfile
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
