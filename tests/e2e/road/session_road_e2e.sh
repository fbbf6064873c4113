#!/usr/bin/env bash
# One whole session as a player lives it, on a throw-away desktop against the stand-in site:
#  1. the real installer, saved as abc_123.exe, installs into a throw-away home: payload files,
#     shortcuts, manifest, static.ini as the installer writes it, usage events 1, 2, 3 verified;
#  2. the client it started rewrites static.ini with the ids abc and 123 and shows the launcher;
#  3. the access page is asked for with uid=abc and suid=123 and shows over the launcher;
#  4. the player signs in and picks a server with the mouse;
#  5. the game window comes up maximised on the work area with its caption title, the launcher
#     hides; usage event 4 arrives ten seconds after the start, verified;
#  6. the boss key (F10, from static.ini) hides and shows the game window; clearing the cache
#     ends with the success message; the pay pop-up opens from its caption button and closes
#     from its page;
#  7. customer service: the service button shows in the caption; a message queued for the player
#     at the site makes it blink; it opens the chat window centred over the game, whose title
#     follows the page's agent reports (offline, online again); the offline report ends the
#     blinking, a second message starts it again, and the chat's close button closes the chat
#     and ends the blinking;
#  8. leaving the game (close button, OK) brings back the launcher with the access page; the tray
#     icon's menu item "退出" ends the client at once.
# Screenshots of every step go to SHOT_DIR.
#   session_road_e2e.sh SETUP_BINARY SITE_BINARY SITE_ROOT [SHOT_DIR]
set -euo pipefail
setup=$1 site=$2 root=$3
shots=${4:-$(mktemp -d)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../rig/desktop.sh"

if desktop_client_runs; then
  echo "a client already runs on this machine: skipped"
  exit 77
fi
# The pages and the log service live on the stand-in site's fixed port; another test's site may
# still be going away.
for _ in $(seq 100); do ss -ltn 2>/dev/null | grep -q '[:.]18080 ' || break; sleep 0.2; done
desktop_start --compositor --tray || exit 77

# Helpers shared with the game window's tests: window lookup, pixels, pointer.
source "$here/../game/game_rig.sh"
rm -rf "$shots"
mkdir -p "$shots"
started=$SECONDS
step() { echo "[$(date +%T) +$((SECONDS - started))s] $*"; }
n_shot=0
# A numbered screenshot of the whole screen: shot NAME.
shot() { n_shot=$((n_shot + 1)); desktop_screenshot "$shots/$(printf %02d "$n_shot")-$1.png"; }

export HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export XDG_DESKTOP_DIR="$HOME/Desktop"
mkdir -p "$XDG_DESKTOP_DIR"
folder="$XDG_DATA_HOME/playden/dkmrhold"
client_pids() { pgrep -f "^$folder/Zorvikdkmr.exe" || true; }
cleanup_road() {
  local p
  for p in $(client_pids); do kill "$p" 2>/dev/null || true; done
  for _ in $(seq 50); do [ -z "$(client_pids)" ] && break; sleep 0.1; done
  _desktop_test_end
}
trap cleanup_road EXIT

curl -s -o /dev/null http://127.0.0.1:18080/ && fail "port 18080 is taken by another program"
"$site" --port 18080 --root "$root" --log "$work/site.log" --quiet > "$work/site.out" 2>&1 &
spid=$!
for _ in $(seq 50); do curl -s -o /dev/null http://127.0.0.1:18080/ && break; sleep 0.1; done
curl -s -o /dev/null http://127.0.0.1:18080/ || fail "the stand-in site did not come up"

# What the stand-in site recorded: one JSON object a line.
site_list() { curl -s "http://127.0.0.1:18080/test/$1" | sed 's/^\[//; s/,$//; s/\]$//' | grep '^{' || true; }
# "EVENT VERIFIED FIELDS..." per usage report, fields separated by "|".
reports() {
  site_list reports | while IFS= read -r r; do
    local fields verified
    fields=$(sed -n 's/.*"fields":\["\(.*\)"\]}$/\1/p' <<<"$r" | sed 's/","/|/g')
    verified=$(grep -o '"verified":[a-z]*' <<<"$r" | cut -d: -f2)
    echo "$(cut -d'|' -f3 <<<"$fields") $verified $fields $(grep -o '"received":[0-9]*' <<<"$r" | cut -d: -f2)"
  done
}
# Checks one report line: EVENT, verified, game dkmr, user abc, platform 159372, ten fields.
check_report() {
  local line=$1 event=$2 ev verified fields
  read -r ev verified fields _ <<<"$line"
  [ "$ev" = "$event" ] && [ "$verified" = true ] || fail "event $event: got '$line'"
  IFS='|' read -r -a f <<<"$fields|"
  [ "${#f[@]}" = 10 ] && [ "${f[0]} ${f[1]} ${f[3]}" = "dkmr abc 159372" ] ||
    fail "event $event: fields $fields"
}
# Requests for a page path, as "QUERY STATUS" lines.
page_requests() {
  site_list pages | grep -F "\"path\":\"$1\"" |
    sed -n 's/.*"query":"\([^"]*\)","status":\([0-9]*\)}$/\1 \2/p' || true
}
# Waits (up to ~5 s) until the site has served PATH with the query and status "QUERY STATUS".
wait_request() {
  for _ in $(seq 50); do page_requests "$1" | grep -qxF "$2" && return 0; sleep 0.1; done
  echo "requests for $1: $(page_requests "$1" | tr '\n' ';')" >&2
  return 1
}
# The access dialog's own window (not a frame the window manager puts around it, which goes
# with every hiding): prints "ID X Y".
access_dialog() {
  xwininfo -root -tree |
    awk '!found && /550x354\+/ && /"Zorvikdkmr.exe"/ { found = 1; split($NF, a, "+"); print $1, a[2], a[3] }'
}
ini() { sed -n "s/^$1=//p" "$2" | tr -d '\r'; }

# ---------------------------------------------------------------------------------------------
step "1. install: the installer runs as abc_123.exe"
mkdir -p "$work/download"
cp "$setup" "$work/download/abc_123.exe"
t_install=$(date +%s)
(cd "$work/download" && exec ./abc_123.exe) > "$work/setup.out" 2>&1 &
ipid=$!
# The installer writes static.ini shortly before it starts the client, which rewrites it as it
# starts (a client needs far longer to come up than one turn of this loop): keep the first copy
# that holds the installer's file name.
installer_ini="$work/static-by-installer.ini"
for _ in $(seq 2000); do
  if cp "$folder/static.ini" "$work/now.ini" 2>/dev/null; then
    grep -q '^filename=abc_123.exe' "$work/now.ini" && { cp "$work/now.ini" "$installer_ini"; break; }
    grep -q '^start=1' "$work/now.ini" && break
  fi
done
status=0; wait "$ipid" || status=$?
[ "$status" = 0 ] || fail "the installer ended with $status: $(cat "$work/setup.out")"
for f in Zorvikdkmr.exe svcchat.dll svcutil.dll libcurl.dll log4cplus.dll unists.exe static.ini unist/unist.xml; do
  [ -f "$folder/$f" ] || fail "$f not installed"
done
[ -x "$folder/Zorvikdkmr.exe" ] || fail "the client is not executable"
[ -e "$folder/AllExe.zip" ] && fail "the payload file was left behind"
[ -f "$XDG_DESKTOP_DIR/Duskmere.desktop" ] || fail "no desktop shortcut"
[ -f "$installer_ini" ] || fail "static.ini never held the installer's file name: $(tr "\n" " " < "$folder/static.ini")"
keys=$(sed -n 's/^\([A-Za-z]*\)=.*/\1/p' "$installer_ini" | tr -d '\r' | tr '\n' ' ')
[ "$keys" = "key uid start gid Install DName hotkey hotName filename " ] || fail "static.ini keys: $keys"
[ "$(ini start "$installer_ini")|$(ini filename "$installer_ini")|$(ini uid "$installer_ini")|$(ini hotkey "$installer_ini")|$(ini hotName "$installer_ini")" = \
  "0|abc_123.exe||121|F10" ] || fail "static.ini as the installer wrote it: $(tr '\n' ' ' < "$installer_ini")"
grep -q 'abc' "$folder/unist/unist.xml" || fail "the manifest does not hold the user id"
mapfile -t events < <(reports)
[ "${#events[@]}" = 3 ] || fail "${#events[@]} usage reports after the installation: ${events[*]}"
check_report "${events[0]}" 1
check_report "${events[1]}" 2
check_report "${events[2]}" 3
shot install-done

# ---------------------------------------------------------------------------------------------
step "2. the client the installer started: first start, launcher on screen"
if ! launcher=$(desktop_find_launcher 30); then
  # A client of another test started meanwhile: the installer rightly started none.
  [ -z "$(client_pids)" ] && desktop_client_runs && { echo "another client runs: skipped"; exit 77; }
  fail "the launcher did not appear"
fi
t_launcher=$(date +%s)
mapfile -t cpids < <(client_pids)
[ "${#cpids[@]}" = 1 ] || fail "${#cpids[@]} clients run from the install folder"
pid=${cpids[0]}
[ "$(readlink "/proc/$pid/cwd")" = "$folder" ] || fail "the client runs in $(readlink "/proc/$pid/cwd")"
[ "$(tr '\0' ' ' < "/proc/$pid/cmdline")" = "$folder/Zorvikdkmr.exe " ] ||
  fail "the client was started as: $(tr '\0' ' ' < "/proc/$pid/cmdline")"
reports | grep -q '^4 ' && fail "usage event 4 came before ten seconds had passed"
for _ in $(seq 50); do [ "$(ini start "$folder/static.ini")" = 1 ] && break; sleep 0.1; done
[ "$(ini start "$folder/static.ini")|$(ini filename "$folder/static.ini")|$(ini uid "$folder/static.ini")|$(ini hotkey "$folder/static.ini")" = "1|123|abc|121" ] ||
  fail "static.ini after the first start: $(tr '\n' ' ' < "$folder/static.ini")"
read -r WX WY WW WH < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}')
read -r LX LY LW LH < <(geometry "$launcher")
[ "$LX $LY $LW $LH" = "$((WX + (WW - 1060) / 2)) $((WY + (WH - 662) / 2)) 1060 662" ] ||
  fail "launcher at $LX,$LY ${LW}x$LH, not centred on the work area"
