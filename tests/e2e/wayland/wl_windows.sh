# Windows, the editor and Kazelo in a session of wl_session.sh, on sway, KWin or GNOME. Source it
# after wl_session.sh, with `compositor` (sway|kwin|gnome) and `exe` (Kazelo) set and the test pointer
# started.
#
#   windows                  reads WIN_X, WIN_Y, WIN_TITLE by process id, and FOCUSED_PID
#   focus <pid>              activates that process's window
#   editor_open <file>       FeatherPad on its Wayland platform; sets EDITOR_PID
#   use_editor <pid>         that editor in front for longer than a Watcher cycle
#   saved_bytes <pid> <file> Ctrl+S, then the file as Kazelo's bytes (CP932, CR LF)
#   saved_utf8 <pid> <file>  Ctrl+S, then the file as it is (UTF-8, LF: the emoji form)
#   kazelo_open              Kazelo (it chooses its platform); sets KAZELO_PID, KAZELO_MAP
#   click <name>             a real click on a control of Kazelo ("PageControlN.I": a page)
#   paste <name> <pid>       a click that delivers into that editor, waited for
#   page <main> [<sub>]      shows a page and one of its sub-pages

# --- windows: sway's IPC, or on KWin and GNOME the test pointer's window list -------------
# Reads every window into WIN_X, WIN_Y (its client area), WIN_TITLE by process id, and the
# process of the active window into FOCUSED_PID.
declare -A WIN_X WIN_Y WIN_TITLE
FOCUSED_PID=0
windows() {
    WIN_X=() WIN_Y=() WIN_TITLE=()
    FOCUSED_PID=0
    local lines pid active x y title
    if [[ $compositor == sway ]]; then
        lines=$(swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("pid"):
        r, w = n["rect"], n["window_rect"]
        print("window", n["pid"], int(bool(n.get("focused"))), r["x"] + w["x"], r["y"] + w["y"],
              0, 0, n.get("name") or "")
    for c in n.get("nodes", []) + n.get("floating_nodes", []): walk(c)
walk(json.load(sys.stdin))')
    else
        wl_pointer_ask windows
        lines=$WL_ANSWER
    fi
    while read -r _ pid active x y _ _ title; do
        [[ -n ${pid:-} && $pid != 0 ]] || continue
        WIN_X[$pid]=$x
        WIN_Y[$pid]=$y
        WIN_TITLE[$pid]=$title
        [[ $active != 1 ]] || FOCUSED_PID=$pid
    done <<<"$lines"
}
focus() {
    if [[ $compositor == sway ]]; then
        swaymsg "[pid=$1] focus" >/dev/null
    else
        wl_pointer_ask activate "$1"
    fi
}
# Keys to the focused window, through the test pointer's keyboard (evdev codes).
save_keys() { wl_pointer_ask chord 29 31; }           # Ctrl+S
first_item_keys() {                                   # Home, Return
    wl_pointer_ask chord 102
    wl_pointer_ask chord 28
}
title_has() {  # <pid> <text>
    windows
    [[ ${WIN_TITLE[$1]:-} == *"$2"* ]]
}
title_unmodified() {
    windows
    [[ -n ${WIN_TITLE[$1]:-} && ${WIN_TITLE[$1]} != \** ]]
}
is_focused() {
    windows
    [[ $FOCUSED_PID == "$1" ]]
}

# --- the editor --------------------------------------------------------------------------
# Starts the editor EDITOR_KIND names (featherpad, the default, a Qt editor; mousepad, a GTK 3
# one; gnome-text-editor, a GTK 4 one), on its Wayland platform, on file $1; sets EDITOR_PID.
editor_open() {
    local file=$1 log=$WL_DIR/editor.log
    : >"$file"
    case ${EDITOR_KIND:-featherpad} in
        featherpad) QT_QPA_PLATFORM=wayland featherpad --standalone "$file" >>"$log" 2>&1 & ;;
        mousepad)
            GSETTINGS_BACKEND=memory GDK_BACKEND=wayland mousepad --disable-server "$file" \
                >>"$log" 2>&1 &
            ;;
        gnome-text-editor)
            GDK_BACKEND=wayland gnome-text-editor --standalone "$file" >>"$log" 2>&1 &
            ;;
        *) echo "unknown editor $EDITOR_KIND" >&2; return 1 ;;
    esac
    EDITOR_PID=$!
    wl_own "$EDITOR_PID"
    wl_wait 300 title_has "$EDITOR_PID" "$(basename "$file")" ||
        { echo "the editor shows no window: $(cat "$log")" >&2; return 1; }
}
# The editor of process $1 becomes what the user works in (in front for longer than a cycle).
use_editor() {
    local i
    for ((i = 0; i < 3; i++)); do
        focus "$1"
        wl_wait 50 is_focused "$1" && break
    done
    sleep 0.4
}
# Saves the editor of process $1 (pid) showing file $2 and prints the file as Kazelo's bytes:
# LF -> CR LF, UTF-8 -> CP932; or, saved_utf8, as it is.
saved_bytes() {
    _save_editor "$1" "$2"
    _saved_text "$2" | sed -z 's/\n/\r\n/g' | iconv -f UTF-8 -t CP932
}
saved_utf8() {
    _save_editor "$1" "$2"
    _saved_text "$2"
}
# The file as the clicks made it: GNOME Text Editor ends every file it saves with a line end of
# its own, which is not counted.
_saved_text() {
    if [[ ${EDITOR_KIND:-} == gnome-text-editor ]]; then
        python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.stdout.buffer.write(d[:-1] if d.endswith(b"\n") else d)' "$1"
    else
        cat "$1"
    fi
}
# Ctrl+S to the editor of process $1; waits until file $2 is written (not in a pipeline: the
# test pointer's coprocess is not reachable from a subshell).
_save_editor() {
    local before
    before=$(stat -c %Y.%s "$2")
    focus "$1"
    sleep 0.2
    save_keys
    wl_wait 50 bash -c "[[ \$(stat -c %Y.%s '$2') != '$before' ]]" || true
    wl_wait 50 title_unmodified "$1" || true
}
# --- Kazelo ------------------------------------------------------------------------------
kazelo_open() {
    local dir=$WL_DIR/kazelo
    mkdir -p "$dir"
    cp "$exe" "$dir/kazelo"
    # No platform given: Kazelo chooses Qt's wayland platform for this compositor itself.
    (cd "$dir" && KAZELO_WIDGET_MAP="$dir/widget-map" exec ./kazelo >"$dir/kazelo.log" 2>&1) &
    KAZELO_PID=$!
    wl_own "$KAZELO_PID"
    KAZELO_MAP=$dir/widget-map
    wl_wait 300 title_has "$KAZELO_PID" Kazelo ||
        { echo "Kazelo shows no window: $(cat "$dir/kazelo.log")" >&2; return 1; }
    wl_wait 100 test -s "$KAZELO_MAP" || { echo "no widget map" >&2; return 1; }
    sleep 0.3
}
# POINT := "x y", the point to click in the named control (or page selector "PageControlN.I").
control_point() {
    local line left top width height
    line=$(awk -v n="$1" '$1 == n {print $2, $3, $4, $5; exit}' "$KAZELO_MAP")
    [[ -n $line ]] || { echo "no control $1 in the widget map" >&2; return 1; }
    windows
    read -r left top width height <<<"$line"
    POINT="$((WIN_X[$KAZELO_PID] + left + width / 2)) $((WIN_Y[$KAZELO_PID] + top + height / 2))"
}
# A real click on a control of Kazelo; a delivery that it starts then runs on its own.
click() {
    control_point "$1" || return 1
    wl_click $POINT
    sleep 0.3
}
# A click that delivers into the editor of process $2: it is over once the editor has the focus
# back and has had the time to take the text. Anything done to Kazelo or the editor before that
# (a click, a key) would cut into the delivery, as it would for a person.
paste() {
    click "$1" || return 1
    wl_wait 50 is_focused "$2" || echo "  (the editor did not get the focus back after $1)"
    sleep 0.5
}
page() {
    click "PageControl1.$1"
    [[ -z ${2:-} ]] || click "PageControl$(($1 + 2)).$2"
}

