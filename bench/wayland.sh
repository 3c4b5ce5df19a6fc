#!/usr/bin/env bash
# Kazelo on sway (headless, Qt's wayland platform) beside Kazelo on X11 (Xvfb + openbox), both
# with FeatherPad as the target:
#  - click to text: from the release of a real click on a symbol button to the editor reading
#    the text from Kazelo's clipboard, and to the editor marking its document changed ("*" in
#    its title). The times are the display's own: on X11 the X server's (kazelo_xprobe reads
#    them from its RECORD extension), on sway the Wayland messages Kazelo itself sends and
#    receives (the pointer's release, the clipboard's "send" request, the editor's new title),
#    logged with their times by libwayland (WAYLAND_DEBUG); nothing is timed by polling;
#  - the CPU Kazelo uses while idle with the editor in front;
#  - on sway, the activation round trip: Kazelo takes the focus on the click and hands it back
#    by activating the editor; this is how long the compositor takes, as the paste frame sees it.
# Usage: bench/wayland.sh [build folder]     BENCH_RUNS (default 10), BENCH_IDLE_SECONDS (30)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
source "$root/tests/e2e/lib/wayland.sh"
wl_drop_root "$0" "$build/app/kazelo" "$build/tests/e2e/wayland/kazelo_wl_pointer" \
    "$build/tests/e2e/wayland/kazelo_wl_activation" "$build/bench/kazelo_xprobe"

