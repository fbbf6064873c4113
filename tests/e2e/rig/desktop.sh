#!/usr/bin/env bash
# A throw-away X desktop for end-to-end tests: Xvfb, the openbox window manager, optionally a
# compositing manager (xcompmgr, for real transparency in screenshots) and a tray host (trayer).
#
# Usage (source it from a bash test script):
#
#   source tests/e2e/rig/desktop.sh
#   desktop_start [--compositor] [--tray] [--no-wm] [--size WxH]
#       Starts the desktop on a free display number and exports DISPLAY. Everything it starts is
#       stopped when the sourcing shell exits (an EXIT trap; desktop_stop does it earlier).
#       Returns non-zero when no X server could be started.
#   desktop_stop
#   desktop_screenshot FILE.png          the whole screen (import -window root)
#   desktop_pixel FILE.png X Y           prints the pixel as ImageMagick writes it, e.g. srgb(12,34,56)
#                                        or srgba(...): convert FILE -format '%[pixel:p{X,Y}]' info:
#   desktop_window_origin WINDOW_ID      prints "X Y", the absolute upper-left corner (xwininfo)
#   desktop_wait_window NAME_REGEX [SECONDS]   prints the id of the first window whose name matches
#   desktop_drag X1 Y1 X2 Y2             a left-button drag with the pauses openbox needs
#   desktop_test_folder LOG [LINES]      a test's work folder and its end (below)
#
# Or run one command on a fresh desktop: tests/e2e/rig/with-desktop.sh [options] -- COMMAND ARGS...
#
# xdotool: after a chained `search ... windowactivate --sync`, a `key` in the same command goes to
# that window as a synthetic event, which GTK ignores; send keys with a second xdotool command:
#   xdotool search --sync --name '^Title$' windowactivate --sync && xdotool key Return
# openbox raises the window clicked on: take screenshots of stacking before clicking.
#
# Facts the rig relies on: a window manager is needed for minimise, maximise, the work area
# (docks' struts) and keyboard focus; without a compositing manager transparent pixels show
# black; with openbox drags need short pauses between pointer steps.

_DESKTOP_PIDS=()
_DESKTOP_DISPLAY=""

_desktop_log() { echo "desktop: $*" >&2; }

_desktop_wait_x() {
  local tries=$1
  while [ "$tries" -gt 0 ]; do
    xdpyinfo -display "$_DESKTOP_DISPLAY" >/dev/null 2>&1 && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

_desktop_start_x() {
  # The server picks a free display itself (-displayfd) and reports it once it is ready, so two
  # rigs starting at the same moment never share one.
  local size=$1 pid n="" report i
  report=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$report" >/dev/null 2>&1 &
  pid=$!
  for i in $(seq 200); do
    n=$(head -n1 "$report" 2>/dev/null | tr -dc '0-9')
    [ -n "$n" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$report"
  if [ -n "$n" ]; then
    _DESKTOP_DISPLAY=":$n"
    if _desktop_wait_x 50; then
      _DESKTOP_PIDS+=("$pid")
      sleep 0.2
      return 0
    fi
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 2
}

desktop_start() {
  local compositor=0 tray=0 wm=1 size=1920x1080
  while [ $# -gt 0 ]; do
    case "$1" in
      --compositor) compositor=1 ;;
      --tray) tray=1 ;;
      --no-wm) wm=0 ;;
      --size) size=$2; shift ;;
      *) _desktop_log "unknown option $1"; return 2 ;;
    esac
    shift
  done
  trap desktop_stop EXIT
  if ! _desktop_start_x "$size"; then
    # One retry: a server that did not come up in time.
    _desktop_start_x "$size" || { _desktop_log "no X server could be started"; return 1; }
  fi
  export DISPLAY=$_DESKTOP_DISPLAY
  if [ "$wm" = 1 ]; then
    # openbox is ready once it announces what it supports (it claims the window-manager check
    # window a moment before that). On a busy machine, or the first time after fonts were
    # installed, that can take many seconds; one that ended early is started again.
    local i ready=0 wm_pid=""
    for i in $(seq 600); do
      if [ -z "$wm_pid" ] || ! kill -0 "$wm_pid" 2>/dev/null; then
        openbox --sm-disable >/dev/null 2>&1 &
        wm_pid=$!
        _DESKTOP_PIDS+=("$wm_pid")
      fi
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
         xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_ACTIVE_WINDOW'; then
        ready=1
        break
      fi
      sleep 0.1
    done
    [ "$ready" = 1 ] || _desktop_log "the window manager did not come up in 60 s"
  fi
  if [ "$compositor" = 1 ]; then
    xcompmgr >/dev/null 2>&1 &
    _DESKTOP_PIDS+=("$!")
    sleep 0.3
  fi
  if [ "$tray" = 1 ]; then
    trayer --edge bottom --align right --SetDockType true --SetPartialStrut true \
      --expand true --width 10 --height 32 --transparent false --tint 0x404040 \
      >/dev/null 2>&1 &
    _DESKTOP_PIDS+=("$!")
    sleep 0.5
  fi
  _desktop_log "DISPLAY=$DISPLAY (wm=$wm compositor=$compositor tray=$tray)"
  return 0
}

