#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (packages as root), builds everything from scratch and runs
# every test: unit, headless and end-to-end (on a throw-away X desktop), then every test but the
# desktop ones again under AddressSanitizer + UndefinedBehaviorSanitizer and under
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
# The desktop tests run one at a time: they time pointer and window-manager events.
(cd build && ctest --output-on-failure --timeout 300 -R "$desktop")


section "== AddressSanitizer + UndefinedBehaviorSanitizer"
"$top/scripts/build.sh" build-asan -DSANITIZE=ON -DBUILD_GTK=OFF -DBUILD_BENCH=OFF "${test_flags[@]}"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$(nproc)" --timeout 300 -E e2e)

section "== ThreadSanitizer"
"$top/scripts/build.sh" build-tsan -DTSAN=ON -DBUILD_GTK=OFF -DBUILD_BENCH=OFF "${test_flags[@]}"
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$top/tests/tsan.supp" ctest --output-on-failure -j "$(nproc)" --timeout 300 -E e2e)

section "== fuzz smoke (clang, ASan + UBSan): every fuzz target built, its seeds replayed, then fuzzed briefly"
"$top/scripts/fuzz-smoke.sh" "$top/build-fuzz"
section "== all passed"
