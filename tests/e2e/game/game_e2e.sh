#!/usr/bin/env bash
# The real client with the stand-in operator site: the access page opens the game window, which
# comes up maximised on the work area with its caption bar (title with the server name, buttons);
# Escape never reaches the page while other keys do, and one F9 press reloads the game address
# once; hovering shows button frames and the boss-key tooltip; the maximise button restores and
# maximises; a border drag resizes, and a drag far inwards stops at 1050 x 700; the close button's question
# answered with OK returns to the launcher; a window-manager close (Alt+F4) does too.
#   game_e2e.sh CLIENT_BINARY SITE_BINARY SITE_ROOT [SHOT_DIR]
set -euo pipefail
client=$1 site=$2 root=$3
shots=${4:-$(mktemp -d)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../rig/desktop.sh"
desktop_start --compositor --tray || exit 77

source "$here/game_rig.sh"
game_rig_start

step "open the game from the access page"
open_game
read -r WX WY WW WH < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}')
read -r GX GY GW GH < <(geometry "$game")
[ "$GX $GY $GW $GH" = "$WX $WY $WW $WH" ] || fail "game at $GX,$GY ${GW}x$GH, work area $WX,$WY ${WW}x$WH"
desktop_screenshot "$shots/game-maximised.png"
n=$(title_pixels "$shots/game-maximised.png" $((GX + 60)) $((GY + 8)) 300 24)
[ "$n" -gt 80 ] || fail "caption title not drawn ($n gold pixels)"

step "Escape never reaches the page, other keys and Ctrl+C do"
# The stand-in game marks the keys it sees at its top right: red once Escape came, green once
# another key came, blue once Ctrl+C came.
ESCX=$((GX + 2 + GW - 4 - 22)) KEYX=$((GX + 2 + GW - 4 - 50)) COPYX=$((GX + 2 + GW - 4 - 78)) MARKY=$((GY + 40 + 22))
mark() { desktop_screenshot "$work/mark.png"; rgb "$work/mark.png" "$1" "$MARKY"; }
[ "$(mark "$ESCX")" = "64 64 64" ] && [ "$(mark "$KEYX")" = "64 64 64" ] ||
  fail "the page's key marks are not there ($(mark "$ESCX") / $(mark "$KEYX"))"
click_at $((GX + 200)) $((GY + 300))  # the page takes the keyboard
sleep 0.3
xdotool key Escape; sleep 0.2; xdotool key Escape; sleep 0.2; xdotool key k
for _ in $(seq 50); do [ "$(mark "$KEYX")" = "0 255 0" ] && break; sleep 0.1; done
desktop_screenshot "$shots/game-keys-seen.png"
[ "$(mark "$KEYX")" = "0 255 0" ] || fail "a letter key did not reach the page"
[ "$(mark "$ESCX")" = "64 64 64" ] || fail "Escape reached the page ($(mark "$ESCX"))"
[ "$(mark "$COPYX")" = "64 64 64" ] || fail "the copy mark is not there ($(mark "$COPYX"))"
xdotool key ctrl+c
for _ in $(seq 50); do [ "$(mark "$COPYX")" = "0 0 255" ] && break; sleep 0.1; done
[ "$(mark "$COPYX")" = "0 0 255" ] || fail "Ctrl+C did not reach the page ($(mark "$COPYX"))"

step "walk in the page with the arrow keys, then F9 reloads the game address"
# The stand-in game's hero stands at the middle of the page, 70 % down, until an arrow key moves it.
PX=$((GX + 2 + (GW - 4) / 2)) PY=$((GY + 40 + (GH - 42) * 7 / 10))
hero_here() {
  local r g b
  desktop_screenshot "$work/hero.png"
  read -r r g b < <(rgb "$work/hero.png" "$PX" "$PY")
  [ "$r" -gt 80 ] && [ "$g" -lt 70 ] && [ "$b" -lt 50 ]
}
hero_here || fail "the game page's hero is not at $PX,$PY"
click_at $((GX + 200)) $((GY + 300))  # the page takes the keyboard
sleep 0.3
xdotool keydown Right; sleep 1.5; xdotool keyup Right
sleep 0.3
hero_here && fail "the arrow key did not reach the page"
desktop_screenshot "$shots/game-walked.png"
# How often the site was asked for the game page.
game_requests() { curl -s http://127.0.0.1:18080/test/pages | grep -o '"path":"/game/play/"' | wc -l; }
requests=$(game_requests)
xdotool key F9
for _ in $(seq 50); do hero_here && break; sleep 0.2; done
hero_here || fail "F9 did not reload the game page"
sleep 1
[ "$(game_requests)" -eq $((requests + 1)) ] ||
  fail "one F9 press asked the site for the game page $(( $(game_requests) - requests )) times"

step "hover the boss-key and close buttons"
W=$GW
hover $((GX + W - 128)) $((GY + 20))
desktop_screenshot "$shots/game-hover-bosskey.png"
tip=$(desktop_pixel "$shots/game-hover-bosskey.png" $((GX + W - 128 + 8)) $((GY + 20 + 24)))
case "$tip" in *255,255,225*|*100%,100%,88*) ;; *) fail "no tooltip under the boss-key button ($tip)";; esac
normal=$(desktop_pixel "$shots/game-maximised.png" $((GX + W - 20)) $((GY + 12)))
hover $((GX + W - 20)) $((GY + 20))
desktop_screenshot "$shots/game-hover-close.png"
hovered=$(desktop_pixel "$shots/game-hover-close.png" $((GX + W - 20)) $((GY + 12)))
[ "$normal" != "$hovered" ] || fail "close button shows no hover frame ($normal)"
tip=$(desktop_pixel "$shots/game-hover-close.png" $((GX + W - 128 + 8)) $((GY + 20 + 24)))
case "$tip" in *255,255,225*|*100%,100%,88*) fail "tooltip still shown over another button";; esac

