# Driving a running Kazelo with real clicks. Source after scripts/e2e/desktop.sh.
#
#   kazelo_start <executable> <folder>   copies Kazelo into <folder> (its settings file goes
#                                        beside it), starts it, waits for its window and its
#                                        widget map; sets KAZELO_WINDOW, KAZELO_PID
#   kazelo_click <name>                  real mouse click on the named control or on a page
#                                        selector "PageControlN.I"
#   kazelo_page <main> [<sub>]           shows a tab page and one of its sub-pages
#   kazelo_close                         closes the window as the user does (Alt+F4 / WM_DELETE)
#   target_editor                        makes the editor the paste target (foreground > 150 ms)
#   kazelo_status                        prints the status line's text (UTF-8)
#   kazelo_status_wait <text>            waits up to 5 s for the status line to contain <text>
#   check_bytes <what> <expected> <actual>  compares two files, prints ok/FAIL, counts failures
#   editor_bytes                         saves the editor and prints its text as Kazelo's bytes

KAZELO_WINDOW=""
KAZELO_PID=""
KAZELO_DIR=""

kazelo_start() {
    local exe=$1
    KAZELO_DIR=$2
    mkdir -p "$KAZELO_DIR"
    cp "$exe" "$KAZELO_DIR/kazelo"
    rm -f "$KAZELO_DIR/widget-map"
    (cd "$KAZELO_DIR" && KAZELO_WIDGET_MAP="$KAZELO_DIR/widget-map" QT_QPA_PLATFORM=xcb \
        exec ./kazelo >"$KAZELO_DIR/kazelo.log" 2>&1) &
    KAZELO_PID=$!
    KAZELO_WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --pid "$KAZELO_PID" | head -n1)
    [[ -n $KAZELO_WINDOW ]] || { echo "Kazelo shows no window: $(cat "$KAZELO_DIR/kazelo.log")" >&2; return 1; }
    _desktop_wait 100 test -s "$KAZELO_DIR/widget-map" || { echo "no widget map" >&2; return 1; }
    sleep 0.3
}

# The absolute place of Kazelo's client area.
_kazelo_origin() {
    xwininfo -id "$KAZELO_WINDOW" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

kazelo_click() {
    local name=$1 line ox oy
    line=$(awk -v n="$name" '$1 == n {print $2, $3, $4, $5; exit}' "$KAZELO_DIR/widget-map")
    [[ -n $line ]] || { echo "no control $name in the widget map" >&2; return 1; }
    read -r ox oy <<<"$(_kazelo_origin)"
    read -r left top width height <<<"$line"
    local x=$((ox + left + width / 2)) y=$((oy + top + height / 2))
    # A synced move to where the pointer already is waits for a motion that never comes (15 s).
    if [[ $(xdotool getmouselocation) == "x:$x y:$y "* ]]; then
        xdotool click 1
    else
        xdotool mousemove --sync "$x" "$y" click 1
    fi
    # A delivery takes 100 ms of key pause; give the editor time to handle Ctrl+V.
    sleep 0.4
}

kazelo_page() {
    kazelo_click "PageControl1.$1"
    [[ -z ${2:-} ]] || kazelo_click "PageControl$(($1 + 2)).$2"
}

kazelo_close() {
    xdotool windowactivate --sync "$KAZELO_WINDOW" key --clearmodifiers alt+F4
    local i
    for ((i = 0; i < 100; i++)); do
        kill -0 "$KAZELO_PID" 2>/dev/null || break
        sleep 0.1
    done
    wait "$KAZELO_PID" 2>/dev/null
}

kazelo_status() {
    local hex
    hex=$(awk '$1 == "#text" && $2 == "StatusBar1Panel" {print $3; exit}' "$KAZELO_DIR/widget-map")
    printf '%s' "$hex" | xxd -r -p
}

kazelo_status_wait() {
    local i
    for ((i = 0; i < 50; i++)); do
        [[ $(kazelo_status) == *"$1"* ]] && return 0
        sleep 0.1
    done
    return 1
}

target_editor() {
    editor_focus
    sleep 0.5
}

failures=0
check_bytes() {  # <what> <expected file> <actual file>
    if cmp -s "$2" "$3"; then
        echo "ok   $1"
    else
        echo "FAIL $1"
        echo "  expected: $(od -An -tx1 "$2" | tr -d " \n")"
        echo "  actual:   $(od -An -tx1 "$3" | tr -d " \n")"
        failures=$((failures + 1))
    fi
}
# The editor's file as Kazelo's bytes: LF -> CR LF, UTF-8 -> CP932.
editor_bytes() {
    editor_save >/dev/null
    sed -z 's/\n/\r\n/g' "$EDITOR_FILE" | iconv -f UTF-8 -t CP932
}
