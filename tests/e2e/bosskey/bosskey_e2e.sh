#!/usr/bin/env bash
# The boss-key dialog on a throw-away X desktop, opened by a click on a test-only host's
# game-window stand-in: Ctrl+Alt+Z typed into the hot-key control and confirmed with OK becomes
# the global hot key (pressing it reaches the launcher stand-in, another program cannot register
# it, F10 is free again). In a second run another program takes the typed combination before OK:
# "注册热键失败", the dialog stays open, can be dragged, and closes with its close button, the
# state unchanged.
#   bosskey_e2e.sh HOST_BINARY [SHOT_DIR]
set -euo pipefail
host=$1
shots=${2:-$(mktemp -d)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../rig/desktop.sh"
desktop_start || exit 77

work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; desktop_stop || true' EXIT
mkdir -p "$shots"
CTRL_ALT_Z=$(( (6 << 16) | 90 ))

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/*.log; do echo "--- $f" >&2; cat "$f" >&2; done
  exit 1
}
wait_line() {  # FILE REGEX [SECONDS]
  local i
  for i in $(seq $(( ${3:-10} * 10 ))); do
    grep -qE "$2" "$1" && return 0
    sleep 0.1
  done
  return 1
}
# The id of the 355 x 169 window of process $1.
find_dialog() {
  local i id geo
  for i in $(seq 100); do
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      geo=$(xwininfo -id "$id" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w "x" h}')
      if [ "$geo" = "355x169" ]; then echo "$id"; return 0; fi
    done
    sleep 0.1
  done
  return 1
}
# The control's picture: a crop of the screenshot, as a checksum.
control_sum() { convert "$1" -crop 89x20+$(( $2 + 135 ))+$(( $3 + 73 )) +repage rgb:- | md5sum | cut -c1-32; }

# --- Run 1: Ctrl+Alt+Z is free. ---
: > "$work/host.log"
"$host" > "$work/host.log" 2>&1 &
pids+=($!)
hostpid=$!
wait_line "$work/host.log" '^registered 121$' || fail "F10 not registered at start"
game=$(desktop_wait_window '^bosskey-test-game$' 15) || fail "game window did not appear"
sleep 0.5
read -r GX GY < <(desktop_window_origin "$game")
xdotool mousemove $(( GX + 100 )) $(( GY + 100 )) sleep 0.2 click 1
dlg=$(find_dialog "$hostpid") || fail "boss-key dialog did not appear"
sleep 0.8
read -r X Y < <(desktop_window_origin "$dlg")
[ "$X" = $(( GX + (1000 - 355) / 2 )) ] && [ "$Y" = $(( GY + (700 - 169) / 2 )) ] ||
  fail "dialog at $X,$Y, not centred over the game window at $GX,$GY"
desktop_screenshot "$shots/opened.png"
# The control is a white box; the label's white text sits left of it on the dark skin.
[ "$(desktop_pixel "$shots/opened.png" $(( X + 220 )) $(( Y + 83 )))" = "srgb(255,255,255)" ] ||
  fail "hot-key control is not a white box"
before=$(control_sum "$shots/opened.png" "$X" "$Y")

# The control has the keyboard focus: the combination goes straight into it.
xdotool key ctrl+alt+z
sleep 0.6
desktop_screenshot "$shots/typed.png"
typed=$(control_sum "$shots/typed.png" "$X" "$Y")
[ "$typed" != "$before" ] || fail "the control did not change when Ctrl+Alt+Z was typed"

xdotool mousemove $(( X + 265 )) $(( Y + 83 ))
sleep 0.5
desktop_screenshot "$shots/ok-hover.png"
[ "$(desktop_pixel "$shots/ok-hover.png" $(( X + 241 )) $(( Y + 75 )))" != \
  "$(desktop_pixel "$shots/typed.png" $(( X + 241 )) $(( Y + 75 )))" ] || fail "OK button shows no hover frame"
xdotool click 1
wait_line "$work/host.log" "^replace $CTRL_ALT_Z ok\$" || fail "Ctrl+Alt+Z not registered"
wait_line "$work/host.log" "^closed $CTRL_ALT_Z Ctrl \\+ Alt \\+ Z\$" || fail "dialog did not close with the new key"
sleep 0.3
[ -z "$(xdotool search --onlyvisible --pid "$hostpid" 2>/dev/null | while read -r id; do
        xwininfo -id "$id" | grep -q '^  Width: 355$' && echo "$id"; done)" ] || fail "dialog still shown"

# The new boss key works and belongs to the host; the old one is free.
xdotool key ctrl+alt+z
wait_line "$work/host.log" '^hotkey 1224$' || fail "pressing Ctrl+Alt+Z did not reach the launcher"
set +e
"$host" --probe "$CTRL_ALT_Z" > "$work/probe1.log" 2>&1; taken=$?
"$host" --probe 121 > "$work/probe2.log" 2>&1; free=$?
set -e
[ "$taken" = 3 ] || fail "a second registration of Ctrl+Alt+Z was not refused ($taken)"
[ "$free" = 0 ] || fail "F10 still held after the change ($free)"

# --- Run 2: another program takes the chosen combination before OK is pressed. ---
# (A combination that is held already cannot be typed: the holder receives it.)
CTRL_ALT_Y=$(( (6 << 16) | 89 ))
: > "$work/host2.log"
"$host" > "$work/host2.log" 2>&1 &
pids+=($!)
host2=$!
wait_line "$work/host2.log" '^registered 121$' || fail "second host: F10 not registered"
sleep 1
game2=$(xdotool search --onlyvisible --pid "$host2" --name '^bosskey-test-game$' | head -n1)
[ -n "$game2" ] || fail "second game window did not appear"
read -r G2X G2Y < <(desktop_window_origin "$game2")
xdotool mousemove $(( G2X + 100 )) $(( G2Y + 100 )) sleep 0.2 click 1
dlg2=$(find_dialog "$host2") || fail "second boss-key dialog did not appear"
sleep 0.8
read -r X2 Y2 < <(desktop_window_origin "$dlg2")
xdotool key ctrl+alt+y
sleep 0.5
: > "$work/holder.log"
"$host" --hold "$CTRL_ALT_Y" > "$work/holder.log" 2>&1 &
pids+=($!)
wait_line "$work/holder.log" '^free$' || fail "the holder could not take Ctrl+Alt+Y"
xdotool mousemove $(( X2 + 265 )) $(( Y2 + 83 )) sleep 0.3 click 1
wait_line "$work/host2.log" "^replace $CTRL_ALT_Y refused\$" || fail "taken combination not refused"
box=$(desktop_wait_window '^bosskey_desktop_host$' 10) || fail "no message box"
sleep 0.5
desktop_screenshot "$shots/refused.png"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 0.6
dlg2b=$(find_dialog "$host2") || fail "dialog did not stay open after the refusal"
[ "$dlg2b" = "$dlg2" ] || fail "a different dialog window"
grep -q '^closed' "$work/host2.log" && fail "dialog closed after the refusal"
# Pressed outside its buttons, the dialog follows the mouse.
desktop_drag $(( X2 + 60 )) $(( Y2 + 140 )) $(( X2 + 210 )) $(( Y2 + 220 ))
sleep 0.5
read -r X2 Y2 < <(desktop_window_origin "$dlg2")
[ "$X2" = $(( G2X + 322 + 150 )) ] && [ "$Y2" = $(( G2Y + 265 + 80 )) ] ||
  fail "dialog at $X2,$Y2 after the drag, expected $(( G2X + 472 )),$(( G2Y + 345 ))"
# Moved onto, the close button closes the dialog; the launcher's state is unchanged.
xdotool mousemove $(( X2 + 349 )) $(( Y2 + 5 )) sleep 0.4
desktop_screenshot "$shots/close-hover.png"
xdotool click 1
wait_line "$work/host2.log" '^closed 121 F10$' || fail "close button did not close the dialog with the state unchanged"
echo "bosskey e2e: ok (screenshots in $shots)"
