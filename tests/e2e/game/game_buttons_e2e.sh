#!/usr/bin/env bash
# The real client with the stand-in operator site: a player uses every caption button of the
# game window. With the account not bound (the access page's "绑定账号" link), the animated
# activation button shows in the caption; it opens the activation pop-up centred over the game,
# whose "仅绑定" reports the bound account and whose close button closes it, and the button then
# disappears. The pay button (the access page set a pay address at sign-in) opens the pay pop-up
# near the top right, and its page's close button closes it. The clear-cache button shows the
# spinner, a second click meanwhile does nothing, and "清除缓存成功" comes once. The boss-key
# button opens the dialog centred over the game; Ctrl+Alt+Z typed and confirmed then hides and
# shows the game window.
#   game_buttons_e2e.sh CLIENT_BINARY SITE_BINARY SITE_ROOT [SHOT_DIR]
set -euo pipefail
client=$1 site=$2 root=$3
shots=${4:-$(mktemp -d)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../rig/desktop.sh"
desktop_start --compositor --tray || exit 77
source "$here/game_rig.sh"
# The cache clearing works on the user's browser data: keep it inside the test's folder.
export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
game_rig_start

# Pixels of a screenshot area brighter than the dark caption artwork (r + g + b above 420).
bright_pixels() {
  "$(_desktop_im convert)" "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' |
    awk '{ if ($1 + $2 + $3 > 420) n++ } END { print n + 0 }'
}
crop_sum() { "$(_desktop_im convert)" "$1" -crop "$4x$5+$2+$3" +repage rgb:- | md5sum | cut -c1-32; }
shot() { desktop_screenshot "$work/now.png"; }
# Waits (up to ~5 s) until the command succeeds, with a fresh screenshot in $work/now.png each turn.
wait_for() { for _ in $(seq 50); do shot; "$@" && return 0; sleep 0.1; done; return 1; }
# The pay page's white-ish body; the activation page's gold button.
is_light() { local r g b; read -r r g b < <(rgb "$work/now.png" "$1" "$2"); [ "$r" -gt 225 ] && [ "$g" -gt 210 ]; }
is_gold() { local r g b; read -r r g b < <(rgb "$work/now.png" "$1" "$2"); [ "$r" -gt 50 ] && [ "$r" -gt $((g + 15)) ] && [ "$g" -gt "$b" ]; }
not() { ! "$@"; }
# Moves the pointer onto bare caption, so that no button shows its hover frame.
park() { xdotool mousemove $((GX + 300)) $((GY + 20)); sleep 0.4; }

step "open the game with the account not bound"
open_game unbound
read -r GX GY GW GH < <(geometry "$game")
W=$GW H=$GH
# Caption rectangles (client coordinates) at this width.
ACT_L=$((W - 532)) PAY_C=$((W - 353)) CLR_L=$((W - 241)) BOSS_C=$((W - 128))

step "the activation button shows in the caption, animated"
park
has_activation() { [ "$(bright_pixels "$work/now.png" $((GX + ACT_L)) $((GY + 9)) 136 22)" -gt 60 ]; }
wait_for has_activation || { cp "$work/now.png" "$shots/buttons-no-activation.png"; fail "no activation button in the caption"; }
cp "$work/now.png" "$shots/buttons-activation-button.png"
first=$(crop_sum "$work/now.png" $((GX + ACT_L)) $((GY + 9)) 136 22)
animated() { [ "$(crop_sum "$work/now.png" $((GX + ACT_L)) $((GY + 9)) 136 22)" != "$first" ]; }
wait_for animated || fail "the activation button does not change frames"

step "activation pop-up: centred; 仅绑定, then its close button"
AX=$((GX + (W - 479) / 2)) AY=$((GY + (H - 287) / 2))
click_at $((GX + ACT_L + 68)) $((GY + 20))
# The page's gold "立即激活" button tells that it is shown; "仅绑定" is below it.
GOLD_X=$((AX + 157)) GOLD_Y=$((AY + 174)) BIND_X=$((AX + 207)) BIND_Y=$((AY + 216))
wait_for is_gold "$GOLD_X" "$GOLD_Y" || { cp "$work/now.png" "$shots/buttons-no-activation-popup.png"; fail "activation pop-up not shown centred at $AX,$AY"; }
sleep 0.3
desktop_screenshot "$shots/buttons-activation-popup.png"
click_at "$BIND_X" "$BIND_Y"  # 仅绑定: the page reports the bound account and stays open
sleep 0.8
desktop_screenshot "$shots/buttons-activation-bound.png"
shot
is_gold "$GOLD_X" "$GOLD_Y" || fail "the activation pop-up closed on 仅绑定"
click_at $((AX + 463)) $((AY + 16))  # the page's close button
wait_for not is_gold "$GOLD_X" "$GOLD_Y" || fail "the activation pop-up did not close"
park
no_activation() { [ "$(bright_pixels "$work/now.png" $((GX + ACT_L)) $((GY + 9)) 136 22)" -le 60 ]; }
wait_for no_activation || { cp "$work/now.png" "$shots/buttons-activation-stays.png"; fail "the activation button did not disappear"; }
desktop_screenshot "$shots/buttons-activation-gone.png"

step "pay pop-up near the top right, closed by its page"
PX=$((GX + W - 400)) PY=$((GY + 40))
shot
is_light $((PX + 20)) $((PY + 230)) && fail "something light already where the pay pop-up goes"
click_at $((GX + PAY_C)) $((GY + 20))
wait_for is_light $((PX + 20)) $((PY + 230)) || { cp "$work/now.png" "$shots/buttons-no-pay.png"; fail "pay pop-up not shown at $PX,$PY"; }
sleep 0.3
desktop_screenshot "$shots/buttons-pay-popup.png"
# Its 238 x 270 page ends where it should: light just inside the bottom and right edges, the
# game's dark page just outside.
cp "$shots/buttons-pay-popup.png" "$work/now.png"
is_light $((PX + 20)) $((PY + 266)) && is_light $((PX + 234)) $((PY + 230)) &&
  not is_light $((PX + 20)) $((PY + 275)) && not is_light $((PX + 243)) $((PY + 230)) ||
  fail "the pay pop-up is not 238 x 270 at $PX,$PY"
click_at $((PX + 221)) $((PY + 15))  # the page's close button
wait_for not is_light $((PX + 20)) $((PY + 230)) || fail "the pay pop-up did not close"

step "clear cache: the spinner, a second click does nothing, one success message"
park
shot
cp "$work/now.png" "$work/clear-before.png"
before=$(crop_sum "$work/now.png" $((GX + CLR_L)) $((GY + 9)) 75 22)
click_at $((GX + CLR_L + 37)) $((GY + 20))
xdotool click 1  # again, while the first clearing runs
shot
cp "$work/now.png" "$shots/buttons-clearing.png"
[ "$(crop_sum "$work/now.png" $((GX + CLR_L)) $((GY + 9)) 75 22)" != "$before" ] ||
  fail "the clear-cache button shows no cleaning picture"
[ "$(crop_sum "$work/now.png" $((GX + CLR_L + 4)) $((GY + 13)) 16 16)" != \
  "$(crop_sum "$work/clear-before.png" $((GX + CLR_L + 4)) $((GY + 13)) 16 16)" ] || fail "no spinner"
box=$(desktop_wait_window '^清除提示$' 15) || fail "no clearing message"
sleep 0.5
desktop_screenshot "$shots/buttons-clear-done.png"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 30); do viewable "$box" || break; sleep 0.1; done
viewable "$box" && fail "the clearing message did not go"
# A second clearing would show its message about a second after the first one's.
sleep 2
again=$(xdotool search --onlyvisible --name '^清除提示$' 2>/dev/null | head -n1 || true)
[ -z "$again" ] || fail "a second clearing message came"
park
clear_button_back() { [ "$(crop_sum "$work/now.png" $((GX + CLR_L)) $((GY + 9)) 75 22)" = "$before" ]; }
wait_for clear_button_back ||
  fail "the clear-cache button did not come back"