# As root the script runs again as an ordinary user, with copies of the four programs.
if [[ $# -ge 4 ]]; then
    exe=$(realpath "$1") pointer=$(realpath "$2") activation=$(realpath "$3") xprobe=$(realpath "$4")
else
    exe=$build/app/kazelo pointer=$build/tests/e2e/wayland/kazelo_wl_pointer
    activation=$build/tests/e2e/wayland/kazelo_wl_activation xprobe=$build/bench/kazelo_xprobe
fi
for tool in "$exe" "$pointer" "$activation" "$xprobe"; do
    [[ -x $tool ]] || { echo "no $tool: build the project first" >&2; exit 1; }
done
source "$root/bench/lib.sh"
runs=${BENCH_RUNS:-10}
idle_seconds=${BENCH_IDLE_SECONDS:-30}
results=$(mktemp -d /tmp/kazelo-bench.XXXXXX)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Percentage of one core that process $1 uses over the idle time.
idle_cpu() {
    local before after
    before=$(ticks "$1")
    sleep "$idle_seconds"
    after=$(ticks "$1")
    awk -v t=$((after - before)) -v s="$idle_seconds" -v hz="$(getconf CLK_TCK)" \
        'BEGIN {printf "%.2f", 100 * t / hz / s}'
}

# --- X11: Xvfb + openbox, clicks with xdotool ----------------------------------------------
(
    source "$root/tests/e2e/lib/x11_kazelo.sh"
    x11_start >/dev/null || exit 1
    work=$X11_DIR/bench
    mkdir -p "$work/k"
    x11_editor_start "$work/click.txt"
    xdotool windowsize --sync "$X11_EDITOR_WINDOW" 560 500 windowmove --sync "$X11_EDITOR_WINDOW" 0 0
    printf '[POSITION]\r\nleft=700\r\ntop=40\r\n' >"$work/k/kazelo.ini"
    x11_kazelo_start "$exe" "$work/k" >/dev/null
    : >"$results/x11-read"
    : >"$results/x11-title"
    for ((i = 0; i < runs; i++)); do
        x11_editor_save >/dev/null # the title loses its "*"
        x11_target_editor
        read -r ox oy <<<"$(x11_kazelo_origin)"
        read -r left top width height <<<"$(awk '$1 == "BitBtn3" {print $2, $3, $4, $5}' "$work/k/widget-map")"
        rm -f "$work/watch"
        "$xprobe" watch 10 "$X11_EDITOR_WINDOW" 1 >"$work/watch" &
        watcher=$!
        wait_line "$work/watch" '^ready' 10 || { echo "the ruler did not start" >&2; exit 1; }
        xdotool mousemove --sync $((ox + left + width / 2)) $((oy + top + height / 2)) click 1
        wait "$watcher"
        awk '$1 == "release" && !r {r = $2} $1 == "answer" && !a {a = $2}
             $1 == "title" && $3 == "modified" && !t {t = $2}
             END {if (r && a) print a - r >> "'"$results/x11-read"'"
                  if (r && t) print t - r >> "'"$results/x11-title"'"}' "$work/watch"
    done
    x11_target_editor
    idle_cpu "$KAZELO_PID" >"$results/x11-idle"
    kill "$KAZELO_PID"
    x11_stop
) || echo "bench: the X11 part failed" >&2

# --- sway: clicks through the virtual pointer ------------------------------------------------
(
    source "$root/tests/e2e/lib/wayland_kazelo.sh"
    wl_start sway || exit 1
    wl_pointer_start "$pointer" || exit 1
    mkdir -p "$WL_DIR/work"
    editor_config
    wl_editor_start "$WL_DIR/work/click.txt" || exit 1
    editor=$WL_EDITOR_PID
    # Kazelo logs every Wayland message with its time (ms) on stderr, into kazelo.log.
    WAYLAND_DEBUG=1 wl_kazelo_start "$exe" || exit 1
    log=$KAZELO_LOG
    : >"$results/sway-read"
    : >"$results/sway-title"
    for ((i = 0; i < runs; i++)); do
        wl_saved_bytes "$editor" "$WL_DIR/work/click.txt" >/dev/null
        wl_target "$editor"
        wl_kazelo_point BitBtn3
        wl_move $POINT
        sleep 0.2
        from=$(($(wc -l <"$log") + 1))
        wl_click $POINT
        try_for 5 bash -c "tail -n +$from '$log' | grep -q 'title(\"\\*'"
        # The release (button 272, state 0), the editor's read of the text, its new title.
        tail -n +"$from" "$log" | awk -F'[][]' '
            /wl_pointer@[0-9]+\.button\(.*, 272, 0\)/ && !r {r = $2}
            r && /zwlr_data_control_source_v1@[0-9]+\.send\(/ && !a {a = $2}
            r && /\.title\("\*/ && !t {t = $2}
            END {if (r && a) printf "%.1f\n", a - r >> "'"$results/sway-read"'"
                 if (r && t) printf "%.1f\n", t - r >> "'"$results/sway-title"'"}'
    done
    wl_target "$editor"
    idle_cpu "$KAZELO_PID" >"$results/sway-idle"
    # Activation round trips between the editor and a second one.
    wl_editor_start "$WL_DIR/work/other.txt" || exit 1
    other=$WL_EDITOR_PID
    mkfifo "$WL_DIR/activation.in"
    "$activation" "$runs" <"$WL_DIR/activation.in" >"$WL_DIR/activation.out" &
    tool=$!
    exec 9>"$WL_DIR/activation.in"
    try_for 10 grep -q ready "$WL_DIR/activation.out"
    wl_target "$editor"
    echo front >&9
    wl_target "$other"
    echo front >&9
    exec 9>&-
    wait "$tool"
    grep -v ready "$WL_DIR/activation.out" >"$results/sway-activation"
) || echo "bench: the sway part failed" >&2

value() { if [[ -s $results/$1 ]]; then median <"$results/$1"; else echo "-"; fi; }
row() { printf '%-44s %14s %14s\n' "$@"; }
row "measure (medians of $runs clicks)" "X11 (openbox)" "sway"
row "click release to the editor's read, ms" "$(value x11-read)" "$(value sway-read)"
row "click release to the editor's \"*\", ms" "$(value x11-title)" "$(value sway-title)"
activation_ms=-
[[ ! -s $results/sway-activation ]] ||
    activation_ms=$(median <"$results/sway-activation" | awk '{printf "%.1f", $1 / 1000}')
row "activation round trip, ms" "-" "$activation_ms"
row "idle CPU over ${idle_seconds} s, %" \
    "$(cat "$results/x11-idle" 2>/dev/null || echo -)" "$(cat "$results/sway-idle" 2>/dev/null || echo -)"
echo "(the editor reads the text on the V of Ctrl+V: before Kazelo's 100 ms key hold ends)"
rm -rf "$results"