shot launcher

# ---------------------------------------------------------------------------------------------
step "3. the access page with uid and suid, shown over the launcher"
dlg=""
for _ in $(seq 150); do
  dlg=$(access_dialog)
  [ -n "$dlg" ] && viewable "${dlg%% *}" && break
  sleep 0.1
done
[ -n "$dlg" ] && viewable "${dlg%% *}" || fail "the access page was not shown"
read -r access DX DY <<<"$dlg"
[ "$DX $DY" = "$((LX + 255)) $((LY + 211))" ] || fail "the access page at $DX,$DY, launcher at $LX,$LY"
wait_request /game/s/wdAccess/ 'name=dkmr&uid=abc&suid=123 200' || fail "the access page was not asked for with uid and suid"
# The page shows its gold sign-in button once drawn.
signin_drawn() {
  local r g b
  desktop_screenshot "$work/now.png"
  read -r r g b < <(rgb "$work/now.png" $((DX + 118)) $((DY + 185)))
  [ "$r" -gt 80 ] && [ "$r" -gt "$g" ] && [ "$g" -gt "$b" ]
}
for _ in $(seq 100); do signin_drawn && break; sleep 0.1; done
signin_drawn || { shot no-access-page; fail "the access page is not drawn"; }
shot access-page

# ---------------------------------------------------------------------------------------------
step "4. sign in and pick a server with the mouse"
# The server list is dimmed until the player has signed in.
list_sum() { "$(_desktop_im convert)" "$1" -crop "280x40+$((DX + 245))+$((DY + 45))" +repage rgb:- | md5sum | cut -c1-32; }
desktop_screenshot "$work/before.png"
dimmed=$(list_sum "$work/before.png")
click_at $((DX + 118)) $((DY + 185))  # 登 录
for _ in $(seq 30); do desktop_screenshot "$work/now.png"; [ "$(list_sum "$work/now.png")" != "$dimmed" ] && break; sleep 0.1; done
[ "$(list_sum "$work/now.png")" != "$dimmed" ] || fail "the server list did not light up after signing in"
sleep 0.3
shot signed-in
click_at $((DX + 291)) $((DY + 59))  # 1区 · 青龙一区

