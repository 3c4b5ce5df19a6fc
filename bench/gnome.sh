#!/usr/bin/env bash
# Kazelo on GNOME Shell (headless, with its shell extension), GNOME Text Editor as the target:
#  - click to text: from the release of a real click on a pictogram button (the pointer event
#    as Kazelo receives it) to the shell's read of the new clipboard text, and to the editor's
#    read of it (the clipboard's "send" requests to Kazelo); the times are the ones libwayland
#    logs for Kazelo's own messages (WAYLAND_DEBUG), nothing is timed by polling;
#  - the CPU Kazelo uses while idle with the editor in front (its Watcher sleeps until the
#    extension's Changed signal).
# Usage: bench/gnome.sh [build folder]     BENCH_RUNS (default 10), BENCH_IDLE_SECONDS (30)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
source "$root/tests/e2e/lib/wayland_kazelo.sh"
wl_drop_root "$0" "$build/app/kazelo"

if [[ $# -ge 1 && -x $1 && ! -d $1 ]]; then exe=$(realpath "$1"); else exe=$build/app/kazelo; fi
[[ -x $exe ]] || { echo "no $exe: build the project first" >&2; exit 1; }
source "$root/bench/lib.sh"
runs=${BENCH_RUNS:-10}
idle_seconds=${BENCH_IDLE_SECONDS:-30}
export EDITOR_KIND=gnome-text-editor

wl_start gnome || exit 1
wl_pointer_start "" || exit 1
work=$WL_DIR/work
mkdir -p "$work"
wl_editor_start "$work/click.txt" || exit 1
editor=$WL_EDITOR_PID
# Kazelo's Wayland messages with their times, on its stderr (kazelo.log).
WAYLAND_DEBUG=1 wl_kazelo_start "$exe" || exit 1
log=$KAZELO_LOG

for ((i = 0; i < runs; i++)); do
    wl_target "$editor"
    wl_kazelo_point BitBtn1
    wl_click $POINT
    try_for 5 wl_is_focused "$editor"
    sleep 0.5
done
# After each left button's release (BTN_LEFT 272, state 0): the first "send" is the shell's
# copy, the second the editor's paste. libwayland's clock in the log wraps at 2^32 us.
awk 'function at() { t = $0; sub(/^\[ */, "", t); sub(/\].*/, "", t); return t + 0 }
     function since() { d = at() - r; return d < 0 ? d + 4294967.296 : d }
     /wl_pointer@[0-9]+\.button\(/ && /, 272, 0\)/ {r = at(); n = 0; next}
     r && /wl_data_source@[0-9]+\.send\(/ {
         n++
         if (n == 1) print since() > "'"$work/shell"'"
         if (n == 2) print since() > "'"$work/editor"'"
     }' "$log"
wl_target "$editor"
echo "GNOME Shell $(gnome-shell --version | grep -o '[0-9.]*$'), GNOME Text Editor, $runs clicks (ms):"
echo "  click to the shell's read of the text:  $(stats <"$work/shell")"
echo "  click to the editor's read (the paste): $(stats <"$work/editor")"
echo "  Kazelo idle, editor in front (% of a core over ${idle_seconds} s): $(
    before=$(awk '{print $14 + $15}' "/proc/$KAZELO_PID/stat")
    sleep "$idle_seconds"
    after=$(awk '{print $14 + $15}' "/proc/$KAZELO_PID/stat")
    awk -v t=$((after - before)) -v s="$idle_seconds" -v hz="$(getconf CLK_TCK)" \
        'BEGIN {printf "%.2f", 100 * t / hz / s}')"