# Ends the processes a test started, by id; empty ids are skipped ("kill 0" would end the whole
# process group, the test runner with it) and processes already gone are no failure.
end_processes() {
  local p
  for p in "$@"; do
    if [ -n "$p" ]; then kill "$p" 2>/dev/null || true; fi
  done
}

# A test's own work folder, set up after desktop_start: `work` becomes a fresh temporary folder and
# the screenshot folder `shots` is made. At exit the processes whose ids are in `pid` and `spid`
# end, the work folder goes and the desktop stops. `fail MESSAGE` says why the test failed, then
# the log LOG of the work folder (its last LINES lines, or all of it), and exits 1.
desktop_test_folder() {
  work=$(mktemp -d)
  _DESKTOP_FAIL_LOG=$1
  _DESKTOP_FAIL_LINES=${2:-}
  mkdir -p "$shots"
  trap _desktop_test_end EXIT
  fail() {
    echo "FAIL: $*" >&2
    local log="$work/$_DESKTOP_FAIL_LOG"
    if [ -f "$log" ] && [ -n "$_DESKTOP_FAIL_LINES" ]; then
      tail -n "$_DESKTOP_FAIL_LINES" "$log" >&2
    elif [ -f "$log" ]; then
      cat "$log" >&2
    fi
    exit 1
  }
}

_desktop_test_end() {
  end_processes "${pid:-}" "${spid:-}"
  rm -rf "$work"
  desktop_stop || true
}

desktop_stop() {
  local i pid
  for (( i=${#_DESKTOP_PIDS[@]}-1; i>=0; i-- )); do
    pid=${_DESKTOP_PIDS[$i]}
    kill "$pid" 2>/dev/null
  done
  for pid in "${_DESKTOP_PIDS[@]}"; do
    wait "$pid" 2>/dev/null
  done
  _DESKTOP_PIDS=()
}

# ImageMagick itself, not a wrapper that may stand earlier in PATH.
_desktop_im() {
  if [ -x "/usr/bin/$1" ]; then echo "/usr/bin/$1"; else echo "$1"; fi
}

desktop_screenshot() {
  "$(_desktop_im import)" -window root "$1"
}

desktop_pixel() {
  "$(_desktop_im convert)" "$1" -format "%[pixel:p{$2,$3}]" info:
}

# "R G B" (0-255) of the pixel X Y of a screenshot.
rgb() { desktop_pixel "$1" "$2" "$3" | sed 's/[^0-9,.]//g; s/,/ /g' | awk '{print int($1), int($2), int($3)}'; }

# Whether a client runs anywhere on the machine (ended ones waiting to be reaped do not count):
# the installer and the uninstaller look for one, so tests that run them skip while one does.
desktop_client_runs() { ps -eo stat=,comm= | awk '$1 !~ /^Z/ && $2 == "Zorvikdkmr.exe" { found = 1 } END { exit !found }'; }

# Waits up to SECONDS (default 15) for the client's launcher on screen: the 1060-pixel-wide
# visible window named ZorvikDuskmere (the tray icon bears the name too). Prints its id.
desktop_find_launcher() {
  local id tries=$(( ${1:-15} * 10 ))
  for _ in $(seq "$tries"); do
    for id in $(xdotool search --onlyvisible --name '^ZorvikDuskmere$' 2>/dev/null); do
      [ "$(xwininfo -id "$id" 2>/dev/null | awk '/Width:/ {print $NF}')" = 1060 ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# The client's access dialog: the mapped 550 x 354 window; prints "ID X Y" (absolute upper-left).
access_window() {
  xwininfo -root -tree | awk '/550x354\+/ { id=$1; split($NF, a, "+"); print id, a[2], a[3]; exit }'
}

# Whether the window is mapped and all its ancestors are.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

desktop_window_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

desktop_wait_window() {
  local name=$1 seconds=${2:-10} id
  id=$(timeout "$seconds" xdotool search --sync --onlyvisible --name "$name" 2>/dev/null | head -n1)
  [ -n "$id" ] && echo "$id"
}

desktop_drag() {
  xdotool mousemove "$1" "$2" mousedown 1 sleep 0.05 mousemove "$(( ($1 + $3) / 2 ))" "$(( ($2 + $4) / 2 ))" \
    sleep 0.05 mousemove "$3" "$4" sleep 0.05 mouseup 1
}
