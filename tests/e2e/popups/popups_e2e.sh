#!/usr/bin/env bash
# The pay and activation pop-ups with the real WebKit and the stand-in site: each shows over a
# plain stand-in game window at its place once its page has loaded; a click on the page's close
# button sends the close message (1127 pay, 1128 activation) to the game window, which closes it.
#   popups_e2e.sh DRIVER SITE_BINARY SITE_ROOT [SHOT_DIR]
set -euo pipefail
driver=$1 site=$2 root=$3
shots=${4:-$(mktemp -d)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../rig/desktop.sh"
desktop_start --compositor || exit 77

source "$here/popup_rig.sh"

# kind, expected offset in the game window, size, close button inside the pop-up, message.
run_popup() {
  local kind=$1 ox=$2 oy=$3 w=$4 h=$5 cx=$6 cy=$7 message=$8
  : > "$work/driver.log"
  "$driver" "$kind" "$origin/pay/?g=dkmr&uid=abc" "$origin" > "$work/driver.log" 2>"$work/driver.err" &
  pid=$!
  read -r _ GX GY GW GH < <(wait_line game) || fail "$kind: no game window"
  # Where the desktop really put the game window (the window manager may move it).
  local gwin
  gwin=$(desktop_wait_window '^PopupHost$' 15) || fail "$kind: game window not on the desktop"
  local shown
  shown=$(wait_line shown) || fail "$kind: pop-up never shown"
  read -r _ PX PY PW PH <<<"$shown"
  read -r _ GX GY GW GH < <(wait_line placed) || fail "$kind: no game window place at the showing"
  [ "$PW" = "$w" ] && [ "$PH" = "$h" ] || fail "$kind: size ${PW}x${PH}"
  [ "$((PX - GX))" = "$ox" ] && [ "$((PY - GY))" = "$oy" ] || fail "$kind: at $PX,$PY in a game window at $GX,$GY"
  read -r AX AY < <(desktop_window_origin "$gwin")
  PX=$((AX + ox)) PY=$((AY + oy))
  sleep 1.5  # the page paints
  desktop_screenshot "$shots/$kind-open.png"
  # The page is on screen where the pop-up is: not the game window's colour.
  read -r r g b < <(rgb "$shots/$kind-open.png" $((PX + w / 2)) $((PY + 10)))
  [ "$r" != 32 ] || [ "$g" != 48 ] || [ "$b" != 64 ] || fail "$kind: the page is not on screen"
  if [ "$kind" = jihuo ]; then
    # "仅绑定" reports the bound account; the pop-up stays until its page closes it.
    xdotool mousemove $((PX + 209)) $((PY + 216)); sleep 0.3
    xdotool click 1
    wait_line "bound 1" >/dev/null || fail "jihuo: the bound account did not reach the launcher's state"
    sleep 0.5
    grep -q '^message' "$work/driver.log" && fail "jihuo: closed by the bind report"
    desktop_screenshot "$shots/$kind-bound.png"
  fi
  xdotool mousemove $((PX + cx)) $((PY + cy)); sleep 0.3
  xdotool click 1
  wait_line "message $message" >/dev/null || fail "$kind: no message $message after the close click"
  wait_line closed >/dev/null || fail "$kind: the pop-up was not closed"
  sleep 0.5
  desktop_screenshot "$shots/$kind-closed.png"
  read -r r g b < <(rgb "$shots/$kind-closed.png" $((PX + w / 2)) $((PY + h / 2)))
  [ "$r" = 32 ] && [ "$g" = 48 ] && [ "$b" = 64 ] || fail "$kind: something still covers the game window ($r,$g,$b)"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$kind: shown at +$ox+$oy ${w}x${h}, closed by its page with $message"
}

# A 1000 x 700 game window: pay at (600, 40), activation at (260, 206).
run_popup pay 600 40 238 270 220 16 1127
run_popup jihuo 260 206 479 287 462 17 1128
echo "screenshots in $shots"
