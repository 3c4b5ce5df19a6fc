# Windows, the editor and Kazelo in a session of wl_session.sh, on sway, KWin or GNOME. Source it
# after wl_session.sh, with `compositor` (sway|kwin|gnome) and `exe` (Kazelo) set and the test pointer
# started.
#
#   windows                  reads WIN_X, WIN_Y, WIN_TITLE by process id, and FOCUSED_PID
#   focus <pid>              activates that process's window
#   editor_open <file>       FeatherPad on its Wayland platform; sets EDITOR_PID
#   use_editor <pid>         that editor in front, until the Watcher has taken it
#   saved_bytes <pid> <file> Ctrl+S, then the file as Kazelo's bytes (CP932, CR LF)
#   saved_utf8 <pid> <file>  Ctrl+S, then the file as it is (UTF-8, LF: the emoji form)
#   kazelo_open              Kazelo (it chooses its platform); sets KAZELO_PID, KAZELO_MAP
#   click <name>             a real click on a control of Kazelo ("PageControlN.I": a page)
#   paste <name> <pid>       a click that delivers into that editor, waited for (the delivery's
#                            end in Kazelo's debug trace)
#   page <main> [<sub>]      shows a page and one of its sub-pages

# A wait that ended without its condition: the test fails (the script's `failures` counts it).
missed() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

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
# The editor of process $1 becomes what the user works in: in front, and (in auto mode) taken
# by the Watcher, which the status line then shows; in fixed mode that look shows nowhere, and
# a few of the Watcher's cycles are let pass.
use_editor() {
    local i
    for ((i = 0; i < 3; i++)); do
        focus "$1"
        wl_wait 50 is_focused "$1" && break
    done
    if [[ $(map_text ApChengeBtn) == 固定 ]]; then
        echo "  (letting 4 Watcher cycles of 150 ms pass: a look in fixed mode shows nowhere)"
        sleep 0.6
    elif ! wl_wait 50 status_names "$1"; then
        missed "the status line does not name the window of process $1 within 5 s:" \
            "'$(map_text StatusBar1Panel)', the title '${WIN_TITLE[$1]:-}'"
    fi
}
# A text the widget map carries (the status line, the mode button), UTF-8.
map_text() {  # <control>
    awk -v n="$1" '$1 == "#text" && $2 == n {print $3; exit}' "$KAZELO_MAP" | xxd -r -p
}
# Whether the status line names the window of process $1: the start of its title as the
# Watcher read it (the modified mark "*" may have come or gone since), and for a program with
# a paste chord of its own the chord after it.
status_names() {  # <pid>
    windows
    local title=${WIN_TITLE[$1]:-} status
    status=$(map_text StatusBar1Panel)
    title=${title#\*}
    status=${status#\*}
    [[ -n $status && ($title == "$status"* || $title == "${status% (*)}"*) ]]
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
    wl_wait 50 is_focused "$1" || missed "the editor of process $1 did not come to the front to save"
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
    # KAZELO_DEBUG: a line for each step of a delivery, so that its end can be waited for.
    (cd "$dir" && KAZELO_WIDGET_MAP="$dir/widget-map" KAZELO_DEBUG=1 exec ./kazelo \
        >"$dir/kazelo.log" 2>&1) &
    KAZELO_PID=$!
    wl_own "$KAZELO_PID"
    KAZELO_MAP=$dir/widget-map
    wl_wait 300 title_has "$KAZELO_PID" Kazelo ||
        { echo "Kazelo shows no window: $(cat "$dir/kazelo.log")" >&2; return 1; }
    wl_wait 100 grep -q '^StatusBar1Panel ' "$KAZELO_MAP" ||
        { echo "no widget map with the status line within 10 s" >&2; return 1; }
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
# Whether Kazelo has last seen the pointer come over its window (its debug trace).
pointer_in_kazelo() {
    grep -E -- '^kazelo: pointer (in|out)$' "$WL_DIR/kazelo/kazelo.log" | tail -n1 | grep -q 'in$'
}
# A real click on a control of Kazelo; a delivery that it starts then runs on its own. The
# pointer comes to the control in two motions, as a hand moves it, and the press waits until
# Kazelo has seen it come: a compositor gives a press to the window the pointer last entered.
# GNOME 48 and 51 tell a window that the pointer entered it only at the motion after the one
# that crossed its edge; a pointer put there in one jump entered nothing, and its press went
# to the window in front. A click on the mode button is waited for until its caption has
# turned.
click() {
    local before x y
    before=$(map_text ApChengeBtn)
    control_point "$1" || return 1
    read -r x y <<<"$POINT"
    wl_move $((x - 1)) "$y" && wl_move "$x" "$y" || missed "the pointer was not moved to $1"
    wl_wait 50 pointer_in_kazelo || missed "Kazelo did not see the pointer come over $1 within 5 s"
    wl_click $POINT || missed "the click on $1 was not made"
    [[ $1 != ApChengeBtn ]] || wl_wait 50 eval '[[ $(map_text ApChengeBtn) != "$before" ]]' ||
        missed "the mode button still reads '$before' 5 s after a click on it"
}
# Kazelo's debug trace has a line for each step of a delivery: "paste: Idle -> ..." begins one,
# "-> Idle" ends it ("-> Reporting": its error box shows).
deliveries_begun() {
    grep -c -- 'paste: Idle -> ' "$WL_DIR/kazelo/kazelo.log"
}
deliveries_over() {  # <begun before> <count>
    (($(deliveries_begun) >= $1 + $2)) &&
        grep -- 'paste: ' "$WL_DIR/kazelo/kazelo.log" | tail -n1 | grep -qE -- '-> (Idle|Reporting) '
}
# A click that delivers into the editor of process $2: it is over once the delivery has ended
# and the editor has the focus back. Anything done to Kazelo or the editor before that (a
# click, a key) would cut into the delivery, as it would for a person.
paste() {
    local before
    before=$(deliveries_begun)
    click "$1" || return 1
    wl_wait 100 deliveries_over "$before" 1 || missed "the delivery of $1 did not end within 10 s"
    wl_wait 50 is_focused "$2" || missed "the editor did not get the focus back after $1"
}
# A page is shown once the widget map has it laid out inside its page control (see app_lib.sh).
page() {
    click "PageControl1.$1"
    wl_wait 50 page_laid_out 1 "$1" || missed "page $1 not laid out within 5 s"
    [[ -z ${2:-} ]] && return 0
    click "PageControl$(($1 + 2)).$2"
    wl_wait 50 page_laid_out "$(($1 + 2))" "$2" || missed "page $1.$2 not laid out within 5 s"
}
source "$(dirname "${BASH_SOURCE[0]}")/../widget_map.sh"
page_laid_out() {  # <page control number> <page index>
    map_page_laid_out "$KAZELO_MAP" "$@"
}

