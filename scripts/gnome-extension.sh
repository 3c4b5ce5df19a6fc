#!/usr/bin/env bash
# For a Kazelo run from a build folder rather than from the package (which installs the
# extensions system-wide and whose /usr/bin/kazelo the bridge serves by itself): installs
# Kazelo's two GNOME Shell extensions for the current user (kazelo-bridge@kazelo for GNOME 45
# and later, kazelo-bridge-legacy@kazelo for 43 and 44), lets the build's Kazelo use the bridge
# (its path in ~/.config/kazelo/bridge-clients), and enables the extension for the running GNOME
# when GNOME Shell already knows it; else says to log out and in once first.
#   ./scripts/gnome-extension.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
kazelo=${1:-build}/app/kazelo
[[ -x $kazelo ]] || { echo "no $kazelo: build Kazelo first (./scripts/build.sh)" >&2; exit 1; }
kazelo=$(realpath "$kazelo")

extensions=${XDG_DATA_HOME:-$HOME/.local/share}/gnome-shell/extensions
for uuid in kazelo-bridge@kazelo kazelo-bridge-legacy@kazelo; do
    mkdir -p "$extensions/$uuid"
    cp "data/gnome-shell/$uuid"/*.js "data/gnome-shell/$uuid/metadata.json" "$extensions/$uuid/"
done
echo "installed in $extensions: kazelo-bridge@kazelo, kazelo-bridge-legacy@kazelo"

# The bridge serves only Kazelo: the installed one, and the programs listed here (it reads the
# file when a program first calls it).
clients=${XDG_CONFIG_HOME:-$HOME/.config}/kazelo/bridge-clients
mkdir -p "$(dirname "$clients")"
touch "$clients"
grep -qxF "$kazelo" "$clients" || echo "$kazelo" >>"$clients"
echo "$kazelo may use the bridge (listed in $clients)"

# The running GNOME's version chooses the extension (the shell's own word; else the program's).
version=$(gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell \
    -m org.freedesktop.DBus.Properties.Get org.gnome.Shell ShellVersion 2>/dev/null |
    grep -o '[0-9][0-9]*' | head -n1 || true)
[[ -n $version ]] ||
    version=$(gnome-shell --version 2>/dev/null | grep -o '[0-9][0-9]*' | head -n1 || true)
if [[ -z $version ]]; then
    echo "no GNOME Shell found: enable kazelo-bridge@kazelo (GNOME 45 and later) or"
    echo "kazelo-bridge-legacy@kazelo (GNOME 43 and 44) once you run GNOME."
    exit 0
fi
uuid=kazelo-bridge@kazelo
((version >= 45)) || uuid=kazelo-bridge-legacy@kazelo
# The running extension's answer counts (without a shell, the tool may only change settings in
# memory).
gnome-extensions enable "$uuid" 2>/dev/null || true
if [[ $(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner org.kazelo.Bridge 2>/dev/null) == "(true,)" ]]; then
    echo "GNOME $version: $uuid enabled; start Kazelo again"
else
    echo "GNOME $version: log out and in once (GNOME Shell looks for new extensions at login),"
    echo "then run:"
    echo "    gnome-extensions enable $uuid"
fi
