#!/usr/bin/env bash
# Configures and builds a Windows tree (mingw-w64): the shipped 32-bit programs, or with --64 the
# same sources as 64-bit programs (the tree whose tests run where 32-bit Wine cannot). With
# --programs only the shipped programs build, not the tests.
# Usage: scripts/build-windows.sh [--64] [--programs] DIR [LINUX_DIR] [cmake options...]
# LINUX_DIR (default: build) is a built Linux tree: its payload builder runs on this machine.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
toolchain=mingw-i686
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --64) toolchain=mingw-x86_64 ;;
    --programs) targets=(--target DkmrSetup) ;;  # the installer, and so every program it carries
    *) break ;;
  esac
  shift
done
dir=$1
linux=${2:-build}
shift $(( $# >= 2 ? 2 : 1 ))
linux=$(cd "$linux" && pwd)
cmake --build "$linux" --target dkmr_make_payload operator-site >/dev/null
"$top/scripts/deb-sources.sh" "$dir/deb-src"
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/$toolchain.cmake" \
  -DDKMR_MAKE_PAYLOAD="$linux/installer/dkmr_make_payload" -DDKMR_LINUX_TREE="$linux" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
