#!/usr/bin/env bash
# Configures and builds the Windows tree (32-bit programs, mingw-w64).
# Usage: scripts/build-win32.sh DIR [LINUX_DIR] [cmake options...]
# LINUX_DIR (default: build) is a built Linux tree: its payload builder runs on this machine.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=$1
linux=${2:-build}
shift $(( $# >= 2 ? 2 : 1 ))
linux=$(cd "$linux" && pwd)
cmake --build "$linux" --target dkmr_make_payload operator-site >/dev/null
"$top/scripts/deb-sources.sh" "$dir/deb-src"
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" \
  -DDKMR_MAKE_PAYLOAD="$linux/installer/dkmr_make_payload" -DDKMR_LINUX_TREE="$linux" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