# ---------------------------------------------------------------------------------------------
step "5. the game window, maximised, with its title"
game=""
for _ in $(seq 100); do game=$(game_window || true); [ -n "$game" ] && break; sleep 0.1; done
[ -n "$game" ] || fail "no game window"
for _ in $(seq 50); do viewable "$launcher" || break; sleep 0.1; done
viewable "$launcher" && fail "the launcher is still shown with the game open"
viewable "$access" && fail "the access page is still shown with the game open"
read -r GX GY GW GH < <(geometry "$game")
[ "$GX $GY $GW $GH" = "$WX $WY $WW $WH" ] || fail "game at $GX,$GY ${GW}x$GH, work area $WX,$WY ${WW}x$WH"
wait_request /game/play/ 'server=1&uid=abc 200' || fail "the game page was not asked for"
# The title "ZorvikDuskmere--1区 青龙一区(F9刷新)" in gold at the caption's left, as wide as that
# text in the caption font.
title_extent() {
  "$(_desktop_im convert)" "$1" -crop "600x24+$((GX + 60))+$((GY + 8))" +repage -depth 8 txt:- |
    sed -n 's/^\([0-9]*\),[0-9]*: *(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3 \4/p' |
    awk '$2 > 190 && $3 > 170 && $4 < 90 { n++; if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1 }
         END { print n + 0, max - min + 1 }'
}
for _ in $(seq 50); do
  desktop_screenshot "$work/now.png"
  read -r gold width < <(title_extent "$work/now.png")
  [ "$gold" -gt 80 ] && break
  sleep 0.1
