#!/usr/bin/env bash
# Installs what building and testing Panelora needs on Debian 12 (and the
# Debian family): CMake, a native C++ compiler, clang with its sanitizer and
# fuzzer runtimes and lld (clang also builds the Windows tree a second time),
# mingw-w64 for 32-bit Windows (with its binutils: windres, objdump and
# objcopy, which the release uses), zip for the release, 32-bit Wine and Xvfb.
# Does nothing when everything is there; says what is missing where it cannot
# install it.
set -euo pipefail

need=()
have() { command -v "$1" >/dev/null 2>&1; }
have cmake || need+=(cmake)
have make || need+=(make)
have g++ || need+=(g++)
have clang++ || need+=(clang)
if ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  need+=(libclang-rt-dev)
fi
have ld.lld || need+=(lld)
have i686-w64-mingw32-g++ || need+=(g++-mingw-w64-i686)
have i686-w64-mingw32-windres || need+=(binutils-mingw-w64-i686)
have zip || need+=(zip)
have Xvfb || need+=(xvfb)
have xdpyinfo || need+=(x11-utils)
wine32_missing=0
if ! have wine || ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
  wine32_missing=1
  need+=(wine wine32:i386)
fi

[ ${#need[@]} -eq 0 ] && exit 0

echo "setup: installing ${need[*]}"
if ! have apt-get || ! have dpkg; then
  echo "setup: this machine has no apt-get/dpkg. Install by hand: CMake >= 3.20, g++, clang with" >&2
  echo "       its fuzzer runtime, mingw-w64 for i686 (i686-w64-mingw32-g++), 32-bit Wine and Xvfb." >&2
  exit 1
fi
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if have sudo && sudo -n true 2>/dev/null; then
    SUDO=(sudo -n)
  else
    echo "setup: these packages are missing and installing them needs root: ${need[*]}" >&2
    echo "       run as root, or first: sudo dpkg --add-architecture i386 && sudo apt-get update &&" >&2
    echo "       sudo apt-get install --no-install-recommends ${need[*]}" >&2
    exit 1
  fi
fi
if [ "$wine32_missing" -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${SUDO[@]}" dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
if ! "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"; then
  echo "setup: apt-get could not install: ${need[*]}" >&2
  echo "       Panelora is built and tested on Debian 12 with these packages from its own archive." >&2
  exit 1
fi
