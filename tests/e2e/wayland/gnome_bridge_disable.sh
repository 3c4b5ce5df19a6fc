#!/usr/bin/env bash
# Kazelo's GNOME Shell bridge, disabled, lets down the windows it kept above: run in a session
# of wl_session.sh (gnome) with Kazelo (process $1) served by the bridge, this checks that
# Kazelo's window is above the others, disables both of Kazelo's extensions, and fails unless
# the window is no longer above within 5 s. The test extension (org.kazelo.Test) tells.
set -uo pipefail
pid=${1:?Kazelo\'s process}
above() {
    [[ $(gdbus call --session -d org.kazelo.Test -o /org/kazelo/Test \
        -m org.kazelo.Test1.Above "$pid") == "(true,)" ]]
}
above || { echo "  Kazelo's window is not above while the bridge serves it"; exit 1; }
for uuid in kazelo-bridge@kazelo kazelo-bridge-legacy@kazelo; do
    gnome-extensions disable "$uuid" || { echo "  gnome-extensions disable $uuid failed"; exit 1; }
done
for ((i = 0; i < 50; i++)); do
    above || exit 0
    sleep 0.1
done
echo "  Kazelo's window is still above 5 s after the bridge was disabled"
exit 1
