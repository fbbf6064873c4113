#!/usr/bin/env bash
# Sets up, builds, starts the stand-in operator site on loopback and runs the product on your
# desktop: the installer puts the client into your home folder and starts it.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no desktop to show the client on (DISPLAY is not set)." >&2
  echo "run: start it from a terminal inside your X session, or use 'xvfb-run -a scripts/run.sh'." >&2
  exit 1
fi

"$top/scripts/setup-deps.sh"
build=${BUILD_DIR:-build}
"$top/scripts/build.sh" "$build" -DBUILD_GTK=ON

site=$build/tools/operator-site/operator-site
if [ -x "$site" ]; then
  if ! curl -s -o /dev/null "http://127.0.0.1:18080/"; then
    "$site" --port 18080 --root "$top/tools/operator-site/www" --log "$build/operator-site-reports.log" &
    site_pid=$!
    trap 'kill $site_pid 2>/dev/null || true' EXIT
    for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:18080/" && break; sleep 0.1; done
  fi
fi

# The installer is run under the name an operator's download carries: the user ids come from it.
cp "$build/installer/DkmrSetup" "$build/player01_web.exe"
"$build/player01_web.exe"
echo "run: installed into ${XDG_DATA_HOME:-$HOME/.local/share}/playden/dkmrhold (uninstall: unists.exe there)"
# The installer starts the client detached; the stand-in site stays up while the client runs.
sleep 2
while pgrep -x Zorvikdkmr.exe >/dev/null; do sleep 1; done
