#!/usr/bin/env bash
# The installer as a player runs it, under Wine: saved as abc_123.exe and started from its own
# folder, where copies of PLANTED.dll lie under the names of system libraries that are not among
# the system's known ones (Wine is told to prefer them, as Windows would). Checks that none of them
# was loaded, what the installer leaves in the prefix (payload files, static.ini, the uninstall
# key, the manifest, the .lnk shortcuts with the client's own icon), the usage reports the
# stand-in site received and verified, and that it started the installed client, whose launcher
# then shows on screen as a shaped window: the desktop shows through its transparent corner (a
# screenshot goes to SHOT_DIR).
# With DKMR_PROFILE_FOLDER set, the player's application data and desktop folders are moved for
# the run into a folder of that name in the user's profile folder (and moved back afterwards), and
# the installation is then removed by its uninstaller, started as the start menu's entry starts it
# (the desktop of a fresh prefix is a link out of the profile, which the uninstaller leaves alone).
#   install_under_wine.sh SETUP.exe OPERATOR_SITE_PROGRAM SITE_ROOT LOG_SITE PLANTED.dll [SHOT_DIR]
set -euo pipefail
# The client it starts needs a screen: without the caller's, the test takes a virtual one.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
setup=$1 site_program=$2 site_root=$3 log_site=$4 planted=$5
shots=${6:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../e2e/rig/desktop.sh"  # its screen helpers only: the desktop is the caller's
port=${log_site##*:}
port=${port%%/*}
work=$(mktemp -d)
# Wine processes of this prefix named after the client.
wine_clients() {
  local pid
  for pid in $(pgrep -x Zorvikdkmr.exe || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}
site_pid=
old_appdata=
old_desktop=
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
cleanup() {
  [ -n "$site_pid" ] && kill "$site_pid" 2>/dev/null
  if [ -n "$old_appdata" ]; then
    "${WINE:-wine}" reg add "$shell_folders" /v AppData /t REG_EXPAND_SZ /d "$old_appdata" /f >/dev/null 2>&1 || true
  fi
  if [ -n "$old_desktop" ]; then
    "${WINE:-wine}" reg add "$shell_folders" /v Desktop /t REG_EXPAND_SZ /d "$old_desktop" /f >/dev/null 2>&1 || true
  fi
  for pid in $(wine_clients 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A site of another program on the port would answer in place of ours: the test cannot run, and
# that is a failure, not a pass.
if curl -s -o /dev/null "http://127.0.0.1:$port/"; then
  fail "port $port is taken by another program: the stand-in site cannot start"
fi
"$site_program" --port "$port" --root "$site_root" --log "$work/site.log" >/dev/null 2>&1 &
site_pid=$!
for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.1; done

user_dir="$WINEPREFIX/drive_c/users/$(whoami)"
appdata="$user_dir/AppData/Roaming"
appdata_win="C:\\users\\$(whoami)\\AppData\\Roaming"
start_menu="$appdata/Microsoft/Windows/Start Menu/Programs"
desktop="$user_dir/Desktop"
shell_folder() {
  "${WINE:-wine}" reg query "$shell_folders" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
if [ -n "${DKMR_PROFILE_FOLDER:-}" ]; then
  old_appdata=$(shell_folder AppData)
  old_desktop=$(shell_folder Desktop)
  [ -n "$old_appdata" ] && [ -n "$old_desktop" ] || fail "the prefix has no user folders to move"
  desktop="$user_dir/$DKMR_PROFILE_FOLDER/Desktop"
  appdata="$user_dir/$DKMR_PROFILE_FOLDER/AppData/Roaming"
  appdata_win="C:\\users\\$(whoami)\\$DKMR_PROFILE_FOLDER\\AppData\\Roaming"
  rm -rf "$user_dir/$DKMR_PROFILE_FOLDER"
  mkdir -p "$desktop"  # a folder of its own: Wine would make a missing one a link to the home
  # The name goes to the registry as UTF-16, whatever the locale the command line would need.
  { printf '\xff\xfe'
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n"AppData"="C:\\\\users\\\\%s\\\\%s\\\\AppData\\\\Roaming"\r\n"Desktop"="C:\\\\users\\\\%s\\\\%s\\\\Desktop"\r\n' \
      'HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
      "$(whoami)" "$DKMR_PROFILE_FOLDER" "$(whoami)" "$DKMR_PROFILE_FOLDER" | iconv -f UTF-8 -t UTF-16LE
  } >"$work/appdata.reg"
  (cd "$work" && "${WINE:-wine}" regedit /S appdata.reg) || fail "cannot move the application data folder"
  echo "application data and desktop folders: $appdata, $desktop"
fi
folder="$appdata/playden/dkmrhold"
rm -rf "$appdata/playden"

cp "$setup" "$work/abc_123.exe"
planted_names=(IPHLPAPI.DLL NETAPI32.dll WININET.DLL)
for name in "${planted_names[@]}"; do cp "$planted" "$work/$name"; done
status=0
(cd "$work" && WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}iphlpapi,netapi32,wininet=n,b" \
   timeout 120 "${WINE:-wine}" ./abc_123.exe) || status=$?
# (Wine names the file as the program asked for the library, in whatever case.)
loaded=$(cd "$work" && find . -maxdepth 1 -iname '*.dll.loaded' -printf '%f ')
[ -z "$loaded" ] || fail "the installer loaded libraries planted beside it: $loaded"
[ "$status" = 0 ] || fail "the installer ended with $status"

# The payload, byte for byte where this tree built it.
for f in Zorvikdkmr.exe svcchat.dll svcutil.dll libcurl.dll log4cplus.dll unists.exe static.ini unist/unist.xml; do
  [ -f "$folder/$f" ] || fail "no $f in the install folder"
done
# The programs it carries are of its own width: a 64-bit tree's installer installs the 64-bit
# client, module and uninstaller, which 64-bit Wine then runs.
width() { file -b "$1" | grep -o 'Intel 80386\|x86-64' | head -1; }
setup_width=$(width "$setup")
[ -n "$setup_width" ] || fail "the installer is not a Windows program of a known width: $(file -b "$setup")"
for f in Zorvikdkmr.exe svcchat.dll unists.exe; do
  [ "$(width "$folder/$f")" = "$setup_width" ] || fail "$f is not $setup_width like the installer: $(file -b "$folder/$f")"
done
echo "installed programs: $setup_width"

# The settings file: the installer's own name and the first-start flag (a Windows profile file).
ini=$(iconv -f UTF-16 -t UTF-8 "$folder/static.ini" 2>/dev/null || cat "$folder/static.ini")
ini=$(printf '%s' "$ini" | tr -d '\r')
grep -qx '\[dkmr\]' <<<"$ini" || fail "static.ini has no [dkmr] section: $ini"
# The client the installer started may already have read it: its first start takes the name apart
# (uid=abc, filename=123) and sets start=1.
if grep -qx 'start=1' <<<"$ini"; then
  grep -qx 'uid=abc' <<<"$ini" && grep -qx 'filename=123' <<<"$ini" ||
    fail "static.ini, after the client's first start, does not hold the parts of abc_123.exe: $ini"
else
  grep -qx 'filename=abc_123.exe' <<<"$ini" || fail "static.ini does not name abc_123.exe: $ini"
  grep -qx 'start=0' <<<"$ini" || fail "static.ini has no start=0: $ini"
fi

# The uninstall entry in the current user's registry, pointing at the uninstaller.
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\dkmrhold'
reg=$("${WINE:-wine}" reg query "$key" 2>/dev/null | tr -d '\r') || fail "no uninstall key"
echo "$reg"
grep -q 'UninstallString.*REG_SZ.*unists.exe' <<<"$reg" || fail "the uninstall key has no uninstall command"
grep -q 'DisplayName.*REG_SZ' <<<"$reg" || fail "the uninstall key has no display name"

# The manifest lists the settings file and the links.
grep -q 'static.ini' "$folder/unist/unist.xml" || fail "the manifest does not list static.ini"

# Shortcuts: real .lnk files on the desktop and in the start menu (the shell link's signature).
lnk_ok() { [ -f "$1" ] && [ "$(head -c 4 "$1" | od -An -tx1 | tr -d ' ')" = 4c000000 ]; }
desktop_link="$desktop/Duskmere.lnk"
lnk_ok "$desktop_link" || fail "no desktop shortcut Duskmere.lnk"
menu="$start_menu/程序/Duskmere/Duskmere"
lnk_ok "$menu/Duskmere.lnk" || fail "no start-menu shortcut to the client"
lnk_ok "$menu/卸载Duskmere.lnk" || fail "no start-menu shortcut to the uninstaller"
strings -e l "$desktop_link" | grep -qi 'Zorvikdkmr.exe' || fail "the desktop shortcut does not point at the client"
# Their icon, read back from the link (header and string data of the shell link format): the
# client program's first icon, which the shell shows (it shows no PNG).
lnk_icon() {
  local f=$1 flags index off bit n
  u16() { od -An -tu2 -j "$1" -N2 "$f" | tr -d ' '; }
  u32() { od -An -tu4 -j "$1" -N4 "$f" | tr -d ' '; }
  flags=$(u32 20)
  index=$(od -An -td4 -j 56 -N4 "$f" | tr -d ' ')
  off=76
  if (( flags & 0x1 )); then off=$(( off + 2 + $(u16 $off) )); fi   # the target's item list
  if (( flags & 0x2 )); then off=$(( off + $(u32 $off) )); fi       # the target's location
  (( flags & 0x80 )) || { echo "$index <not unicode>"; return; }
  for bit in 0x4 0x8 0x10 0x20; do                                  # name, relative path, folder, arguments
    if (( flags & bit )); then off=$(( off + 2 + 2 * $(u16 $off) )); fi
  done
  (( flags & 0x40 )) || { echo "$index <none>"; return; }
  n=$(u16 $off)
  echo "$index $(tail -c +$(( off + 3 )) "$f" | head -c $(( 2 * n )) | iconv -f UTF-16LE -t UTF-8 | tr -d '\0')"
}
client_win="$appdata_win\\playden\\dkmrhold\\Zorvikdkmr.exe"
for link in "$desktop_link" "$menu/Duskmere.lnk" "$menu/卸载Duskmere.lnk"; do
  icon=$(lnk_icon "$link")
  [ "${icon,,}" = "0 ${client_win,,}" ] || fail "$(basename "$link") shows the icon '$icon', not '0 $client_win'"
done

# Reports 1, 2 and 3 reached the site, each verified (record and signature), with the user id
# taken from the installer's name. The client's own report 4 comes ten seconds after its start.
events=$(curl -s "http://127.0.0.1:$port/test/reports" | sed 's/^\[//; s/,$//; s/\]$//' | grep '^{' | while IFS= read -r r; do
  fields=$(sed -n 's/.*"fields":\["\(.*\)"\]}$/\1/p' <<<"$r" | sed 's/","/|/g')
  verified=$(grep -o '"verified":[a-z]*' <<<"$r" | cut -d: -f2)
  echo "$(cut -d'|' -f3 <<<"$fields"):$verified:$(cut -d'|' -f2 <<<"$fields")"
done | sort | head -3 | tr '\n' ' ')
echo "reports (event:verified:user): $events"
[ "$events" = "1:true:abc 2:true:abc 3:true:abc " ] || fail "reports received: $events"

# The installer started the installed client: a Wine process of this prefix named after it.
started=0
for _ in $(seq 100); do
  if [ -n "$(wine_clients)" ]; then started=1; break; fi
  sleep 0.2
done
[ $started = 1 ] || fail "the installed client was not started"

# Its launcher: a 1060-pixel-wide window with an irregular outline. A plain colour behind it shows
# whether its transparent pixels are left out of the window (the colour) or painted (black).
convert -size 64x64 xc:'#3a6ea5' "$work/backdrop.png" && display -window root "$work/backdrop.png" &
backdrop=$!
win=$(desktop_find_launcher 60) || fail "the launcher did not appear"
read -r X Y < <(desktop_window_origin "$win")
sleep 1
shot=${shots:-$work}/wine-launcher.png
mkdir -p "$(dirname "$shot")"
desktop_screenshot "$shot"
kill $backdrop 2>/dev/null || true
read -r r g b < <(rgb "$shot" $((X + 2)) $((Y + 2)))      # outside the skin's rounded corner
[ "$r $g $b" = "58 110 165" ] || fail "the launcher's transparent corner is not see-through ($r,$g,$b): $shot"
read -r r g b < <(rgb "$shot" $((X + 530)) $((Y + 300)))  # the middle of the launcher
[ "$r $g $b" != "58 110 165" ] || fail "the launcher is not drawn: $shot"
echo "launcher at $X,$Y (screenshot: $shot)"

if [ -n "${DKMR_PROFILE_FOLDER:-}" ]; then
  # The uninstall as the start menu's entry starts it: its target, in the install folder (here
  # scripted, without its questions), once the game has ended. It removes the whole folder, its
  # own running program with it, and says so in its exit status.
  strings -e l "$menu/卸载Duskmere.lnk" | grep -qi 'unists.exe' || fail "the uninstaller's entry does not start unists.exe"
  for pid in $(wine_clients); do kill "$pid" 2>/dev/null || true; done
  for _ in $(seq 50); do [ -z "$(wine_clients)" ] && break; sleep 0.2; done
  status=0
  (cd "$folder" && timeout 60 "${WINE:-wine}" ./unists.exe --quiet) || status=$?
  [ "$status" = 0 ] || fail "the uninstaller ended with $status"
  [ ! -e "$folder" ] || fail "the install folder stays, with: $(ls -A "$folder" | tr '\n' ' ')"
  [ ! -e "$appdata/playden" ] || fail "the install root stays"
  ! "${WINE:-wine}" reg query "$key" >/dev/null 2>&1 || fail "the uninstall key stays"
  for link in "$desktop_link" "$menu/Duskmere.lnk" "$menu/卸载Duskmere.lnk"; do
    [ ! -e "$link" ] || fail "the shortcut $link stays"
  done
  echo "uninstalled: folder, key and shortcuts gone"
fi
echo "wine installer: ok"
