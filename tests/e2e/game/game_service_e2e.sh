#!/usr/bin/env bash
# The real client with the stand-in operator site and the stand-in customer-service module beside
# it: after sign-in the access page sends the customer-service request, the module finds its host
# ready and the service button (VIP客服) shows in the caption at once. A message queued at the
# site for the player reaches the client through the module; the button then blinks (the frame
# leaves it out, the blinking worker flashes it), and a press on it shows the chat window that
# was made, hidden, for the message.
#   game_service_e2e.sh CLIENT_BINARY SITE_BINARY SITE_ROOT MODULE [SHOT_DIR]
set -euo pipefail
client=$1 site=$2 root=$3 module=$4
shots=${5:-$(mktemp -d)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../rig/desktop.sh"
desktop_start --compositor --tray || exit 77
source "$here/game_rig.sh"
cp "$module" "$work/svcchat.dll"
game_rig_start

# Mean red of the service button's rectangle, in thousandths: the button is far redder than
# the caption behind it.
red_of() { "$(_desktop_im convert)" "$1" -format '%[fx:int(1000*mean.r)]' info:; }
# A fast grab of the service button's rectangle only.
grab() { "$(_desktop_im import)" -window root -crop "75x22+$((GX + SVC_L))+$((GY + 9))" +repage "$1"; }

step "open the game: the service button shows at once"
open_game
read -r GX GY GW GH < <(geometry "$game")
W=$GW
SVC_L=$((W - 471))
xdotool mousemove $((GX + 300)) $((GY + 20)); sleep 0.5
desktop_screenshot "$shots/service-button.png"
"$(_desktop_im convert)" "$shots/service-button.png" -crop "75x22+$((GX + SVC_L))+$((GY + 9))" +repage "$work/steady.png"
steady=$(red_of "$work/steady.png")
bare_caption=$("$(_desktop_im convert)" "$shots/service-button.png" -crop "75x22+$((GX + SVC_L - 200))+$((GY + 9))" +repage \
  -format '%[fx:int(1000*mean.r)]' info:)
[ $((steady - bare_caption)) -gt 60 ] || fail "no service button in the caption (red $steady, caption $bare_caption)"
grep -q '"kind":"heartbeat"' "$work/site.log" || { sleep 1; grep -q '"kind":"heartbeat"' "$work/site.log"; } ||
  fail "no heartbeat arrived"
grep '"kind":"heartbeat"' "$work/site.log" | head -1 | grep -q '"userid":"abc","g_id":"dkmr","f_id":"1"' ||
  fail "heartbeat without the request's fields: $(grep heartbeat "$work/site.log" | head -1)"

step "a message for the player: the button blinks"
curl -s "http://127.0.0.1:18080/test/service/queue?uid=abc" | grep -q queued || fail "could not queue a message"
# Grabs for 6 s: the button is there in some (drawn by the blinking worker), gone in others.
shown=0 gone=0 grabs=0
end=$((SECONDS + 6))
while [ $SECONDS -lt $end ]; do
  grab "$work/svc.png"
  grabs=$((grabs + 1))
  red=$(red_of "$work/svc.png")
  if [ $((red - bare_caption)) -gt $(((steady - bare_caption) / 2)) ]; then
    shown=$((shown + 1)); cp "$work/svc.png" "$shots/service-blink-on.png"
  else
    gone=$((gone + 1)); cp "$work/svc.png" "$shots/service-blink-off.png"
  fi
done
desktop_screenshot "$shots/service-blinking.png"
step "grabs of the button while blinking: $grabs; button shown in $shown, gone in $gone"
[ "$shown" -gt 0 ] || fail "the blinking button never showed"
[ "$gone" -gt 0 ] || fail "the button did not blink"

step "a press shows the chat window made for the message"
# The chat window (831 x 673) is centred in the game window and lives inside it. Its painted
# title bar, 30 rows of a light parchment, is the sign: the game page behind is dark.
CW=831 CH=673
CX=$((GX + (GW - CW) / 2)) CY=$((GY + (GH - CH) / 2))
light_of_title_bar() {
  "$(_desktop_im convert)" "$1" -crop "$((CW - 60))x24+$((CX + 40))+$((CY + 3))" +repage -colorspace Gray \
    -format '%[fx:int(1000*mean)]' info:
}
desktop_screenshot "$work/before-chat.png"
before=$(light_of_title_bar "$work/before-chat.png")
click_at $((GX + SVC_L + 37)) $((GY + 20))
shown=""
for _ in $(seq 50); do
  desktop_screenshot "$work/now.png"
  n=$(light_of_title_bar "$work/now.png")
  [ "$n" -gt 600 ] && [ "$n" -gt $((before + 300)) ] && { shown=$n; break; }
  sleep 0.1
done
desktop_screenshot "$shots/service-chat.png"
[ -n "$shown" ] || fail "no chat window shown (title bar lightness ${n:-?}, before $before, in thousandths)"
step "chat window shown (title bar lightness $shown, before $before, in thousandths)"
step "ok"
