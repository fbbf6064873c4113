#!/usr/bin/env bash
# Long fuzzing runs under AddressSanitizer + UndefinedBehaviorSanitizer, one target at a time, and
# a table of what they did. Not part of the test command.
#
#   scripts/fuzz-long.sh [-n RUNS] [-t SECONDS] [-b BUILD_DIR] [-o OUT_DIR] [-s] [TARGET...]
#
#   -n   executions per target (default 10000000)
#   -t   stop a target after this many seconds even before RUNS (default: no limit)
#   -b   fuzz build folder (default build-fuzz-long, fully optimised; configured and built when
#        needed)
#   -o   where the working corpora, logs, findings and results.tsv go (default BUILD_DIR/fuzz-long)
#   -s   skip the build: run the programs the build folder holds
#   TARGET...  only these targets (default: every registered target)
#
# Each target starts from its seed corpus (tests/fuzz/<area>/corpus/<target>, never written to)
# and the working corpus of earlier long runs, with its dictionary and options. A finding is a
# crash, leak, time-out or out-of-memory input saved as OUT_DIR/<target>-<kind>-<hash>; replay it
# with `<program> <file>`. Exits 1 when anything was found. Run it with `nice -n 19` on a shared
# machine.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz-common.sh"

runs=10000000
limit=0
build="$fuzz_top/build-fuzz-long"
out=""
skip_build=0
while getopts "n:t:b:o:s" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    t) limit=$OPTARG ;;
    b) build=$OPTARG ;;
    o) out=$OPTARG ;;
    s) skip_build=1 ;;
    *) sed -n '2,20p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
out=${out:-$build/fuzz-long}
mkdir -p "$out"

[ "$skip_build" -eq 1 ] || fuzz_build "$build"
results="$out/results.tsv"
[ -f "$results" ] || printf 'target\texecutions\tseconds\texec/s\tfindings\n' >"$results"

rows=()
found_any=0
while read -r name program area; do
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  work="$out/corpus/$name"
  mkdir -p "$work"
  seeds=()
  [ -d "$area/corpus/$name" ] && seeds=("$area/corpus/$name")
  mapfile -t flags < <(fuzz_flags "$area" "$name")
  [ "$limit" -gt 0 ] && flags+=("-max_total_time=$limit")
  log="$out/$name.log"
  before=$(ls "$out" | grep -c "^$name-" || true)
  start=$(date +%s.%N)
  status=0
  "$program" -runs="$runs" -timeout=25 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$out/$name-" "${flags[@]}" "$work" "${seeds[@]}" >"$log" 2>&1 || status=$?
  end=$(date +%s.%N)
  fuzz_sweep
  after=$(ls "$out" | grep -c "^$name-" || true)
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  execs=${execs:-0}
  secs=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", b - a }')
  rate=$(awk -v n="${execs%% *}" -v s="$secs" 'BEGIN { printf "%.0f", (s > 0 ? n / s : n) }')
  findings=$((after - before))
  if grep -q 'libFuzzer: run interrupted' "$log"; then
    execs="$execs (stopped)"  # interrupted from outside: not a finding
  elif [ "$status" -ne 0 ] && [ "$findings" -eq 0 ]; then
    findings=1  # ended badly without saving an input
  fi
  [ "$findings" -gt 0 ] && found_any=1
  row=$(printf '%s\t%s\t%s\t%s\t%s' "$name" "$execs" "$secs" "$rate" "$findings")
  printf '%s\n' "$row" >>"$results"
  rows+=("$row")
  printf '%s\n' "$row"
done < <(fuzz_targets "$build")

echo
{
  printf 'target\texecutions\tseconds\texec/s\tfindings\n'
  printf '%s\n' "${rows[@]}"
} | column -t -s $'\t'
exit $found_any
