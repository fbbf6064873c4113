#!/usr/bin/env bash
# Start-up benchmark on a throw-away X desktop with the stand-in site (on the port the build's
# client uses):
#   bench/startup/run.sh BUILD_DIR [ROUNDS [OTHER_CLIENT]]
# OTHER_CLIENT: another build of the client started in the same rounds (before/after a change).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "$1" && pwd)
rounds=${2:-7}
source "$top/tests/e2e/rig/desktop.sh"
source "$top/bench/startup/site.sh"
python3 "$top/bench/startup/startup_compare.py" "$build/client/Zorvikdkmr" "$build/bench/startup/minimal_webkit" \
  "$site_origin/game/s/wdAccess/?name=dkmr&uid=abc&suid=123" "$rounds" ${3:+"$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"}
