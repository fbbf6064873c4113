#!/usr/bin/env bash
# Makes a fresh Wine prefix for the tests: no .NET or Gecko installers (their download dialogs
# would block), and the CJK and Latin fonts of this machine copied in so that text draws.
set -euo pipefail
prefix=$1
export WINEPREFIX=$prefix
mkdir -p "$HOME"
if [ -f "$prefix/.dkmr-ready" ]; then
  exit 0
fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
"${WINE:-wine}" wineboot -i >/dev/null 2>&1
wineserver -w
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
for f in /usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
         /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf; do
  [ -f "$f" ] && cp "$f" "$fonts/"
done
touch "$prefix/.dkmr-ready"
