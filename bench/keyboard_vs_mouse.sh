#!/usr/bin/env bash
# From "I want 晴れ" to its bytes in the editor, by mouse and by keyboard, on a virtual X display
# (Xvfb) with openbox, FeatherPad as the target and every input a real one (xdotool, XTest):
#  - mouse: the palette shows another page (tags); a click on the pictograms' tab, a click on
#    晴れ's button;
#  - keyboard on the palette: a click on the palette (its status line) to reach it, Ctrl+F,
#    "hare", Enter;
#  - global key: Ctrl+Alt+K in the editor, "hare", Enter.
# The keyboard paths wait, as a person does, for the search window to hold the keyboard before
# typing; the mouse path clicks the button as soon as the tab is clicked (the clicks are taken
# in order). For each path: the keystrokes and clicks, and the wall time (median, min, max of
# BENCH_RUNS runs, the paths taking turns) from the first input to the editor marking its text
# modified (the insertion) and to the saved file holding the bytes (F8 9F, checked each run;
# the save is Ctrl+S and FeatherPad's write). Then the time from Ctrl+Alt+K to the search
# window shown with the keyboard focus: as polled from outside, and as Kazelo's debug trace
# tells it (from the key's press reaching Kazelo to its window holding the keyboard, no polling).
# Times are read by polling (xdotool, a few ms a look) unless said.
# Usage: bench/keyboard_vs_mouse.sh [kazelo]       BENCH_RUNS (default 7)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build}
exe=$(realpath "${1:-$build/app/kazelo}")
runs=${BENCH_RUNS:-7}
source "$root/tests/e2e/lib/x11_expect.sh"
source "$root/bench/lib.sh"
set +e  # the library's checks report through their status

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# Polls <command> until it succeeds (30 s at most), prints the milliseconds since <start ms>.
poll_since() {  # <start ms> <command...>
    local start=$1 end=$((SECONDS + 30))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < end)) || { echo "bench: no '$*' within 30 s" >&2; exit 1; }
    done
    echo $(($(now_ms) - start))
}

export KAZELO_DEBUG=1  # the trace says when the search window holds the keyboard
x11_stage || { echo "bench: the desktop, the editor and Kazelo did not start" >&2; exit 1; }
# The rectangles of the pictograms' tab and of 晴れ's button, learned once.
x11_kazelo_page 0 0
for control in PageControl1.0 BitBtn1 StatusBar1Panel; do
    kazelo_map_has "$control" || { echo "bench: no $control in the widget map" >&2; exit 1; }
done
read -r ox oy <<<"$(x11_kazelo_origin)"
point() {  # <control>: "x y" of its middle on the screen
    local left top width height
    read -r left top width height <<<"$(kazelo_rect "$1")"
    echo "$((ox + left + width / 2)) $((oy + top + height / 2))"
}
read -r tab_x tab_y <<<"$(point PageControl1.0)"
read -r hare_x hare_y <<<"$(point BitBtn1)"
read -r status_x status_y <<<"$(point StatusBar1Panel)"

editor_marked() { x11_editor_modified; }
search_typing() { x11_search_shown && x11_focus_is "$SEARCH_WINDOW"; }

# Each path: the editor in front, the tag page shown (the mouse path has to change it); sets
# START (ms) and runs the inputs up to the last one.
mouse_path() {
    START=$(now_ms)
    xdotool mousemove "$tab_x" "$tab_y" click 1 mousemove "$hare_x" "$hare_y" click 1
}
palette_path() {
    START=$(now_ms)
    xdotool mousemove "$status_x" "$status_y" click 1 key ctrl+f
    poll_since "$START" search_typing >/dev/null
    xdotool type --delay 12 hare
    xdotool key Return
}
global_path() {
    START=$(now_ms)
    xdotool key ctrl+alt+k
    poll_since "$START" search_typing >/dev/null
    xdotool type --delay 12 hare
    xdotool key Return
}
declare -A inputs=([mouse]="2 clicks, 0 keystrokes" [palette]="1 click, 6 keystrokes"
    [global]="0 clicks, 6 keystrokes")

x11_expect_base
for ((i = 0; i < runs + 1; i++)); do
    order=(mouse palette global)
    ((i % 2 == 0)) || order=(global palette mouse)
    for path in "${order[@]}"; do
        x11_kazelo_page 2 >/dev/null
        x11_target_editor >/dev/null
        xdotool mousemove 300 600
        "${path}_path"
        inserted=$(poll_since "$START" editor_marked)
        x11_keys_quiet 0.05 10
        x11_editor_save
        saved=$(($(now_ms) - START))
        x11_expect_add "$path run $i" '\xf8\x9f'
        # Saved above: the file is compared at once (no wait for a further insertion).
        x11_check_added "$path run $i: 晴れ's bytes in the saved file" 0 0 >/dev/null ||
            { echo "bench: the $path path did not insert 晴れ's bytes" >&2; exit 1; }
        # The first round fills caches (the search window's first opening draws its pictures).
        ((i == 0)) && continue
        echo "$inserted" >>"$X11_DIR/$path.inserted"
        echo "$saved" >>"$X11_DIR/$path.saved"
    done
done

echo "Kazelo: $exe; $runs runs of each path under openbox, FeatherPad the target"
for path in mouse palette global; do
    echo "$path (${inputs[$path]}):"
    echo "  to the insertion (ms):    $(stats <"$X11_DIR/$path.inserted")"
    echo "  to the saved file (ms):   $(stats <"$X11_DIR/$path.saved")"
done

# Ctrl+Alt+K to the search window shown with the keyboard focus, then Esc.
for ((i = 0; i < runs; i++)); do
    x11_target_editor >/dev/null
    start=$(now_ms)
    xdotool key ctrl+alt+k
    poll_since "$start" search_typing >>"$X11_DIR/key.shown"
    xdotool key Escape
    poll_since "$(now_ms)" x11_focus_is "$X11_EDITOR_WINDOW" >/dev/null
done
echo "Ctrl+Alt+K to the search window holding the keyboard (ms): $(stats <"$X11_DIR/key.shown")"
grep -a 'search: holds the keyboard' "$KAZELO_LOG" | tail -n "$runs" | awk '{print $6}' \
    >"$X11_DIR/key.traced"
echo "  the same inside Kazelo, from its trace (ms): $(stats <"$X11_DIR/key.traced")"
