#!/usr/bin/env bash
# The customer-service chat window with the real WebKit and the stand-in site's chat page, over a
# plain stand-in game window: it shows centred once the page has loaded, takes its title from the
# page ("DialogBoxTopInfo"), paints its title bar (background, icon, Chinese title, close button
# by state), moves inside the game window when its title bar is dragged, and asks the game window
# to close it (1228) by its close button, by the page's "API_close" and by the page's
# window.close(), also after the page has navigated.
#   chat_e2e.sh DRIVER SITE_BINARY SITE_ROOT [SHOT_DIR]
set -euo pipefail
driver=$1 site=$2 root=$3
shots=${4:-$(mktemp -d)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../rig/desktop.sh"
desktop_start --compositor || exit 77

source "$here/popup_rig.sh"
# Pixels of the rectangle X Y W H of a screenshot whose three channels are all below 90.
dark_pixels() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fx 'r<0.35 && g<0.35 && b<0.35 ? 1 : 0' \
    -format '%[fx:round(mean*w*h)]' info:
}

# Starts the driver with the chat page; sets CX CY (the chat window's screen origin, as the
# desktop shows it) and GX GY (the game window's).
open_chat() {
  : > "$work/driver.log"
  "$driver" "$origin/kefu/chat/?uid=abc" > "$work/driver.log" 2>"$work/driver.err" &
  pid=$!
  wait_line game >/dev/null || fail "no game window"
  gwin=$(desktop_wait_window '^ChatHost$' 15) || fail "game window not on the desktop"
  local shown
  shown=$(wait_line shown) || fail "chat window never shown"
  read -r _ PX PY PW PH <<<"$shown"
  read -r _ LX LY _ _ < <(wait_line placed) || fail "no game window place at the showing"
  [ "$PW" = 831 ] && [ "$PH" = 673 ] || fail "chat window size ${PW}x${PH}"
  [ "$((PX - LX))" = 84 ] && [ "$((PY - LY))" = 13 ] || fail "chat window at $PX,$PY in a game window at $LX,$LY"
  read -r GX GY < <(desktop_window_origin "$gwin")
  CX=$((GX + 84)) CY=$((GY + 13))
  wait_line "title 我正在和\[客服小暮\]聊天" >/dev/null || fail "the page's title never arrived"
  sleep 1  # the page and the title bar paint
}

close_driver() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# Closed through the game window: message 1228, then the game window shows where the chat was.
expect_closed() {
  local how=$1
  wait_line "message 1228" >/dev/null || fail "$how: no message 1228"
  wait_line closed >/dev/null || fail "$how: the chat window was not closed"
  sleep 0.5
  desktop_screenshot "$shots/closed-$how.png"
  read -r r g b < <(rgb "$shots/closed-$how.png" $((GX + 500)) $((GY + 400)))
  [ "$r" = 32 ] && [ "$g" = 48 ] && [ "$b" = 64 ] || fail "$how: something still covers the game window ($r,$g,$b)"
}

# --- 1: the title bar, the page's reports, the drag, the close button -------------------------
open_chat
grep -q '^title 连接客服中\.\.\.$' "$work/driver.log" || fail "the first title is not the connecting text"
desktop_screenshot "$shots/open.png"
# Background: light over the bar, the page below it (not the game window's colour).
read -r r g b < <(rgb "$shots/open.png" $((CX + 400)) $((CY + 5)))
[ "$r" -gt 200 ] && [ "$g" -gt 190 ] || fail "title bar background ($r,$g,$b)"
read -r r g b < <(rgb "$shots/open.png" $((CX + 400)) $((CY + 300)))
{ [ "$r" = 32 ] && [ "$g" = 48 ] && [ "$b" = 64 ]; } && fail "the page is not on screen"
# Icon: the shield's green near its top.
read -r r g b < <(rgb "$shots/open.png" $((CX + 20)) $((CY + 5)))
[ "$g" -gt $((r + 50)) ] || fail "no icon ($r,$g,$b)"
# Title: black glyphs from x 35 on, none far right of it.
title_dark=$(dark_pixels "$shots/open.png" $((CX + 35)) $((CY + 10)) 200 16)
[ "$title_dark" -gt 60 ] || fail "no title text ($title_dark dark pixels)"
right_dark=$(dark_pixels "$shots/open.png" $((CX + 300)) $((CY + 8)) 480 18)
[ "$right_dark" = 0 ] || fail "dark pixels right of the title ($right_dark)"
# Close button, normal: its dark cross at the centre.
read -r r g b < <(rgb "$shots/open.png" $((CX + 811)) $((CY + 12)))
[ "$r" -lt 100 ] || fail "close button not drawn ($r,$g,$b)"

# Hover: the red face. The pointer comes along the title bar as a hand moves it (the desktop
# reports no motion for the step that enters a window).
xdotool mousemove $((CX + 700)) $((CY + 12)) sleep 0.2 mousemove $((CX + 790)) $((CY + 12)) sleep 0.2 \
  mousemove $((CX + 811)) $((CY + 12)); sleep 0.5
desktop_screenshot "$shots/close-hover.png"
read -r r g b < <(rgb "$shots/close-hover.png" $((CX + 811)) $((CY + 8)))
[ "$r" -gt 180 ] && [ "$g" -lt 150 ] || fail "close button not in hover ($r,$g,$b)"
# Leaving over the page ends the hover.
xdotool mousemove $((CX + 811)) $((CY + 200)); sleep 0.5
desktop_screenshot "$shots/close-left.png"
read -r r g b < <(rgb "$shots/close-left.png" $((CX + 811)) $((CY + 8)))
[ "$r" -gt 180 ] && [ "$g" -lt 150 ] && fail "close button still in hover after leaving ($r,$g,$b)"

