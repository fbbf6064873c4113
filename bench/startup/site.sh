# Sourced by the start-up benchmarks: starts the stand-in site where the build's client looks for
# its operator pages (the port of OPERATOR_SITE in the build's settings), on a throw-away desktop.
# Sets `site_origin`; stops both on exit. Exits 77 when the port is taken by another program,
# whose pages would be measured instead.
site_origin=$(sed -n 's|^OPERATOR_SITE:STRING=\(http://[^/]*\).*|\1|p' "$build/CMakeCache.txt")
site_origin=${site_origin:-http://127.0.0.1:18080}
site_port=${site_origin##*:}
if curl -s -o /dev/null "$site_origin/"; then echo "port $site_port is taken by another program" >&2; exit 77; fi
desktop_start || exit 77
site_errors=$(mktemp)
"$build/tools/operator-site/operator-site" --port "$site_port" --root "$top/tools/operator-site/www" --log /dev/null >/dev/null 2>"$site_errors" &
site=$!
trap 'kill $site 2>/dev/null; rm -f "$site_errors"; desktop_stop || true' EXIT
for _ in $(seq 50); do curl -s -o /dev/null "$site_origin/" && break; sleep 0.1; done
sleep 0.3
if ! kill -0 $site 2>/dev/null; then
  echo "the stand-in site did not start:" >&2
  cat "$site_errors" >&2
  exit 77
fi
