#!/usr/bin/env bash
# Kazelo on sway (headless, Qt's wayland platform) beside Kazelo on X11 (Xvfb + openbox), both
# with FeatherPad as the target: the time from a click to the text in the editor, and the CPU
# Kazelo uses while idle with the editor in front. On sway also the activation round trip:
# Kazelo takes the focus on the click and hands it back by activating the editor; this is how
# long the compositor takes, as the paste frame sees it.
# Usage: bench/wayland.sh [kazelo] [kazelo_wl_pointer] [kazelo_wl_activation]
#        BENCH_RUNS (default 10), BENCH_IDLE_SECONDS (default 30)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tests/e2e/wayland/wl_session.sh"
wl_drop_root "$0" "$(realpath "${1:-$root/build/app/kazelo}")" \
    "$(realpath "${2:-$root/build/tests/app/wayland/kazelo_wl_pointer}")" \
    "$(realpath "${3:-$root/build/tests/app/wayland/kazelo_wl_activation}")"

exe=$(realpath "${1:-$root/build/app/kazelo}")
pointer=$(realpath "${2:-$root/build/tests/app/wayland/kazelo_wl_pointer}")
activation=$(realpath "${3:-$root/build/tests/app/wayland/kazelo_wl_activation}")
runs=${BENCH_RUNS:-10}
idle_seconds=${BENCH_IDLE_SECONDS:-30}
results=$(mktemp -d /tmp/kazelo-bench.XXXXXX)

now_ms() { date +%s%3N; }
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
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

# --- X11: Xvfb + openbox, clicks with xdotool ----------------------------------------------
(
    source "$root/scripts/e2e/desktop.sh"
    source "$root/tests/e2e/app_lib.sh"
    desktop_start >/dev/null || exit 1
    work=$DESKTOP_DIR/bench
    mkdir -p "$work/k"
    editor_start "$work/click.txt" >/dev/null
    xdotool windowsize --sync "$EDITOR_WINDOW" 560 500 windowmove --sync "$EDITOR_WINDOW" 0 0
    printf '[POSITION]\r\nleft=700\r\ntop=40\r\n' >"$work/k/kazelo.ini"
    kazelo_start "$exe" "$work/k" >/dev/null
    : >"$results/x11-text"
    for ((i = 0; i < runs; i++)); do
        editor_save >/dev/null
        target_editor
        read -r ox oy <<<"$(_kazelo_origin)"
        read -r left top width height <<<"$(awk '$1 == "BitBtn3" {print $2, $3, $4, $5}' "$work/k/widget-map")"
        xdotool mousemove --sync $((ox + left + width / 2)) $((oy + top + height / 2))
        sleep 0.2
        t0=$(now_ms)
        xdotool click 1
        until xdotool getwindowname "$EDITOR_WINDOW" | grep -q '^\*'; do sleep 0.005; done
        t1=$(now_ms)
        echo $((t1 - t0)) >>"$results/x11-text"
    done
    target_editor
    idle_cpu "$KAZELO_PID" >"$results/x11-idle"
    kill "$KAZELO_PID"
    desktop_stop
) || echo "bench: the X11 part failed" >&2

# --- sway: clicks through the virtual pointer ------------------------------------------------
(
    compositor=sway
    source "$root/scripts/e2e/desktop.sh"
    source "$root/tests/e2e/wayland/wl_windows.sh"
    wl_start sway || exit 1
    wl_pointer_start "$pointer" || exit 1
    mkdir -p "$WL_DIR/work"
    _desktop_editor_config
    editor_open "$WL_DIR/work/click.txt" || exit 1
    editor=$EDITOR_PID
    kazelo_open || exit 1
    : >"$results/sway-text"
    for ((i = 0; i < runs; i++)); do
        saved_bytes "$editor" "$WL_DIR/work/click.txt" >/dev/null
        use_editor "$editor"
        control_point BitBtn3
        wl_move $POINT
        sleep 0.2
        t0=$(now_ms)
        wl_click $POINT
        # The compositor's own view: the editor's title shows the change once it has pasted.
        until title_has "$editor" "*"; do :; done
        t1=$(now_ms)
        echo $((t1 - t0)) >>"$results/sway-text"
    done
    use_editor "$editor"
    idle_cpu "$KAZELO_PID" >"$results/sway-idle"
    # Activation round trips between the editor and a second one.
    editor_open "$WL_DIR/work/other.txt" || exit 1
    other=$EDITOR_PID
    mkfifo "$WL_DIR/activation.in"
    "$activation" "$runs" <"$WL_DIR/activation.in" >"$WL_DIR/activation.out" &
    tool=$!
    exec 9>"$WL_DIR/activation.in"
    wl_wait 100 grep -q ready "$WL_DIR/activation.out"
    use_editor "$editor"
    echo front >&9
    use_editor "$other"
    echo front >&9
    exec 9>&-
    wait "$tool"
    grep -v ready "$WL_DIR/activation.out" >"$results/sway-activation"
) || echo "bench: the sway part failed" >&2

value() { if [[ -s $results/$1 ]]; then median <"$results/$1"; else echo "-"; fi; }
printf '%-36s %14s %14s\n' "measure" "X11 (openbox)" "sway"
printf '%-36s %14s %14s\n' "click to text in editor, ms" "$(value x11-text)" "$(value sway-text)"
activation_ms=-
[[ ! -s $results/sway-activation ]] ||
    activation_ms=$(median <"$results/sway-activation" | awk '{printf "%.1f", $1 / 1000}')
printf '%-36s %14s %14s\n' "activation round trip, ms" "-" "$activation_ms"
printf '%-36s %14s %14s\n' "idle CPU over ${idle_seconds} s, %" \
    "$(cat "$results/x11-idle" 2>/dev/null || echo -)" "$(cat "$results/sway-idle" 2>/dev/null || echo -)"
echo "(medians of $runs clicks; a click includes Kazelo's 100 ms key hold; the times are"
echo " polled, through xdotool on X11 and sway's IPC on sway: a few ms, and some 30 ms on sway)"
rm -rf "$results"
