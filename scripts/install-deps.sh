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
  # the Wayland backend: client library, protocol files and their scanner, Qt's wayland platform
  libwayland-dev wayland-protocols plasma-wayland-protocols qt6-wayland qt6-wayland-dev
  # fuzzing (libFuzzer with ASan/UBSan)
  clang libclang-rt-14-dev
  # the Windows build (scripts/build-windows.sh) and its tests under Wine with a Japanese locale
  g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix qt6-base-dev-tools zip xz-utils
  wine wine64 libwine fonts-wine locales
  # virtual desktop, real editor and tools for the end-to-end tests and the demo
  xvfb openbox fluxbox icewm featherpad mousepad chromium wmctrl xdotool xclip x11-utils x11-apps xxd imagemagick
  # terminals and editors whose paste is not Ctrl+V
  xterm xfce4-terminal konsole vim-gtk3 emacs-gtk foot
  fonts-ipafont-gothic
  # headless Wayland compositors for the end-to-end tests, FeatherPad's wayland platform, keys
  sway weston xwayland kwin-wayland qtwayland5
  # GNOME: the backend's session bus client; GNOME Shell headless with a GTK 4 editor, the
  # test's stand-in logind and pointer (python3-dbus), gdbus
  libsystemd-dev gnome-shell mutter gnome-text-editor python3-dbus python3-gi libglib2.0-bin
  # accessibility check: an AT-SPI client on a private D-Bus session
  python3-pyatspi at-spi2-core dbus-daemon
  # pictogram drafts and the help page check; Unicode's emoji files for the emoji table's test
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
else
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

# Wine takes its ANSI code page from the locale: the Windows tests run under ja_JP.UTF-8 (932).
if ! locale -a | grep -qix 'ja_JP.utf8'; then
  echo "install-deps: making the locale ja_JP.UTF-8"
  $SUDO localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
# An xterm outside a UTF-8 locale asks the clipboard for Compound Text.
if ! locale -a | grep -qix 'ja_JP.eucjp'; then
  echo "install-deps: making the locale ja_JP.EUC-JP"
  $SUDO localedef -i ja_JP -f EUC-JP ja_JP.EUC-JP
fi
