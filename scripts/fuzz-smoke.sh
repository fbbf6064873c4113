#!/usr/bin/env bash
# Fuzz smoke test for CI: builds every registered fuzz target (clang, ASan + UBSan), replays each
# target's seed corpus, then fuzzes each for a short fixed time. Fails when a target does not
# build, a seed fails, or fuzzing finds anything in that time.
#
#   scripts/fuzz-smoke.sh [BUILD_DIR]        (default build-fuzz)
#
# FUZZ_SMOKE_SECONDS (default 5) is the fuzzing time per target; targets run two at a time. A new
# build tree is optimised less (-O1, line tables only): it builds in about half the time, and a
# few seconds of fuzzing do not need the last bit of speed (long runs use their own tree).
# Nothing is written into the repository: working corpora and findings go to a temporary folder
# that is removed at the end (findings are copied to BUILD_DIR/fuzz-smoke-findings first).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz-common.sh"

build=${1:-$fuzz_top/build-fuzz}
seconds=${FUZZ_SMOKE_SECONDS:-5}
parallel=2

fuzz_build "$build" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target: the seeds once each (every extraction seed written to disk), then fuzzing.
smoke_one() {
  local name=$1 program=$2 area=$3
  local dir="$work/$name"
  mkdir -p "$dir/corpus"
  local seeds=()
  [ -d "$area/corpus/$name" ] && seeds=("$area/corpus/$name")
  local flags
  mapfile -t flags < <(fuzz_flags "$area" "$name")
  {
    if [ ${#seeds[@]} -gt 0 ]; then
      DKMR_FUZZ_EXTRACT_EVERY=1 "$program" -runs=0 "${flags[@]}" -artifact_prefix="$dir/" "${seeds[@]}" || return 1
    fi
    "$program" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 "${flags[@]}" \
      -artifact_prefix="$dir/" "$dir/corpus" "${seeds[@]}" || return 1
  } >"$dir/log" 2>&1
}

names=()
while read -r name program area; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  mkdir -p "$work/$name"
  (if smoke_one "$name" "$program" "$area"; then echo ok; else echo failed; fi >"$work/$name/result") &
  names+=("$name")
done < <(fuzz_targets "$build")
wait
fuzz_sweep

failed=0
for name in "${names[@]}"; do
  if [ "$(cat "$work/$name/result" 2>/dev/null)" = ok ]; then
    runs=$(grep -o '^Done [0-9]* runs' "$work/$name/log" | tail -1 | grep -o '[0-9]*' || true)
    printf 'fuzz %-24s ok (%s runs in %ss)\n' "$name" "${runs:-?}" "$seconds"
  else
    failed=1
    printf 'fuzz %-24s FAILED\n' "$name"
    tail -n 40 "$work/$name/log" | sed 's/^/    /'
    mkdir -p "$build/fuzz-smoke-findings"
    find "$work/$name" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) \
      -exec cp -v {} "$build/fuzz-smoke-findings/" \;
  fi
done
[ ${#names[@]} -gt 0 ] || { echo "no fuzz targets registered"; exit 1; }
exit $failed