done
shot game-maximised
[ "$gold" -gt 80 ] || fail "no caption title ($gold gold pixels)"
expected=$("$(_desktop_im convert)" -density 72 -font "Noto-Serif-CJK-SC" -pointsize 13 \
  label:"ZorvikDuskmere--1区 青龙一区(F9刷新)" -trim -format '%w' info: 2>/dev/null || echo 0)
echo "    caption title: $gold gold pixels, $width pixels wide; the text in the caption font: $expected"
if [ "$expected" -gt 0 ]; then
  [ $((width - expected)) -le 12 ] && [ $((expected - width)) -le 12 ] ||
    fail "caption title ${width} pixels wide, the title text is $expected"
fi

step "   usage event 4, ten seconds after the start"
for _ in $(seq 200); do reports | grep -q '^4 ' && break; sleep 0.1; done
mapfile -t events < <(reports)
[ "${#events[@]}" = 4 ] || fail "${#events[@]} usage reports: ${events[*]}"
check_report "${events[3]}" 4
received=$(awk '{print $NF}' <<<"${events[3]}")
[ "$received" -ge $((t_install + 9)) ] && [ "$received" -le $((t_launcher + 15)) ] ||
  fail "event 4 came at $received: installer started at $t_install, launcher shown at $t_launcher"

# ---------------------------------------------------------------------------------------------
step "6. boss key F10 hides and shows the game window"
xdotool key F10
for _ in $(seq 50); do viewable "$game" || break; sleep 0.1; done
viewable "$game" && fail "F10 did not hide the game window"
viewable "$launcher" && fail "the launcher came up with the game hidden"
shot bosskey-hidden
xdotool key F10
for _ in $(seq 50); do viewable "$game" && break; sleep 0.1; done
viewable "$game" || fail "F10 did not show the game window again"
sleep 0.8
shot bosskey-shown

step "   clear the cache: the success message, OK"
W=$GW
cache="$XDG_CACHE_HOME/Zorvikdkmr.exe/webkit"
cached_before=$(find "$cache" -type f 2>/dev/null | wc -l)
click_at $((GX + W - 241 + 37)) $((GY + 20))
box=$(desktop_wait_window '^清除提示$' 20) || { shot no-clear-message; fail "no clearing message"; }
sleep 0.5
shot clear-cache-message
cached_after=$(find "$cache" -type f 2>/dev/null | wc -l)
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 30); do viewable "$box" || break; sleep 0.1; done
viewable "$box" && fail "the clearing message did not go"
echo "    browser cache files: $cached_before before, $cached_after at the message"
[ "$cached_before" -gt 0 ] && [ "$cached_after" = 0 ] || fail "the browser cache was not cleared"


