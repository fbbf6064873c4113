# Shared by scripts/fuzz-smoke.sh and scripts/fuzz-long.sh (sourced, not run).
#
# fuzz_build DIR [CMAKE_OPTIONS...]
#                     configures DIR as a fuzz build (clang, ASan + UBSan) when it is not one yet
#                     (the options apply to that first configuration) and builds every fuzz
#                     target into it
# fuzz_targets DIR    prints "name program area" for every registered target, one per line
# fuzz_flags AREA T   prints the target's dictionary and options flags
# fuzz_sweep          removes scratch folders left by fuzz targets that ended without cleaning up
fuzz_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

fuzz_build() {
  local dir=$1
  shift
  if [ ! -f "$dir/CMakeCache.txt" ] || ! grep -q '^FUZZ:BOOL=ON' "$dir/CMakeCache.txt"; then
    cmake -S "$fuzz_top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON \
      -DBUILD_GTK=OFF -DBUILD_BENCH=OFF "$@" >/dev/null
  else
    cmake "$dir" >/dev/null  # picks up targets added since the last configure
  fi
  cmake --build "$dir" --target fuzz-targets -j "$(nproc)"
}

fuzz_targets() {
  local list=$1/fuzz-targets.tsv
  [ -f "$list" ] || { echo "no target list in $1 (not a fuzz build?)" >&2; return 1; }
  tr '\t' ' ' <"$list"
}

fuzz_flags() {
  local area=$1 t=$2
  [ -f "$area/$t.dict" ] && printf -- '-dict=%s\n' "$area/$t.dict"
  [ -f "$area/$t.options" ] && grep -v '^[[:space:]]*\(#\|$\)' "$area/$t.options"
  return 0
}

# Removes the scratch folders of fuzz targets whose process is gone (a crash or an interruption
# ends a target without its exit handlers; the target's next start would sweep them as well).
fuzz_sweep() {
  local d pid
  for d in /dev/shm/dkmr-fuzz-* "${TMPDIR:-/tmp}"/dkmr-fuzz-*; do
    [ -d "$d" ] || continue
    pid=${d##*-}
    case $pid in '' | *[!0-9]*) continue ;; esac
    kill -0 "$pid" 2>/dev/null || rm -rf "$d"
  done
}
