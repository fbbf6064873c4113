#!/usr/bin/env bash
# Which Windows tree the Windows tests run in on this machine: prints "32" or "64" on the first
# line and the reason on the second. 32-bit Wine runs the shipped 32-bit programs only where the
# kernel runs 32-bit programs at all, so this tries one: the 32-bit Wine server. Where it cannot
# start, the tests run as 64-bit programs under 64-bit Wine. DKMR_WINE_WIDTH=64 (or 32) chooses
# instead, so that the 64-bit path can be tried on a machine that runs both.
set -uo pipefail
probe=/usr/lib/wine/wineserver32
case "${DKMR_WINE_WIDTH:-}" in
  32|64)
    echo "$DKMR_WINE_WIDTH"
    echo "DKMR_WINE_WIDTH=$DKMR_WINE_WIDTH chooses it"
    exit 0 ;;
  "") ;;
  *)
    echo "DKMR_WINE_WIDTH must be 32 or 64, not '$DKMR_WINE_WIDTH'" >&2
    exit 2 ;;
esac
if [ ! -e "$probe" ]; then
  echo 64
  echo "32-bit Wine is not installed ($probe is missing)"
  exit 0
fi
if out=$("$probe" --version 2>&1); then
  echo 32
  echo "this machine runs 32-bit programs ($probe --version: $out)"
else
  echo 64
  echo "this machine cannot run 32-bit programs ($probe --version: ${out##*: })"
fi