# The page reports the service offline, then online again.
xdotool mousemove $((CX + 63)) $((CY + 30 + 618)); sleep 0.3
xdotool click 1
wait_line "title 客服小暮\[离线\]" >/dev/null || fail "offline report did not reach the title"
wait_line offline >/dev/null || fail "offline not reported to the game window"
sleep 0.5
desktop_screenshot "$shots/offline.png"
xdotool mousemove $((CX + 163)) $((CY + 30 + 618)); sleep 0.3
xdotool click 1
sleep 0.5
[ "$(grep -c '^title 我正在和\[客服小暮\]聊天$' "$work/driver.log")" = 2 ] || fail "online report did not come back"

# Keys in the page: Escape is kept from it and closes nothing; Enter reaches it (the page sends
# the typed line into the chat).
xdotool mousemove $((CX + 300)) $((CY + 30 + 560)) sleep 0.2 mousemove $((CX + 301)) $((CY + 30 + 560)) sleep 0.2 click 1
sleep 0.3
xdotool type --delay 60 "hello"
sleep 0.3
xdotool key Escape; sleep 0.5
desktop_screenshot "$shots/typed.png"
xdotool key Return; sleep 0.8
desktop_screenshot "$shots/sent.png"
grep -q '^message' "$work/driver.log" && fail "a key closed the chat window"
grep -q '^exit-question' "$work/driver.log" && fail "a key asked the exit question"
# The chat log got the line below its last one.
convert "$shots/typed.png" -crop 780x120+$((CX + 20))+$((CY + 30 + 240)) +repage "$work/log-before.png"
convert "$shots/sent.png" -crop 780x120+$((CX + 20))+$((CY + 30 + 240)) +repage "$work/log-after.png"
log_change=$(compare -metric AE "$work/log-before.png" "$work/log-after.png" null: 2>&1 || true)
[ "${log_change%%[ .]*}" -gt 50 ] || fail "Enter did not send the line into the chat ($log_change pixels changed)"

# Drag by the title bar: the chat window moves inside the game window, the game window stays.
# The window reports each step of the drag: the last report, once no new one comes, is where
# the drag left it.
lines_before=$(wc -l < "$work/driver.log")
desktop_drag $((CX + 300)) $((CY + 15)) $((CX + 150)) $((CY + 55))
moved="" previous=""
for _ in $(seq 50); do
  moved=$(tail -n +$((lines_before + 1)) "$work/driver.log" | grep -- '^moved' | tail -1 || true)
  [ -n "$moved" ] && [ "$moved" = "$previous" ] && break
  previous=$moved
  sleep 0.2
done
[ -n "$moved" ] || fail "the chat window did not move"
read -r _ MX MY _ _ <<<"$moved"
[ "$((MX - PX))" = -150 ] && [ "$((MY - PY))" = 40 ] || fail "moved by $((MX - PX)),$((MY - PY)) instead of -150,40"
read -r AX AY < <(desktop_window_origin "$gwin")
[ "$AX" = "$GX" ] && [ "$AY" = "$GY" ] || fail "the game window moved from $GX,$GY to $AX,$AY"
grep -q '^message' "$work/driver.log" && fail "the drag closed the chat window"
CX=$((CX - 150)) CY=$((CY + 40))
sleep 0.5
desktop_screenshot "$shots/moved.png"
read -r r g b < <(rgb "$shots/moved.png" $((CX + 400)) $((CY + 5)))
[ "$r" -gt 200 ] || fail "title bar not at the new place ($r,$g,$b)"

# Press on the close button, release away from it: stays open.
xdotool mousemove $((CX + 790)) $((CY + 12)) sleep 0.2 mousemove $((CX + 811)) $((CY + 12)) sleep 0.3 mousedown 1 sleep 0.2 mousemove $((CX + 700)) $((CY + 12)) \
  sleep 0.2 mouseup 1
sleep 0.5
grep -q '^message' "$work/driver.log" && fail "a release outside the close button closed the window"
# Hover, press, release on it: closes.
xdotool mousemove $((CX + 790)) $((CY + 12)) sleep 0.2 mousemove $((CX + 811)) $((CY + 12)); sleep 0.3
desktop_screenshot "$shots/close-hover-moved.png"
xdotool click 1
expect_closed button
close_driver
echo "close button: title bar, reports, drag and close as expected"

# --- 2: the page's close command ---------------------------------------------------------------
open_chat
xdotool mousemove $((CX + 360)) $((CY + 30 + 618)); sleep 0.3
xdotool click 1
expect_closed api
close_driver
echo "API_close: closed"

# --- 3: the page closes its window by script ---------------------------------------------------
open_chat
xdotool mousemove $((CX + 450)) $((CY + 30 + 618)); sleep 0.3
xdotool click 1
expect_closed script
close_driver
echo "window.close(): closed"

# --- 4: the same after the page has loaded another page in the window -------------------------
open_chat
xdotool mousemove $((CX + 540)) $((CY + 30 + 618)); sleep 0.3
xdotool click 1
sleep 2.5  # the page loads again and reports its title again
desktop_screenshot "$shots/reconnected.png"
grep -q '^message' "$work/driver.log" && fail "loading the page again closed the window"
xdotool mousemove $((CX + 450)) $((CY + 30 + 618)); sleep 0.3
xdotool click 1
expect_closed script-after-navigation
close_driver
echo "window.close() after a navigation: closed"
echo "screenshots in $shots"
