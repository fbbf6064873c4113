# Shared by the pop-up and chat desktop tests, sourced after the desktop has started: a work
# folder and a home of their own, the stand-in site on a free port (`origin`), and helpers to fail
# with the driver's log and to wait for one of its lines. The caller sets `site`, `root`, `shots`
# and starts the driver with its output in "$work/driver.log" (pid in `pid`).
desktop_test_folder driver.log
export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
mkdir -p "$HOME"

# The site on a free port of its own: its first line says where.
"$site" --port 0 --root "$root" --log "$work/site.log" > "$work/site.out" 2>&1 &
spid=$!
for _ in $(seq 50); do grep -q '^listening on ' "$work/site.out" 2>/dev/null && break; sleep 0.1; done
origin=$(sed -n 's/^listening on //p' "$work/site.out" | head -n1)
[ -n "$origin" ] || fail "the stand-in site did not start"

# Waits for a line of the driver's log that starts with $1; prints it.
wait_line() {
  local line
  for _ in $(seq 300); do
    line=$(grep -m1 -- "^$1" "$work/driver.log" || true)
    [ -n "$line" ] && { echo "$line"; return 0; }
    sleep 0.1
  done
  return 1
}
