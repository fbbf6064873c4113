#!/usr/bin/env bash
# The real client with the stand-in operator site: while the site is down our own page appears in
# the access page's place and its link loads the access page once the site answers; the access
# page appears over the launcher at (255, 211) only after it has loaded, follows the launcher when
# it is dragged, and a "client = 1" link in the page starts the game path (the launcher hides).
#   access_e2e.sh CLIENT_BINARY SITE_BINARY SITE_ROOT [SHOT_DIR]
set -euo pipefail
client=$1 site=$2 root=$3
shots=${4:-$(mktemp -d)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../rig/desktop.sh"
desktop_start --compositor || exit 77

desktop_test_folder client.log 20

# First without the site: the page cannot load; our own page takes its place in the launcher's
# colours (dark green), and its link loads the access page again once the site answers.
cp "$client" "$work/Zorvikdkmr"
printf '[dkmr]\nstart=0\nhotkey=121\nhotName=F10\nfilename=abc_123.exe\n' > "$work/static.ini"
(cd "$work" && exec ./Zorvikdkmr) > "$work/client.log" 2>&1 &
pid=$!
win=$(desktop_find_launcher) || fail "launcher did not appear"
for _ in $(seq 100); do
  dlg=$(access_window || true)
  [ -n "$dlg" ] && viewable "${dlg%% *}" && break
  sleep 0.1
done
[ -n "$dlg" ] && viewable "${dlg%% *}" || fail "no page shown after the access page failed to load"
read -r X Y < <(desktop_window_origin "$win")
read -r did DX DY <<<"$dlg"
[ "$DX" = $((X + 255)) ] && [ "$DY" = $((Y + 211)) ] || fail "dialog at $DX,$DY; launcher at $X,$Y"
# The page is drawn some time after its window maps (longer on a busy machine): look again until
# it shows, for up to ten seconds.
for _ in $(seq 20); do
  sleep 0.5
  desktop_screenshot "$shots/access-failed.png"
  read -r r g b < <(rgb "$shots/access-failed.png" $((DX + 20)) $((DY + 20)))
  [ "$g" -gt "$r" ] && [ "$r" -lt 60 ] && [ "$b" -lt 80 ] && break
done
[ "$g" -gt "$r" ] && [ "$r" -lt 60 ] && [ "$b" -lt 80 ] || fail "failed-load page not in the launcher's colours ($r,$g,$b)"

"$site" --port 18080 --root "$root" --log "$work/site.log" > "$work/site.out" 2>&1 &
spid=$!
for _ in $(seq 50); do curl -s -o /dev/null http://127.0.0.1:18080/ && break; sleep 0.1; done
# The retry link sits in the middle of the page, below the two lines of text.
xdotool mousemove $((DX + 275)) $((DY + 217)); sleep 0.3
xdotool click 1
for _ in $(seq 100); do
  desktop_screenshot "$work/retry.png"
  read -r r g b < <(rgb "$work/retry.png" $((DX + 20)) $((DY + 20)))
  [ "$r" -gt "$g" ] && break
  sleep 0.1
done
[ "$r" -gt "$g" ] || fail "the retry link did not load the access page ($r,$g,$b)"
desktop_screenshot "$shots/access-retried.png"

# A fresh client shows the dialog once its page has loaded.
kill "$pid"; wait "$pid" 2>/dev/null || true
(cd "$work" && exec ./Zorvikdkmr) > "$work/client.log" 2>&1 &
pid=$!
win=$(desktop_find_launcher) || fail "launcher did not appear again"
for _ in $(seq 100); do
  dlg=$(access_window || true)
  [ -n "$dlg" ] && viewable "${dlg%% *}" && break
  sleep 0.1
done
[ -n "$dlg" ] && viewable "${dlg%% *}" || fail "access dialog never shown"
read -r X Y < <(desktop_window_origin "$win")
read -r did DX DY <<<"$dlg"
[ "$DX" = $((X + 255)) ] && [ "$DY" = $((Y + 211)) ] || fail "dialog at $DX,$DY; launcher at $X,$Y"
sleep 1
desktop_screenshot "$shots/access-loaded.png"

# Drag the launcher by a bare part of its frame: the dialog follows.
desktop_drag $((X + 600)) $((Y + 60)) $((X + 400)) $((Y + 10))
sleep 1
read -r X2 Y2 < <(desktop_window_origin "$win")
[ "$X2" != "$X" ] || [ "$Y2" != "$Y" ] || fail "launcher did not move"
read -r did DX DY <<<"$(access_window)"
[ "$DX" = $((X2 + 255)) ] && [ "$DY" = $((Y2 + 211)) ] || fail "dialog at $DX,$DY after the drag; launcher at $X2,$Y2"
desktop_screenshot "$shots/access-dragged.png"

# The page's "快速进入" link carries "client = 1": the launcher hides for the game.
xdotool mousemove $((DX + 213)) $((DY + 329)); sleep 0.3
xdotool click 1
for _ in $(seq 50); do viewable "$win" || break; sleep 0.1; done
viewable "$win" && fail "launcher still shown after the client = 1 link"
kill -0 "$pid" 2>/dev/null || fail "client ended"
echo "access e2e: ok (screenshots in $shots)"
