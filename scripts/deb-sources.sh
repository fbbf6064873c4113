#!/usr/bin/env bash
# Unpacks the Debian source packages the Windows tree compiles (zlib for minizip, pugixml) into
# DIR, once. Usage: scripts/deb-sources.sh DIR
set -euo pipefail
dir=$1
mkdir -p "$dir"
cd "$dir"
for pkg in zlib pugixml; do
  if ! compgen -G "$pkg-*/" >/dev/null; then
    apt-get source -qq "$pkg" >/dev/null 2>&1 || apt-get source "$pkg"
  fi
done
