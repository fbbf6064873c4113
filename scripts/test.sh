#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (packages as root), builds everything from scratch and runs
# every test: unit, headless and end-to-end (on a throw-away X desktop); builds the Windows
# programs and runs their tests under Wine (32-bit, or a 64-bit build of them where this machine
# cannot run 32-bit programs); then every test but the desktop ones again under
# AddressSanitizer + UndefinedBehaviorSanitizer, the tests with worker threads under
# ThreadSanitizer, and ends with a short run of every fuzz target.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

# Each section's heading carries the minutes and seconds since the start.
section() { printf '%s  [%d:%02d]\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

"$top/scripts/setup-deps.sh"

# Every build of the test command is optimised less (-O1) and keeps line tables only (-g1):
# failures, backtraces and sanitizer reports still name file and line, and each build takes much
# less time than a release build with full debug information.
test_flags=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG")

section "== build"
"$top/scripts/build.sh" build -DBUILD_GTK=ON "${test_flags[@]}"
section "== tests"
desktop='^(e2e_.*|.*_e2e)$'
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300 -E "$desktop")

section "== desktop tests, with the Windows programs building beside them"
# The Windows tree's stand-in site port is its own, so that its tests never meet a Linux test's
# site on the fixed port.
win_site=http://127.0.0.1:18085
win_flags=(-DOPERATOR_SITE=$win_site -DOFFICIAL_SITE=$win_site/home/ -DPAY_SITE=$win_site/pay/
           -DMAIN_SITE=$win_site -DFORUM_SITE=$win_site/forum/ -DLOG_SITE=$win_site
           -DSERVICE_HOST=127.0.0.1:18085 -DHEARTBEAT_HOST=127.0.0.1:18085)
# The shipped programs are 32-bit and always build, with every warning an error as in the 64-bit
# tree. Their tests run under 32-bit Wine where this machine runs 32-bit programs; elsewhere the
# same tests run as a 64-bit build of the same sources under 64-bit Wine, and of the 32-bit tree
# only the shipped programs build.
# No debug information in the Windows trees: nothing reads it under Wine, and it is the bulk of
# what their compiling and linking write.
win_test_flags=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g0 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g0 -DNDEBUG")
{ read -r wine_width; read -r wine_why; } < <("$top/scripts/wine-width.sh")
win_tested=build-win
[ "$wine_width" = 64 ] && win_tested=build-win64
echo "Windows tests: the ${wine_width}-bit tree ($win_tested), since $wine_why"
build_windows() {
  echo "== scripts/build-windows.sh $*"
  nice -n 19 "$top/scripts/build-windows.sh" "$@" "${win_test_flags[@]}" "${win_flags[@]}" -DDKMR_WERROR=ON
}
# The desktop tests wait on pointer and window-manager events far more than they compute, so the
# cross builds run meanwhile at the lowest priority.
{
  if [ "$wine_width" = 64 ]; then
    build_windows --programs build-win build && build_windows --64 build-win64 build
  else
    build_windows build-win build
  fi
} >build-win.log 2>&1 &
win_build=$!
# The desktop tests run one at a time: they time pointer and window-manager events.
desktop_status=0
(cd build && ctest --output-on-failure --timeout 300 -R "$desktop") || desktop_status=$?
win_status=0
wait $win_build || win_status=$?
[ $desktop_status -eq 0 ] || exit $desktop_status
if [ $win_status -ne 0 ]; then
  tail -50 build-win.log
  echo "a Windows build failed" >&2
  exit $win_status
fi
section "== the shipped Windows programs: manifests, address space, signing"
"$top/tests/release/check_programs.sh" build-win

section "== AddressSanitizer + UndefinedBehaviorSanitizer, with the Windows programs' tests under Wine beside it"
# The Wine tests wait on the Wine server and their own desktop far more than they compute: they
# run while the sanitizer tree builds and tests, which yields the processor to them (their
# desktop checks wait for pointer and screen events).
"$top/scripts/wine-tests.sh" "$win_tested" >"$win_tested/wine-tests.log" 2>&1 &
wine_tests=$!
asan_status=0
{
  nice -n 15 "$top/scripts/build.sh" build-asan -DSANITIZE=ON -DBUILD_GTK=OFF -DBUILD_BENCH=OFF "${test_flags[@]}" &&
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 nice -n 15 ctest --output-on-failure -j "$(nproc)" --timeout 300 -E e2e)
} || asan_status=$?
wine_status=0
wait $wine_tests || wine_status=$?
section "== Windows programs under Wine, the ${wine_width}-bit tree (they ran beside the sanitizer tree)"
echo "($wine_why)"
cat "$win_tested/wine-tests.log"
[ $asan_status -eq 0 ] || exit $asan_status
[ $wine_status -eq 0 ] || exit $wine_status

section "== ThreadSanitizer: the test programs that run worker threads"
# The programs whose code under test starts threads (HTTP and report workers, the game window's
# workers, customer service, the message queue posted to from workers, the waiter that collects a
# started program). The others run single threaded, where ThreadSanitizer has nothing to see; they
# run under the two builds above.
tsan_targets=(common_test common_net_test game_workers_unit_test game_service_unit_test
              window_lifetime_headless_test game_headless_test game_lifetime_stress_test
              game_workers_headless_test game_workers_stress_test game_service_headless_test
              game_service_stress_test launcher_headless_test launcher_access_test vipmsg_headless_test
              popups_headless_test browser_headless_tests installer_unit_tests)
cmake -S "$top" -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSAN=ON -DBUILD_GTK=OFF \
  -DBUILD_BENCH=OFF "${test_flags[@]}" >/dev/null
cmake --build build-tsan -j "$(nproc)" --target "${tsan_targets[@]}"
# Only the tests whose program was built: their numbers, as a ctest list file. (ctest numbers the
# tests left after -E, so the run uses the same -E.)
# The check of what the programs load at their start reads programs this tree does not build.
tsan_filter='(e2e|_NOT_BUILT$|^programs_start_without_libcurl$)'
(cd build-tsan && ctest -N -V -E "$tsan_filter" \
  | awk '$2 == "Test" && $3 == "command:" { built = (system("test -x \"" $4 "\"") == 0) }
         $1 == "Test" && $2 ~ /^#[0-9]+:$/ { n = $2; gsub(/[#:]/, "", n); if (built) printf ",%s", n; built = 0 }' \
  | sed 's/^/0,0,0/' >tsan-tests.txt)
grep -q ',' build-tsan/tsan-tests.txt || { echo "no ThreadSanitizer test was built" >&2; exit 1; }
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$top/tests/tsan.supp" \
  ctest --output-on-failure -j "$(nproc)" --timeout 300 -E "$tsan_filter" -I tsan-tests.txt)

section "== fuzz smoke (clang, ASan + UBSan): every fuzz target built, its seeds replayed, then fuzzed briefly"
"$top/scripts/fuzz-smoke.sh" "$top/build-fuzz"
section "== all passed"
