#!/usr/bin/env bash
# Opening the game on a throw-away X desktop with the stand-in site:
#   bench/startup/run-game.sh BUILD_DIR [ROUNDS [OTHER_CLIENT]]
# OTHER_CLIENT: another build of the client started in the same rounds (before/after a change).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "$1" && pwd)
rounds=${2:-9}
source "$top/tests/e2e/rig/desktop.sh"
# The client's site address is fixed: another program's site on the port would be measured.
if curl -s -o /dev/null http://127.0.0.1:18080/; then echo "port 18080 is taken by another program" >&2; exit 77; fi
desktop_start || exit 77
"$build/tools/operator-site/operator-site" --port 18080 --root "$top/tools/operator-site/www" --log /dev/null >/dev/null 2>&1 &
site=$!
trap 'kill $site 2>/dev/null; desktop_stop || true' EXIT
for _ in $(seq 50); do curl -s -o /dev/null http://127.0.0.1:18080/ && break; sleep 0.1; done
sleep 0.3
if ! kill -0 $site 2>/dev/null; then echo "port 18080 is taken by another program" >&2; exit 77; fi
python3 "$top/bench/startup/game_compare.py" "$build/client/Zorvikdkmr" "$build/bench/startup/minimal_webkit" \
  "http://127.0.0.1:18080/game/s/wdAccess/?name=dkmr&uid=abc&suid=123&autogame=1" \
  "http://127.0.0.1:18080/game/play/?server=1&uid=abc" \
  "$rounds" ${3:+"$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"}
