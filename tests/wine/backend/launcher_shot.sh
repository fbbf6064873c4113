#!/usr/bin/env bash
# Runs the Windows client under Wine on a fresh desktop without a compositing manager, waits for
# its launcher window and takes a screenshot of the whole screen. The launcher must show its
# skinned, irregular outline (no black corners); the access page area stays empty under Wine (no
# browser engine there).
#
# Usage: tests/wine/backend/launcher_shot.sh [CLIENT_EXE] [OUT_PNG]
#   CLIENT_EXE defaults to build-win/client/Zorvikdkmr.exe, OUT_PNG to launcher-wine.png. A 64-bit
#   client runs in 64-bit Wine (Debian's `wine` starts 32-bit Wine whenever it is installed).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
exe=$(realpath "${1:-$top/build-win/client/Zorvikdkmr.exe}")
out=$(realpath -m "${2:-launcher-wine.png}")
[ -f "$exe" ] || { echo "no client program at $exe" >&2; exit 2; }

source "$top/tests/e2e/rig/desktop.sh"
desktop_start --size 1280x800 || { echo "no X server" >&2; exit 2; }

# A throw-away prefix and program folder: the client writes its settings beside itself.
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINE=wine
if file -b "$exe" | grep -q 'PE32+'; then
  WINE=/usr/lib/wine/wine64
  export WINEARCH=win64 WINELOADER=$WINE
fi
client_pid=""
cleanup() {
  [ -n "$client_pid" ] && kill "$client_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap 'cleanup; desktop_stop' EXIT
# A coloured desktop, so that what the launcher leaves transparent is told from black it paints.
convert -size 1280x800 xc:'#3a6ea5' "$work/backdrop.png" && display -window root "$work/backdrop.png" || true
"$WINE" wineboot -i >/dev/null 2>&1
wineserver -w
# Debian's Wine does not see its own fonts otherwise; the launcher's texts are Chinese: the
# desktop's CJK fonts go in too, where there are any.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
fc-list :lang=zh file 2>/dev/null | cut -d: -f1 | while read -r font; do
  cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
done
mkdir -p "$work/client"
cp "$exe" "$work/client/"
(cd "$work/client" && exec "$WINE" "./$(basename "$exe")") >/dev/null 2>&1 &
client_pid=$!

# Wine names a program's X windows' class after the program; its hidden windows are never mapped.
if ! timeout 60 xdotool search --sync --onlyvisible --classname 'zorvikdkmr' >/dev/null 2>&1; then
  echo "the launcher did not appear" >&2
  desktop_screenshot "$out"
  exit 1
fi
sleep 3  # the launcher paints its skin after it is mapped
desktop_screenshot "$out"
echo "$out"
