#!/usr/bin/env bash
# Figures of delivery on a virtual X display (Xvfb + openbox) with FeatherPad, from real clicks
# on Kazelo's symbol buttons (xdotool, as a user's mouse):
#  - click to text: from the release of the click to the editor getting the text (Kazelo's
#    answer to its clipboard request) and to the editor marking its document changed ("*" in
#    its title); median, min and max of BENCH_CLICKS runs;
#  - burst: BENCH_BURST clicks on different buttons, BENCH_BURST_GAP ms apart (made by
#    kazelo_xprobe with XTest, as xdotool makes them, but without xdotool's ~0.1 s per click),
#    from the first release to the last text handed over: insertions per second, and whether
#    every text landed once, in order, in the editor (its file compared byte for byte);
#    FeatherPad reads each paste once, so after its first pastes Kazelo lets the keys go at its
#    read and waits the short quiet time (PasteTiming::quickSettle);
#    BENCH_BURST_ROUNDS rounds. The default gap, 10 ms, is far quicker than a hand; with no
#    gap at all, openbox's grab of the click that activates Kazelo holds the pointer, and the
#    X server then hands the held presses to Kazelo at the last point (not Kazelo's doing:
#    without a window manager every text lands right with no gap);
#  - a new foreground window noticed: from the request to activate a window (as a pager or
#    xdotool asks the window manager) to the Watcher's handover of its title (the delivery
#    driver's "status" line), under openbox (_NET_ACTIVE_WINDOW) and with no window manager
#    (the focus's own events, from the focus change); BENCH_NOTICES runs each.
# The click, title and clipboard times are the X server's own (kazelo_xprobe watch reads them
# from its RECORD extension); nothing is timed by a polling loop. Prints figures only.
# Usage: bench/delivery.sh [kazelo [delivery driver | -]]     (- skips the foreground figures)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$root/build}
exe=$(realpath "${1:-$build/app/kazelo}")
driver=${2:-$build/tests/e2e/delivery/kazelo_delivery_driver}
clicks=${BENCH_CLICKS:-20}
burst=${BENCH_BURST:-20}
rounds=${BENCH_BURST_ROUNDS:-3}
gap=${BENCH_BURST_GAP:-10}
notices=${BENCH_NOTICES:-20}

source "$root/tests/e2e/lib/x11.sh"
source "$root/tests/e2e/lib/x11_kazelo.sh"
source "$root/bench/lib.sh"
bench_tools "$build"
table=$build/tests/e2e/kazelo_symbol_table
[[ -x $table ]] || { echo "no $table (build the target kazelo_symbol_table)" >&2; exit 1; }

echo "Kazelo: $exe"
x11_start
work="$X11_DIR/bench"
mkdir -p "$work/k"
x11_editor_start "$work/out.txt"
xdotool windowsize --sync "$X11_EDITOR_WINDOW" 560 500 windowmove --sync "$X11_EDITOR_WINDOW" 0 0
printf '[POSITION]\r\nleft=700\r\ntop=40\r\n' >"$work/k/kazelo.ini"
x11_kazelo_start "$exe" "$work/k"
x11_kazelo_page 1 0

# The symbol buttons of sub-page I, and their text as the editor saves it (UTF-8).
names=()
declare -A utf8
while read -r name hex; do
    names+=("$name")
    utf8[$name]=$(printf "$(sed 's/../\\x&/g' <<<"$hex")" | iconv -f CP932 -t UTF-8)
done < <("$table" 0)
expected="$work/expected"
: >"$expected"

# Screen point of a button's centre.
declare -A point
read -r ox oy <<<"$(x11_kazelo_origin)"
for name in "${names[@]}"; do
    read -r left top width height <<<"$(awk -v n="$name" '$1 == n {print $2, $3, $4, $5}' "$work/k/widget-map")"
    point[$name]="$((ox + left + width / 2)) $((oy + top + height / 2))"
done

# Starts the ruler for <answers> texts; returns once it records.
watch_start() {
    rm -f "$work/watch" # the last run's "ready" must not be taken for this one's
    "$XPROBE" watch "$2" "$X11_EDITOR_WINDOW" "$1" >"$work/watch" &
    watcher=$!
    wait_line "$work/watch" '^ready' 10 || { echo "the ruler did not start" >&2; exit 1; }
}
watch_end() {
    wait "$watcher" || true
}
# The editor's file, saved now, equals everything expected so far?
landed() {
    x11_editor_save >/dev/null
    cmp -s "$X11_EDITOR_FILE" "$expected"
}

