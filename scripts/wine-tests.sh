#!/usr/bin/env bash
# Runs the Windows tree's tests under Wine: one throw-away desktop, one Wine prefix made fresh by
# the first test, and a Wine server kept up for the whole run so that every program starts quickly.
# The desktop has no window manager: as on Windows, a window stays where the program puts it (a
# manager placing new windows late on a busy machine moved them under the tests' pointer), and
# Wine gives focus and a tray of its own.
#   scripts/wine-tests.sh BUILD_DIR [ctest options...]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" && pwd)
shift
source "$top/tests/e2e/rig/desktop.sh"
desktop_start --no-wm --size 1600x1000 || { echo "wine tests: no virtual desktop" >&2; exit 1; }
# As on Windows, a task bar's strip at the bottom is not work area. Wine reads it when its first
# program starts; the watching client keeps the X server from forgetting it (an X server without
# clients starts afresh) until then.
xprop -root -spy _NET_WORKAREA >/dev/null 2>&1 &
workarea_keeper=$!
for _ in $(seq 50); do
  xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA 0,0,1600,960
  xprop -root _NET_WORKAREA 2>/dev/null | grep -q '1600, 960' && break
  sleep 0.1
done
prefix=$(sed -n 's|^DKMR_WINE_PREFIX:PATH=||p' "$build/CMakeCache.txt")
export WINEPREFIX=$prefix HOME=$build/wine-home WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
# A prefix of an earlier run is thrown away: every run starts from a fresh one.
rm -rf "$prefix" "$HOME"
mkdir -p "$HOME"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$workarea_keeper" 2>/dev/null || true
  desktop_stop || true
}
trap cleanup EXIT
status=0
(cd "$build" && ctest --output-on-failure --timeout 300 -j "$(nproc)" "$@") || status=$?
exit $status