step "   the pay pop-up, opened from the caption, closed from its page"
PX=$((GX + W - 400)) PY=$((GY + 40))
is_light() { local r g b; read -r r g b < <(rgb "$work/now.png" "$1" "$2"); [ "$r" -gt 225 ] && [ "$g" -gt 210 ]; }
pay_shown() { desktop_screenshot "$work/now.png"; is_light $((PX + 20)) $((PY + 230)); }
pay_shown && fail "something light already where the pay pop-up goes"
pays=$(page_requests /pay/ | wc -l)
click_at $((GX + W - 353)) $((GY + 20))
for _ in $(seq 60); do pay_shown && break; sleep 0.1; done
pay_shown || { shot no-pay; fail "the pay pop-up did not show at $PX,$PY"; }
[ "$(page_requests /pay/ | grep -c '^g=dkmr&uid=abc 200$')" -gt "$pays" ] || fail "the pay page was not asked for"
sleep 0.3
shot pay-popup
click_at $((PX + 221)) $((PY + 15))  # the page's close button
for _ in $(seq 50); do pay_shown || break; sleep 0.1; done
pay_shown && fail "the pay pop-up did not close"
shot pay-closed

# ---------------------------------------------------------------------------------------------
step "7. customer service: the service button, blinking for a message queued for the player"
SVC_L=$((W - 471))
# Fast grabs of the service button's rectangle only; "$work/svc.png" holds the last one.
grab_button() {
  "$(_desktop_im import)" -window root -crop "75x22+$((GX + SVC_L))+$((GY + 9))" +repage "$work/svc.png"
}
# Pixels of the last grab in the button's red-brown (the bare caption bar is dark green).
button_pixels() {
  "$(_desktop_im convert)" "$work/svc.png" -depth 8 txt:- |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' |
    awk '{ if ($1 > 80 && $1 > $2 + 40) n++ } END { print n + 0 }'
}
xdotool mousemove $((GX + 300)) $((GY + 20)); sleep 0.3
for _ in $(seq 50); do grab_button; [ "$(button_pixels)" -gt 100 ] && break; sleep 0.1; done
[ "$(button_pixels)" -gt 100 ] || { shot no-service-button; fail "no service button in the caption"; }
cp "$work/svc.png" "$shots/service-button-steady.png"
shot service-button
chats=$(page_requests /kefu/chat/ | wc -l)
curl -s "http://127.0.0.1:18080/test/service/queue?uid=abc" | grep -q queued || fail "could not queue a message at the site"
# Blinking: the caption leaves the button out and flashes it in now and then. Grabs of its
# rectangle: left out, then drawn, then left out again.
button_state() { grab_button; local n; n=$(button_pixels); [ "$n" -gt 100 ] && echo drawn || { [ "$n" -lt 20 ] && echo out || echo between; }; }
seen=""
end=$((SECONDS + 8))
while [ $SECONDS -lt $end ]; do
  state=$(button_state)
  case "$seen:$state" in
    :out) seen=out; cp "$work/svc.png" "$shots/service-button-left-out.png"; shot service-blinking ;;
    out:drawn) seen=flash; cp "$work/svc.png" "$shots/service-button-flash.png" ;;
    flash:out) seen=blinks; break ;;
  esac
done
echo "    service button after the message: ${seen:-drawn all the time}"
[ "$seen" = blinks ] || fail "the service button does not blink (${seen:-never left out})"

