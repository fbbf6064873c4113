# Shared by the game window's desktop tests: the stand-in site on its fixed port, the real client
# started beside a throw-away static.ini, and helpers to find and read the launcher and game
# windows. Sourced after the desktop has started; the caller sets `client`, `site`, `root`,
# `shots`.
desktop_test_folder client.log 20
step() { echo "[$(date +%T)] $*"; }

geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                      /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'; }
# The visible top-level named ZorvikDuskmere that is neither the launcher nor the tray icon.
game_window() {
  local id w
  for id in $(xdotool search --onlyvisible --name '^ZorvikDuskmere$' 2>/dev/null); do
    w=$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/ {print $NF}')
    [ "$id" != "$launcher" ] && [ "${w:-0}" -ge 1000 ] && { echo "$id"; return 0; }
  done
  return 1
}
# Pixels of a screenshot area whose colour is near the caption title's gold (0xE4D10D).
title_pixels() {
  "$(_desktop_im convert)" "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    sed -n 's/^[0-9]*,[0-9]*: *(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1 \2 \3/p' |
    awk '{ if ($1 > 190 && $2 > 170 && $3 < 90) n++ } END { print n + 0 }'
}
# Hovers a point with a few small moves (the first motion after a window appears can be lost).
hover() {
  xdotool mousemove $(($1 - 40)) "$2"; sleep 0.2
  xdotool mousemove $(($1 - 1)) "$2"; sleep 0.2
  xdotool mousemove "$1" "$2"; sleep 0.8
}
click_at() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click 1; }

game_rig_start() {
curl -s -o /dev/null http://127.0.0.1:18080/ && fail "port 18080 is taken by another program"
"$site" --port 18080 --root "$root" --log "$work/site.log" > "$work/site.out" 2>&1 &
spid=$!
for _ in $(seq 50); do curl -s -o /dev/null http://127.0.0.1:18080/ && break; sleep 0.1; done

cp "$client" "$work/Zorvikdkmr"
printf '[dkmr]\nstart=0\nhotkey=121\nhotName=F10\nfilename=abc_123.exe\n' > "$work/static.ini"
(cd "$work" && exec ./Zorvikdkmr) > "$work/client.log" 2>&1 &
pid=$!
launcher=$(desktop_find_launcher) || fail "launcher did not appear"
}

# Signs in on the access page and picks the first server. With "unbound", the page's
# "绑定账号" link tells the client first that the account is not bound.
open_game() {
  local dlg unbound=${1:-}
  for _ in $(seq 150); do
    dlg=$(access_window || true)
    [ -n "$dlg" ] && viewable "${dlg%% *}" && break
    sleep 0.1
  done
  [ -n "$dlg" ] && viewable "${dlg%% *}" || fail "access page not shown"
  read -r _ DX DY <<<"$dlg"
  # Wait until the page shows its sign-in button (gold).
  local r g b
  for _ in $(seq 150); do
    desktop_screenshot "$work/page.png"
    read -r r g b < <(rgb "$work/page.png" $((DX + 118)) $((DY + 185)))
    [ "$r" -gt 80 ] && [ "$r" -gt "$g" ] && [ "$g" -gt "$b" ] && break
    sleep 0.1
  done
  [ "$r" -gt 80 ] && [ "$r" -gt "$g" ] || { desktop_screenshot "$shots/game-no-access-page.png"; fail "access page not drawn ($r,$g,$b)"; }
  click_at $((DX + 118)) $((DY + 185))  # 登 录
  sleep 0.8
  if [ "$unbound" = unbound ]; then
    click_at $((DX + 116)) $((DY + 330))  # 绑定账号
    sleep 0.5
    desktop_screenshot "$shots/access-unbound.png"
  fi
  click_at $((DX + 291)) $((DY + 59))   # 1区 · 青龙一区
  for _ in $(seq 100); do game=$(game_window || true); [ -n "$game" ] && break; sleep 0.1; done
  [ -n "$game" ] || fail "no game window"
  for _ in $(seq 50); do viewable "$launcher" || break; sleep 0.1; done
  viewable "$launcher" && fail "launcher still shown with the game open"
  sleep 2.5  # the page loads and draws
}

