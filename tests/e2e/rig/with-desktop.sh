#!/usr/bin/env bash
# Runs one command on a fresh throw-away desktop and stops the desktop afterwards.
#   with-desktop.sh [--compositor] [--tray] [--no-wm] [--size WxH] -- COMMAND [ARGS...]
# The command's exit status is the script's; 77 when no X server could be started.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=desktop.sh
source "$here/desktop.sh"
opts=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  opts+=("$1")
  shift
done
[ "${1:-}" = "--" ] && shift
[ $# -gt 0 ] || { echo "usage: $0 [options] -- COMMAND [ARGS...]" >&2; exit 2; }
desktop_start "${opts[@]}" || exit 77
"$@"
status=$?
desktop_stop
exit $status
