#!/bin/sh
# Rebuild the skin generator on its own and regenerate client/resources/skin/*.png.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${SKINGEN_BUILD_DIR:-"$root/build/skingen"}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target skingen -j"$(nproc)"
"$build/skingen" "$root/client/resources/skin"
