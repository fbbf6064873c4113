#!/usr/bin/env bash
# Builds what a player is given: the 32-bit Windows installer DkmrSetup.exe with the client, the
# customer-service module and the uninstaller in its payload, optimised (-O2), stripped, and
# signed when a certificate is given. The operator's hosts are cmake options.
#   scripts/build-release.sh DIR [LINUX_DIR] [cmake options...]
# The options: OPERATOR_SITE, OFFICIAL_SITE, PAY_SITE, MAIN_SITE, FORUM_SITE, LOG_SITE,
# SERVICE_HOST, HEARTBEAT_HOST (see CMakeLists.txt; the defaults are the stand-in site on this
# machine), and for signing DKMR_SIGN_PKCS12, DKMR_SIGN_PASSWORD_FILE, DKMR_SIGN_TIMESTAMP.
# Example:
#   scripts/build-release.sh build-release build -DOPERATOR_SITE=https://www.example.com ... \
#     -DDKMR_SIGN_PKCS12=$HOME/keys/codesign.p12 -DDKMR_SIGN_PASSWORD_FILE=$HOME/keys/pass \
#     -DDKMR_SIGN_TIMESTAMP=http://timestamp.example.com
# The installer is DIR/installer/DkmrSetup.exe.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -ge 1 ] || { sed -n '2,14p' "$0" >&2; exit 2; }
dir=$1
linux=build
if [ $# -ge 2 ] && [ "${2#-}" = "$2" ]; then linux=$2; shift; fi
shift
# Of the Linux tree only the payload builder is built (by build-windows.sh).
[ -f "$linux/CMakeCache.txt" ] ||
  cmake -S "$top" -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_GTK=OFF -DBUILD_BENCH=OFF >/dev/null
exec "$top/scripts/build-windows.sh" --programs "$dir" "$linux" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DDKMR_STRIP=ON \
  -DDKMR_WERROR=ON "$@"
