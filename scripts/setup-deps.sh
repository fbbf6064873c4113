#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the end-to-end rig need.
# Safe to run repeatedly; needs root (or sudo) on Debian 12.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build clang
  zlib1g-dev libminizip-dev libcurl4-openssl-dev libssl-dev libpugixml-dev libcpp-httplib-dev
  libcairo2-dev libpng-dev libpango1.0-dev libgtk-3-dev libwebkit2gtk-4.1-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool openbox trayer xcompmgr imagemagick fonts-noto-cjk
  unzip curl openssl procps
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest dpkg-dev file
  osslsigncode
  wine wine32:i386 wine64
)

# The Windows trees: Wine runs the 32-bit programs (i386 packages) where the kernel runs 32-bit
# programs, 64-bit Wine a 64-bit build of them elsewhere; minizip and pugixml are
# compiled from Debian's source packages (deb-src entries).
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
fi
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
fi
src_list=/etc/apt/sources.list.d/dkmr-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    | $SUDO tee "$src_list" >/dev/null
  need_update=1
fi
if [ $need_update -eq 1 ]; then
  $SUDO apt-get update -qq
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root to install: ${missing[*]}" >&2; exit 1; }
  SUDO=sudo
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
