#!/usr/bin/env bash
# The uninstaller started on a desktop: the real installer installs into a temporary home and
# starts the real client; the uninstaller then refuses in a message box while the client runs
# (with --quiet on the terminal only), asks before removing anything (Escape keeps everything),
# and after OK shows the outcome in a message box, with the client's browser data gone.
#   uninstall_dialog_e2e.sh SETUP_BINARY [SHOT_DIR]
set -euo pipefail
setup=$1
shots=${2:-$(mktemp -d)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../rig/desktop.sh"

if desktop_client_runs; then
  echo "a client already runs on this machine: skipped"
  exit 77
fi
desktop_start || exit 77

work=$(mktemp -d)
export HOME="$work/home of p"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DESKTOP_DIR
export DKMR_LOG_SITE=http://127.0.0.1:9  # nothing answers there: the reports fail at once
folder="$HOME/.local/share/playden/dkmrhold"
menu="$HOME/.local/share/applications/程序/Duskmere/Duskmere"
data="$HOME/.local/share/Zorvikdkmr.exe"
cache="$HOME/.cache/Zorvikdkmr.exe"
client_pids() { pgrep -f "^$folder/Zorvikdkmr.exe" || true; }
cleanup() {
  local p
  for p in $(client_pids) $(pgrep -f "^$folder/unists.exe" || true); do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
  desktop_stop || true
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/unists.out" ] && cat "$work/unists.out" >&2; exit 1; }
mkdir -p "$shots" "$HOME/Desktop" "$HOME/mine"
echo "mine" > "$HOME/mine/keep.txt"

# A message box of the uninstaller: waits for a new one, prints its id.
dialog() {
  local id
  id=$(desktop_wait_window '^卸载Duskmere$' 20) || return 1
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  sleep 0.5
  echo "$id"
}
gone() { for _ in $(seq 100); do xwininfo -id "$1" >/dev/null 2>&1 || return 0; sleep 0.1; done; return 1; }
installed() { [ -f "$folder/Zorvikdkmr.exe" ] && [ -f "$menu/卸载Duskmere.desktop" ] && [ -d "$data" ] && [ -d "$cache" ]; }

cp "$setup" "$work/abc_123.exe"
(cd "$work" && ./abc_123.exe) || fail "installer ended with $?"
if ! desktop_find_launcher 30 >/dev/null; then
  # A client of another test started meanwhile: the installer rightly started none.
  [ -z "$(client_pids)" ] && desktop_client_runs && { echo "another client runs: skipped"; exit 77; }
  fail "the installed client did not appear"
fi
# The client's browser engine makes its folders as it starts.
for _ in $(seq 100); do [ -d "$data" ] && compgen -G "$cache/webext-*" >/dev/null && break; sleep 0.1; done
[ -d "$data" ] || fail "no browser data folder at $data"
compgen -G "$cache/webext-*" >/dev/null || fail "no extension folder in $cache"
# A link from the browser data to the player's own file must not take the file with it.
mkdir -p "$data/webkit"
ln -s "$HOME/mine/keep.txt" "$data/webkit/linked"

# 0. Scripted runs on the same desktop ask nothing: --quiet answers on the terminal alone (a
# message box would hold it until the timeout).
status=0; timeout 20 "$folder/unists.exe" --quiet </dev/null >"$work/unists.out" 2>&1 || status=$?
[ "$status" = 2 ] || fail "--quiet run ended with $status while the client runs"
grep -q "正在运行" "$work/unists.out" || fail "no refusal text from the --quiet run"

# 1. While the client runs: a refusal in a message box, nothing removed.
"$folder/unists.exe" </dev/null >"$work/unists.out" 2>&1 &
upid=$!
id=$(dialog) || fail "no refusal box"
desktop_screenshot "$shots/uninstall-refusal.png"
xdotool key Return
gone "$id" || fail "refusal box stayed"
status=0; wait "$upid" || status=$?
[ "$status" = 2 ] || fail "uninstaller ended with $status while the client runs"
grep -q "正在运行" "$work/unists.out" || fail "no refusal text on standard output"
installed || fail "something was removed while the client runs"

for p in $(client_pids); do kill "$p"; done
for _ in $(seq 100); do [ -z "$(client_pids)" ] && break; sleep 0.1; done
[ -z "$(client_pids)" ] || fail "the client did not end"

# 2. Started from its menu entry: the question; Escape keeps everything.
if command -v gio >/dev/null; then
  gio launch "$menu/卸载Duskmere.desktop" >/dev/null || fail "gio launch failed"
else
  "$folder/unists.exe" </dev/null >/dev/null 2>&1 &
fi
id=$(dialog) || fail "no question from the menu entry"
desktop_screenshot "$shots/uninstall-question.png"
xdotool key Escape
gone "$id" || fail "question stayed after Escape"
for _ in $(seq 100); do pgrep -f "^$folder/unists.exe" >/dev/null || break; sleep 0.1; done
pgrep -f "^$folder/unists.exe" >/dev/null && fail "uninstaller still runs after Escape"
installed || fail "something was removed after Escape"

# 3. OK: everything goes, and the outcome is shown.
"$folder/unists.exe" </dev/null >"$work/unists.out" 2>&1 &
upid=$!
id=$(dialog) || fail "no question"
xdotool key Return
gone "$id" || fail "question stayed after Return"
id=$(dialog) || fail "no outcome box"
desktop_screenshot "$shots/uninstall-outcome.png"
xdotool key Return
gone "$id" || fail "outcome box stayed"
status=0; wait "$upid" || status=$?
[ "$status" = 0 ] || fail "uninstaller ended with $status"
grep -q "Duskmere 已卸载。" "$work/unists.out" || fail "no outcome text on standard output"
for p in "$folder" "$menu/卸载Duskmere.desktop" "$HOME/Desktop/Duskmere.desktop" "$data" "$cache"; do
  [ -e "$p" ] && fail "$p is still there"
done
[ "$(cat "$HOME/mine/keep.txt")" = mine ] || fail "the player's file was touched"
echo "uninstall dialog e2e: ok (screenshots in $shots)"
