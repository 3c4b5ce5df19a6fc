#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Kazelo needs.
# Safe to run repeatedly; uses sudo when not run as root.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config python3
  qt6-base-dev libgl-dev
  libxcb1-dev libxcb-xtest0-dev libxcb-xkb-dev libxkbcommon-dev libxkbcommon-x11-dev
  # the bench's ruler on the X server (damage, record, X-Resource)
  libxcb-damage0-dev libxcb-record0-dev libxcb-res0-dev
  libgtest-dev
  # fuzzing (libFuzzer with ASan/UBSan)
  clang libclang-rt-14-dev
  # windows backend cross-compile check
  g++-mingw-w64-x86-64
  # virtual desktop, real editor and tools for the end-to-end tests and the demo
  xvfb openbox fluxbox icewm featherpad mousepad wmctrl xdotool xclip x11-utils x11-apps imagemagick
  fonts-ipafont-gothic
  # accessibility check: an AT-SPI client on a private D-Bus session
  python3-pyatspi at-spi2-core dbus-daemon
  # pictogram drafts and the help page check
  unicode-data fonts-symbola libxml2-utils desktop-file-utils dpkg-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
