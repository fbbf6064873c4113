#!/usr/bin/env bash
# The real client on a throw-away X desktop with a compositing manager: the shaped launcher,
# a hovered link, the close question answered with Cancel and then with OK.
#   launcher_e2e.sh CLIENT_BINARY [SHOT_DIR]
set -euo pipefail
client=$1
shots=${2:-$(mktemp -d)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../rig/desktop.sh"
desktop_start --compositor --tray || exit 77

work=$(mktemp -d)
trap 'end_processes "${pid:-}"; rm -rf "$work"; desktop_stop || true' EXIT
cp "$client" "$work/Zorvikdkmr"
printf '[dkmr]\nstart=0\nhotkey=121\nhotName=F10\nfilename=abc_123.exe\n' > "$work/static.ini"
mkdir -p "$shots"

fail() { echo "FAIL: $*" >&2; exit 1; }
pixel() { desktop_pixel "$1" "$2" "$3"; }

(cd "$work" && exec ./Zorvikdkmr) > "$work/client.log" 2>&1 &
pid=$!
win=$(desktop_find_launcher) || fail "launcher window did not appear"
sleep 1.5
read -r X Y < <(desktop_window_origin "$win")
# Centred on the work area the window manager publishes (the tray's dock takes the bottom edge).
read -r WX WY WW WH < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}')
EX=$((WX + (WW - 1060) / 2)) EY=$((WY + (WH - 662) / 2))
[ "$X" = "$EX" ] && [ "$Y" = "$EY" ] || fail "launcher at $X,$Y, expected centred on the work area at $EX,$EY"
desktop_screenshot "$shots/launcher.png"

# The settings file now holds the derived ids.
grep -q '^uid=abc' "$work/static.ini" || fail "uid not written"
grep -q '^filename=123' "$work/static.ini" || fail "filename not rewritten"

# A fully transparent corner shows the desktop behind; the painted frame does not.
root=$(pixel "$shots/launcher.png" 5 5)
corner=$(pixel "$shots/launcher.png" $((X + 2)) $((Y + 2)))
[ "$corner" = "$root" ] || fail "transparent corner shows $corner, desktop is $root"
inside=$(pixel "$shots/launcher.png" $((X + 530)) $((Y + 400)))
[ "$inside" != "$root" ] || fail "launcher body not drawn"

# Hover the home link: its picture changes.
before=$(pixel "$shots/launcher.png" $((X + 110)) $((Y + 128)))
xdotool mousemove $((X + 140)) $((Y + 135))
sleep 0.7
desktop_screenshot "$shots/launcher-hover.png"
after=$(pixel "$shots/launcher-hover.png" $((X + 110)) $((Y + 128)))
[ "$before" != "$after" ] || fail "hover frame not shown ($before)"

# Close: the question appears; Cancel keeps the client running.
xdotool mousemove $((X + 1020)) $((Y + 100)); sleep 0.3
xdotool click 1
dlg=$(desktop_wait_window '^退出提示$' 10) || fail "exit question did not appear"
sleep 0.5
desktop_screenshot "$shots/launcher-question.png"
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool key Escape
sleep 1
kill -0 "$pid" 2>/dev/null || fail "client ended after Cancel"

# Close again and answer OK with Return (OK is the default).
xdotool mousemove $((X + 1018)) $((Y + 98)); sleep 0.3
xdotool click 1
dlg=$(desktop_wait_window '^退出提示$' 10) || fail "exit question did not appear again"
sleep 0.5
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool key Return
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "client still running after OK"
echo "launcher e2e: ok (screenshots in $shots)"