echo
echo "click to text in FeatherPad, ms from the click's release ($clicks clicks):"
: >"$work/to-answer"
: >"$work/to-title"
for ((i = 0; i < clicks; i++)); do
    name=${names[i % ${#names[@]}]}
    x11_editor_save >/dev/null # the title loses its "*"
    x11_target_editor
    watch_start 1 10
    # The next save waits until the chord is over: xdotool's Ctrl+S lets go of a Ctrl it finds
    # down and presses it again afterwards, and would leave Kazelo's Ctrl down.
    x11_chords_watch 1 10
    read -r x y <<<"${point[$name]}"
    xdotool mousemove --sync "$x" "$y" click 1
    watch_end
    x11_chords_wait >/dev/null || true
    printf '%s' "${utf8[$name]}" >>"$expected"
    awk '$1 == "release" && !r {r = $2} $1 == "answer" && !a {a = $2}
         $1 == "title" && $3 == "modified" && !t {t = $2}
         END {if (r && a) print a - r >> "'"$work/to-answer"'"; if (r && t) print t - r >> "'"$work/to-title"'"}' \
        "$work/watch"
done
echo "  text handed to the editor:   $(stats <"$work/to-answer")"
echo "  editor shows it changed:     $(stats <"$work/to-title")"
if landed; then echo "  every text landed once, in order"; else echo "  NOT every text landed as clicked"; fi

echo
echo "burst of $burst clicks on different buttons, $gap ms apart ($rounds rounds):"
: >"$work/rates"
for ((r = 0; r < rounds; r++)); do
    x11_editor_save >/dev/null
    cp "$X11_EDITOR_FILE" "$expected" # each round is judged on its own
    x11_target_editor
    args=()
    for ((i = 0; i < burst; i++)); do
        name=${names[(r * burst + i) % ${#names[@]}]}
        args+=(${point[$name]})
        printf '%s' "${utf8[$name]}" >>"$expected"
    done
    watch_start "$burst" $((burst + 10))
    "$XPROBE" click "$gap" "${args[@]}"
    watch_end
    read -r n span sent <<<"$(awk '$1 == "release" {if (!r) r = $2; l = $2} $1 == "answer" {n++; a = $2}
        END {print n + 0, (n ? a - r : 0), l - r}' "$work/watch")"
    rate=$(awk -v n="$n" -v s="$span" 'BEGIN {if (s > 0) printf "%.1f", n * 1000 / s; else print "-"}')
    verdict="all landed once, in order"
    landed || verdict="NOT all landed as clicked"
    echo "  round $((r + 1)): $n of $burst texts handed over in $span ms (clicks made in $sent ms):" \
        "$rate insertions/s; $verdict"
    echo "$rate" >>"$work/rates"
done
echo "  median $(median <"$work/rates") insertions/s"
x11_kazelo_close 2>/dev/null
x11_stop

# The Watcher noticing a new foreground window, in the delivery driver: its "status" lines get
# the time they arrive, and activation alternates between two titled windows (the editor and
# the bare palette).
[[ $driver != - ]] || exit 0
[[ -x $driver ]] || { echo "no driver at $driver (build kazelo_delivery_driver)" >&2; exit 1; }
source "$root/tests/e2e/lib/driver.sh"
stamped_driver() { "$driver" | "$XPROBE" stamp "status "; }

notice_runs() {  # <label> [x11_start options]
    local label=$1 i window active
    shift
    x11_start "$@"
    work="$X11_DIR/bench"
    mkdir -p "$work"
    driver_start stamped_driver
    x11_editor_start "$work/n.txt"
    QT_QPA_PLATFORM=xcb "$BASELINE" >/dev/null 2>&1 & # a second titled window
    local other
    other=$(timeout 20 xdotool search --sync --onlyvisible --pid $! | head -n1)
    "$XPROBE" activate "$other" >/dev/null || true
    sleep 0.5
    local windows=("$X11_EDITOR_WINDOW" "$other")
    : >"$work/noticed"
    for ((i = 0; i < notices; i++)); do
        window=${windows[i % 2]}
        driver_forget_lines
        active=$("$XPROBE" activate "$window" | awk '$1 == "sent" {print $2}')
        [[ -n $active ]] || { echo "could not activate $window" >&2; exit 1; }
        driver_await "status " 5 prefix
        echo $(((${DRIVER_ANSWER##*@} - active) / 100)) | awk '{print $1 / 10}' >>"$work/noticed"
    done
    echo "  $label $(stats <"$work/noticed")"
    driver_stop
    x11_stop
}
echo
echo "new foreground window noticed, ms from the request to activate it to the Watcher's handover ($notices runs):"
notice_runs "openbox (events):       "
notice_runs "no window manager (focus):" --no-wm
