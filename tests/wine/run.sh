#!/usr/bin/env bash
# Runs one Windows test program under Wine (prefix, settings and the loader, $WINE, from the
# environment). Without a display of the caller's, the program gets a virtual one of its own.
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "${WINE:-wine}" "$@"
fi
exec "${WINE:-wine}" "$@"