step "restore with the maximise button"
hover $((GX + W - 48)) $((GY + 20))
xdotool click 1
sleep 1.5
read -r RX RY RW RH < <(geometry "$game")
read -r SCW SCH < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
[ "$RX $RY $RW $RH" = "$(( (SCW - 1300) / 2 )) $(( (SCH - 37 - 820) / 2 )) 1300 820" ] ||
  fail "restored to $RX,$RY ${RW}x$RH, expected 1300x820 centred on the ${SCW}x$SCH screen"
desktop_screenshot "$shots/game-restored.png"

step "resize by the right border"
hover $((RX + RW - 1)) $((RY + 400))
# The window manager takes over the pointer after the press: give it time at every step.
xdotool mousedown 1 sleep 0.4 mousemove $((RX + RW + 40)) $((RY + 400)) sleep 0.3 \
  mousemove $((RX + RW + 99)) $((RY + 400)) sleep 0.4 mouseup 1
sleep 1.5
read -r SX SY SW SH < <(geometry "$game")
[ "$SW" -gt "$RW" ] && [ "$SH" = "$RH" ] || fail "right-border drag gave ${SW}x$SH from ${RW}x$RH"
desktop_screenshot "$shots/game-resized.png"
n=$(title_pixels "$shots/game-resized.png" $((SX + 60)) $((SY + 8)) 300 24)
[ "$n" -gt 80 ] || fail "caption title lost after the resize ($n)"

step "drag the right and bottom borders far inwards: the window stops at 1050 x 700"
border_drag() {  # FROM_X FROM_Y TO_X TO_Y
  hover "$1" "$2"
  xdotool mousedown 1 sleep 0.4 mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) sleep 0.3 \
    mousemove "$3" "$4" sleep 0.4 mouseup 1
}
border_drag $((SX + SW - 1)) $((SY + 400)) $((SX + 300)) $((SY + 400))
for _ in $(seq 30); do read -r MX MY MW MH < <(geometry "$game"); [ "$MW" != "$SW" ] && break; sleep 0.1; done
[ "$MX $MW $MH" = "$SX 1050 $SH" ] || fail "right border dragged inwards gave $MX ${MW}x$MH, expected $SX 1050x$SH"
border_drag $((MX + 500)) $((MY + MH - 1)) $((MX + 500)) $((MY + 150))
for _ in $(seq 30); do read -r MX MY MW MH < <(geometry "$game"); [ "$MH" != "$SH" ] && break; sleep 0.1; done
[ "$MY $MW $MH" = "$SY 1050 700" ] || fail "bottom border dragged inwards gave $MY ${MW}x$MH, expected $SY 1050x700"
sleep 0.8
desktop_screenshot "$shots/game-minimum-size.png"
n=$(title_pixels "$shots/game-minimum-size.png" $((MX + 60)) $((MY + 8)) 300 24)
[ "$n" -gt 80 ] || fail "caption title lost at the minimum size ($n)"
SX=$MX SY=$MY

step "maximise again by a double click on the caption"
xdotool mousemove $((SX + 400)) $((SY + 20)); sleep 0.3
xdotool click --repeat 2 --delay 80 1
sleep 1.5
read -r GX GY GW GH < <(geometry "$game")
[ "$GW $GH" = "$WW $WH" ] || fail "double click did not maximise (${GW}x$GH)"

step "leave by the close button, answer OK"
hover $((GX + GW - 20)) $((GY + 20))
xdotool click 1
dlg=$(desktop_wait_window '^退出提示$' 10) || fail "leave question did not appear"
sleep 0.5
desktop_screenshot "$shots/game-leave-question.png"
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool key Return
for _ in $(seq 50); do viewable "$launcher" && break; sleep 0.1; done
viewable "$launcher" || fail "launcher not back after leaving"
sleep 0.5
left=$(game_window || true)
[ -z "$left" ] || fail "game window still shown after leaving: $(xwininfo -id "$left" | grep -E 'xwininfo|Width|Height|upper-left')"
sleep 1.5
desktop_screenshot "$shots/game-left.png"
kill -0 "$pid" 2>/dev/null || fail "client ended"

step "open again; the window manager's close (Alt+F4) also returns to the launcher"
open_game
xdotool windowactivate --sync "$game" 2>/dev/null || true
xdotool mousemove $((WX + 600)) $((WY + 400)); sleep 0.3
xdotool key alt+F4  # openbox closes the active window
for _ in $(seq 50); do viewable "$launcher" && break; sleep 0.1; done
viewable "$launcher" || fail "launcher not back after Alt+F4"
game_window >/dev/null && fail "game window still shown after Alt+F4"
kill -0 "$pid" 2>/dev/null || fail "client ended after Alt+F4"
desktop_screenshot "$shots/game-closed-by-wm.png"
echo "game e2e: ok (screenshots in $shots)"
