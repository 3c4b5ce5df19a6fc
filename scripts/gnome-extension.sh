#!/usr/bin/env bash
# Installs Kazelo's GNOME Shell extension for the current user from a build folder (for a
# Kazelo run from the build rather than from the package, which installs it system-wide), and
# enables it when GNOME Shell already knows it; else says to log out and in once first.
#   ./scripts/gnome-extension.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
uuid=kazelo-bridge@kazelo
built=${1:-build}/kazelo-install/$uuid
[[ -f $built/metadata.json ]] || { echo "no $built: build Kazelo first (./scripts/build.sh)" >&2; exit 1; }
target=${XDG_DATA_HOME:-$HOME/.local/share}/gnome-shell/extensions/$uuid
mkdir -p "$target"
cp "$built/metadata.json" "$built/extension.js" "$built/bridge.js" "$target/"
echo "installed in $target"
# The running extension's answer counts (without a shell, the tool may only change settings in
# memory).
gnome-extensions enable "$uuid" 2>/dev/null || true
if gdbus call --session -d org.kazelo.Bridge -o /org/kazelo/Bridge \
    -m org.kazelo.Bridge1.Focus >/dev/null 2>&1; then
    echo "enabled; start Kazelo again"
else
    echo "log out and in once (GNOME Shell looks for new extensions at login), then run:"
    echo "    gnome-extensions enable $uuid"
fi