step "   the service button opens the chat window, whose title follows the page"
CX=$((GX + (GW - 831) / 2)) CY=$((GY + (GH - 673) / 2))
title_bar_shown() {
  local r g b
  desktop_screenshot "$work/now.png"
  read -r r g b < <(rgb "$work/now.png" $((CX + 400)) $((CY + 5)))
  [ "$r" -gt 200 ] && [ "$g" -gt 190 ]
}
title_bar_shown && fail "something light already where the chat window goes"
click_at $((GX + SVC_L + 37)) $((GY + 20))
for _ in $(seq 80); do title_bar_shown && break; sleep 0.1; done
title_bar_shown || { shot no-chat; fail "no chat window centred over the game at $CX,$CY"; }
[ "$(page_requests /kefu/chat/ | grep -c '^uid=abc.* 200$')" -gt "$chats" ] ||
  fail "the chat page was not asked for: $(page_requests /kefu/chat/ | tr '\n' ';')"
# The title: dark glyphs on the light bar, right of the icon.
title_sum() { crop_sum "$work/now.png" $((CX + 35)) $((CY + 6)) 320 20; }
dark_title_pixels() {
  "$(_desktop_im convert)" "$work/now.png" -crop "320x20+$((CX + 35))+$((CY + 6))" +repage -depth 8 txt:- |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' |
    awk '{ if ($1 < 90 && $2 < 90 && $3 < 90) n++ } END { print n + 0 }'
}
crop_sum() { "$(_desktop_im convert)" "$1" -crop "$4x$5+$2+$3" +repage rgb:- | md5sum | cut -c1-32; }
# The page reports its agent online once it has loaded: wait until the title stays the same.
online=""
for _ in $(seq 50); do
  sleep 0.2
  desktop_screenshot "$work/now.png"
  t=$(title_sum)
  [ -n "$online" ] && [ "$t" = "$online" ] && [ "$(dark_title_pixels)" -gt 60 ] && break
  online=$t
done
[ "$(dark_title_pixels)" -gt 60 ] || fail "no title in the chat window's title bar"
shot chat-online
click_at $((CX + 63)) $((CY + 648))  # the page's 客服离线
for _ in $(seq 50); do desktop_screenshot "$work/now.png"; [ "$(title_sum)" != "$online" ] && break; sleep 0.1; done
[ "$(title_sum)" != "$online" ] || fail "the title did not follow the page's offline report"
[ "$(dark_title_pixels)" -gt 60 ] || fail "no title after the offline report"
shot chat-offline
click_at $((CX + 162)) $((CY + 648))  # the page's 客服上线
for _ in $(seq 50); do desktop_screenshot "$work/now.png"; [ "$(title_sum)" = "$online" ] && break; sleep 0.1; done
[ "$(title_sum)" = "$online" ] || fail "the title did not come back with the page's online report"

step "   another message while the chat is open: blinking again; the chat's close button ends it"
# The offline report above ended the blinking; a new message starts it again.
xdotool mousemove $((CX + 400)) $((CY + 300)); sleep 0.3
for _ in $(seq 10); do [ "$(button_state)" = drawn ] && break; sleep 0.1; done
[ "$(button_state)" = drawn ] || fail "the service button still blinks after the page reported the agent offline"
curl -s "http://127.0.0.1:18080/test/service/queue?uid=abc" | grep -q queued || fail "could not queue a message at the site"
again=""
for _ in $(seq 50); do [ "$(button_state)" = out ] && { again=1; break; }; sleep 0.1; done
[ -n "$again" ] || fail "the service button does not blink for the second message"
shot chat-and-blinking
click_at $((CX + 811)) $((CY + 12))
for _ in $(seq 50); do title_bar_shown || break; sleep 0.1; done
title_bar_shown && fail "the chat window did not close"
shot chat-closed
xdotool mousemove $((GX + 300)) $((GY + 20)); sleep 0.5
# Steady again: drawn in every grab for longer than one blinking period (1.2 s).
grabs=0 since=$(date +%s%N)
while [ $(( ($(date +%s%N) - since) / 1000000 )) -lt 2000 ]; do
  [ "$(button_state)" = drawn ] || fail "the service button still blinks after the chat closed"
  grabs=$((grabs + 1))
done
[ "$grabs" -ge 3 ] || fail "too few grabs of the service button ($grabs)"