step "boss-key dialog from its button, Ctrl+Alt+Z, then the key hides and shows the game"
click_at $((GX + BOSS_C)) $((GY + 20))
dlg=""
for _ in $(seq 100); do
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$(xwininfo -id "$id" | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w "x" h}')" = 355x169 ] && dlg=$id
  done
  [ -n "$dlg" ] && break
  sleep 0.1
done
[ -n "$dlg" ] || fail "boss-key dialog did not appear"
sleep 0.6
read -r BX BY < <(desktop_window_origin "$dlg")
[ "$BX $BY" = "$((GX + (W - 355) / 2)) $((GY + (H - 169) / 2))" ] ||
  fail "boss-key dialog at $BX,$BY, not centred over the game at $GX,$GY ${W}x$H"
desktop_screenshot "$shots/buttons-bosskey-dialog.png"
xdotool key ctrl+alt+z
sleep 0.5
desktop_screenshot "$shots/buttons-bosskey-typed.png"
click_at $((BX + 265)) $((BY + 83))  # OK
for _ in $(seq 50); do viewable "$dlg" || break; sleep 0.1; done
viewable "$dlg" && fail "boss-key dialog still shown after OK"
sleep 0.5
xdotool key ctrl+alt+z
for _ in $(seq 50); do viewable "$game" || break; sleep 0.1; done
viewable "$game" && fail "Ctrl+Alt+Z did not hide the game window"
desktop_screenshot "$shots/buttons-bosskey-hidden.png"
xdotool key ctrl+alt+z
for _ in $(seq 50); do viewable "$game" && break; sleep 0.1; done
viewable "$game" || fail "Ctrl+Alt+Z did not show the game window again"
sleep 0.8
desktop_screenshot "$shots/buttons-bosskey-shown.png"
kill -0 "$pid" 2>/dev/null || fail "client ended"
echo "game buttons e2e: ok (screenshots in $shots)"