# ---------------------------------------------------------------------------------------------
step "8. leave the game: close button, OK; back at the launcher with the access page"
accesses=$(page_requests /game/s/wdAccess/ | wc -l)
hover $((GX + W - 20)) $((GY + 20))
xdotool click 1
ask=$(desktop_wait_window '^退出提示$' 10) || fail "the leave question did not appear"
sleep 0.5
shot leave-question
xdotool windowactivate --sync "$ask" 2>/dev/null || true
xdotool key Return
for _ in $(seq 50); do viewable "$launcher" && break; sleep 0.1; done
viewable "$launcher" || fail "the launcher is not back after leaving"
for _ in $(seq 50); do viewable "$access" && break; sleep 0.1; done
viewable "$access" || { shot no-access-after-leaving; fail "the access page is not back over the launcher"; }
[ "$(access_dialog)" = "$access $DX $DY" ] || fail "the access page is not back at $DX,$DY: $(access_dialog)"
game_window >/dev/null && fail "the game window is still shown after leaving"
for _ in $(seq 50); do [ "$(page_requests /game/s/wdAccess/ | wc -l)" -gt "$accesses" ] && break; sleep 0.1; done
[ "$(page_requests /game/s/wdAccess/ | wc -l)" -gt "$accesses" ] || fail "the access page was not reloaded"
for _ in $(seq 100); do signin_drawn && break; sleep 0.1; done
signin_drawn || fail "the access page is not drawn after leaving"
shot back-at-launcher

step "   exit from the tray menu"
tray=""
for id in $(xdotool search --onlyvisible --name '^ZorvikDuskmere$' 2>/dev/null); do
  [ "$id" = "$launcher" ] && continue
  read -r _ _ tw th < <(geometry "$id")
  [ "$tw" -le 64 ] && [ "$th" -le 64 ] && tray=$id
done
[ -n "$tray" ] || fail "no tray icon"
read -r TX TY TW TH < <(geometry "$tray")
# The client's top-level windows that the X server shows now (a menu is one of them), by id.
shown_windows() {
  local w
  for w in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "Zorvikdkmr.exe".*/\1/p'); do
    if viewable "$w"; then echo "$w"; fi
  done | sort
}
shown_windows > "$work/before-menu"
# The menu: a new light window of the client at the pointer, with its one item (the icon's
# tooltip, dark, may come too). A press that shows no menu within five seconds (a machine busy
# with builds beside the tests is slow to map it) is tried again, twice, as a player would.
menu=""
for attempt in 1 2 3; do
  xdotool mousemove $((TX + TW / 2)) $((TY + TH / 2)); sleep 0.2
  xdotool click 3
  for _ in $(seq 50); do
    new_windows=$(shown_windows | comm -13 "$work/before-menu" -)
    [ -n "$new_windows" ] && desktop_screenshot "$work/now.png"
    for w in $new_windows; do
      read -r mx my mw mh < <(geometry "$w")
      [ "$mw" -gt 40 ] && [ "$mh" -gt 16 ] && [ "$mh" -lt 80 ] || continue
      read -r r g b < <(rgb "$work/now.png" $((mx + 4)) $((my + mh / 2)))
      [ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ] && menu=$w
    done
    [ -n "$menu" ] && break
    sleep 0.1
  done
  [ -n "$menu" ] && break
  echo "    no menu after right click $attempt on the tray icon"; tail -5 "$work/setup.out"
  xdotool mousemove $((TX - 200)) $((TY - 200)); sleep 0.5
done
[ -n "$menu" ] || { shot no-tray-menu; fail "no menu at the tray icon"; }
read -r MX MY MW MH < <(geometry "$menu")
[ $((MX + MW)) -ge $((TX - 40)) ] && [ "$MX" -le $((TX + TW + 40)) ] && [ $((MY + MH)) -ge $((TY - 40)) ] ||
  fail "the menu at $MX,$MY ${MW}x$MH is not at the tray icon at $TX,$TY"
sleep 0.3
shot tray-menu
click_at $((MX + MW / 2)) $((MY + MH / 2))  # 退出
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { shot still-running; fail "the client still runs after 退出 in the tray menu"; }
[ -z "$(client_pids)" ] || fail "a client still runs from the install folder"
sleep 0.3
shot client-gone
echo "session road e2e: ok in $((SECONDS - started)) s (screenshots in $shots)"
