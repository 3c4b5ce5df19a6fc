# Windows, the editor and Kazelo in a session of wayland.sh, on sway, KWin or GNOME, with the
# test pointer started (wl_pointer_start).
#
#   wl_windows                  reads WIN_X, WIN_Y, WIN_TITLE by process id, and WL_FOCUSED_PID
#   wl_focus <pid>              activates that process's window
#   wl_is_focused <pid>         that process's window is the active one
#   wl_title_has <pid> <text>   its title contains <text>
#   wl_editor_start <file>      the editor EDITOR_KIND names on its Wayland platform; sets
#                               WL_EDITOR_PID
#   wl_target <pid>             that window in front, until the Watcher has taken it
#   wl_saved_bytes <pid> <file> Ctrl+S, then the file as Kazelo's bytes (CP932, CR LF)
#   wl_saved_utf8 <pid> <file>  Ctrl+S, then the file as it is (UTF-8, LF: the emoji form)
#   wl_first_item_keys          Home, Return: a drop-down list's first item
#   wl_kazelo_start <exe>       Kazelo (it chooses its platform); sets KAZELO_PID, KAZELO_DIR,
#                               KAZELO_MAP, KAZELO_LOG
#   wl_stage <compositor> <exe> <test pointer>
#                               the usual stage: the session, the test pointer, the editor on
#                               $work/out.txt (sets `work`, `editor`) and Kazelo; the script
#                               ends when one of them does not start
#   wl_kazelo_point <name>      POINT := "x y", the point to click in a control of Kazelo
#   wl_kazelo_click <name>      a real click on a control of Kazelo ("PageControlN.I": a page)
#   wl_kazelo_paste <name> <pid>
#                               a click that delivers into that window, waited for (the
#                               delivery's end in Kazelo's debug trace)
#   wl_kazelo_page <main> [<sub>]
#                               shows a page and one of its sub-pages
# Each of these that waits for something and does not see it records a failure (check.sh).

[[ -z ${_E2E_WAYLAND_KAZELO_LOADED:-} ]] || return 0
_E2E_WAYLAND_KAZELO_LOADED=1
source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"
source "$(dirname "${BASH_SOURCE[0]}")/kazelo.sh"

# --- windows: sway's IPC, or on KWin and GNOME the test pointer's window list -------------
declare -A WIN_X WIN_Y WIN_TITLE
WL_FOCUSED_PID=0
wl_windows() {
    WIN_X=() WIN_Y=() WIN_TITLE=()
    WL_FOCUSED_PID=0
    local lines pid active x y title
    if [[ $WL_COMPOSITOR == sway* ]]; then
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
        [[ $active != 1 ]] || WL_FOCUSED_PID=$pid
    done <<<"$lines"
}
wl_focus() {  # <pid>
    if [[ $WL_COMPOSITOR == sway* ]]; then
        swaymsg "[pid=$1] focus" >/dev/null
    else
        wl_pointer_ask activate "$1"
    fi
}
# Keys to the focused window, through the test pointer's keyboard (evdev codes).
_wl_save_keys() { wl_pointer_ask chord 29 31; }       # Ctrl+S
wl_first_item_keys() {                                # Home, Return
    wl_pointer_ask chord 102
    wl_pointer_ask chord 28
}
wl_title_has() {  # <pid> <text>
    wl_windows
    [[ ${WIN_TITLE[$1]:-} == *"$2"* ]]
}
_wl_title_unmodified() {  # <pid>
    wl_windows
    [[ -n ${WIN_TITLE[$1]:-} && ${WIN_TITLE[$1]} != \** ]]
}
wl_is_focused() {  # <pid>
    wl_windows
    [[ $WL_FOCUSED_PID == "$1" ]]
}

# --- the editor --------------------------------------------------------------------------
# Starts the editor EDITOR_KIND names (featherpad, the default, a Qt editor; mousepad, a GTK 3
# one; gnome-text-editor, a GTK 4 one), on its Wayland platform, on file $1.
wl_editor_start() {  # <file>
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
        *) fail "wl_editor_start: unknown editor $EDITOR_KIND"; return 1 ;;
    esac
    WL_EDITOR_PID=$!
    wl_own "$WL_EDITOR_PID"
    try_for 30 wl_title_has "$WL_EDITOR_PID" "$(basename "$file")" ||
        { fail "the editor shows no window: $(cat "$log")"; return 1; }
}

# The window of process $1 becomes what the user works in: in front, and (in auto mode) taken
# by the Watcher, which the status line then shows; in fixed mode that look shows nowhere, and
# a few of the Watcher's cycles are let pass.
wl_target() {  # <pid>
    local i
    for ((i = 0; i < 3; i++)); do
        wl_focus "$1"
        try_for 5 wl_is_focused "$1" && break
    done
    if kazelo_fixed; then
        kazelo_watcher_cycles 4
    elif ! try_for 5 wl_status_names "$1"; then
        fail "the status line does not name the window of process $1 within 5 s:" \
            "'$(kazelo_status)', the title '${WIN_TITLE[$1]:-}'"
    fi
}
# Whether the status line names the window of process $1: the start of its title as the
# Watcher read it (the modified mark "*" may have come or gone since), and for a program with
# a paste chord of its own the chord after it.
wl_status_names() {  # <pid>
    wl_windows
    local title=${WIN_TITLE[$1]:-} status
    status=$(kazelo_status)
    title=${title#\*}
    status=${status#\*}
    [[ -n $status && ($title == "$status"* || $title == "${status% (*)}"*) ]]
}

# Saves the editor of process $1 showing file $2 and prints the file as Kazelo's bytes; or,
# wl_saved_utf8, as it is.
wl_saved_bytes() {  # <pid> <file>
    _wl_save_editor "$1" "$2"
    _wl_saved_text "$2" | as_kazelo_bytes
}
wl_saved_utf8() {  # <pid> <file>
    _wl_save_editor "$1" "$2"
    _wl_saved_text "$2"
}
# The file as the clicks made it: GNOME Text Editor ends every file it saves with a line end of
# its own, which is not counted.
_wl_saved_text() {
    if [[ ${EDITOR_KIND:-} == gnome-text-editor ]]; then
        python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.stdout.buffer.write(d[:-1] if d.endswith(b"\n") else d)' "$1"
    else
        cat "$1"
    fi
}
_wl_stamp_is_not() {  # <file> <stamp>
    [[ $(stat -c %Y.%s "$1") != "$2" ]]
}
# Ctrl+S to the editor of process $1; waits until file $2 is written (not in a pipeline: the
# test pointer's coprocess is not reachable from a subshell). The file's check tells whether
# the save came.
_wl_save_editor() {  # <pid> <file>
    local before
    before=$(stat -c %Y.%s "$2")
    wl_focus "$1"
    wait_for 5 "the editor of process $1 in front to save" wl_is_focused "$1"
    _wl_save_keys
    try_for 5 _wl_stamp_is_not "$2" "$before" || true
    try_for 5 _wl_title_unmodified "$1" || true
}

# --- Kazelo ------------------------------------------------------------------------------
wl_kazelo_start() {  # <exe>
    KAZELO_DIR=$WL_DIR/kazelo
    KAZELO_MAP=$KAZELO_DIR/widget-map
    KAZELO_LOG=$KAZELO_DIR/kazelo.log
    mkdir -p "$KAZELO_DIR"
    cp "$1" "$KAZELO_DIR/kazelo"
    # No platform given: Kazelo chooses Qt's wayland platform for this compositor itself.
    # KAZELO_DEBUG: a line for each step of a delivery, so that its end can be waited for.
    (cd "$KAZELO_DIR" && KAZELO_WIDGET_MAP="$KAZELO_MAP" KAZELO_DEBUG=1 exec ./kazelo \
        >"$KAZELO_LOG" 2>&1) &
    KAZELO_PID=$!
    wl_own "$KAZELO_PID"
    try_for 30 wl_title_has "$KAZELO_PID" Kazelo ||
        { fail "Kazelo shows no window: $(cat "$KAZELO_LOG")"; return 1; }
    wait_for 10 "Kazelo's widget map with its status line" kazelo_map_has StatusBar1Panel
}
wl_stage() {  # <compositor> <exe> <test pointer>
    wl_start "$1" || e2e_abort "the session did not start"
    wl_pointer_start "$3" || e2e_abort "the test pointer did not start"
    work=$WL_DIR/work
    mkdir -p "$work"
    editor_config
    wl_editor_start "$work/out.txt" || e2e_abort "the editor did not start"
    editor=$WL_EDITOR_PID
    wl_kazelo_start "$2" || e2e_abort "Kazelo did not start"
}
wl_kazelo_point() {  # <name>
    local rect left top width height
    rect=$(kazelo_rect "$1") || { echo "no control $1 in the widget map" >&2; return 1; }
    wl_windows
    read -r left top width height <<<"$rect"
    POINT="$((WIN_X[$KAZELO_PID] + left + width / 2)) $((WIN_Y[$KAZELO_PID] + top + height / 2))"
}
# Whether Kazelo has last seen the pointer come over its window (its debug trace).
_wl_pointer_in_kazelo() {
    grep -E -- '^kazelo: pointer (in|out)$' "$KAZELO_LOG" | tail -n1 | grep -q 'in$'
}
# A real click on a control of Kazelo; a delivery that it starts then runs on its own. The
# pointer comes to the control in two motions, as a hand moves it, and the press waits until
# Kazelo has seen it come: a compositor gives a press to the window the pointer last entered.
# GNOME 48 and 51 tell a window that the pointer entered it only at the motion after the one
# that crossed its edge; a pointer put there in one jump entered nothing, and its press went
# to the window in front. A click on the mode button is waited for until its caption has
# turned.
wl_kazelo_click() {  # <name>
    local before x y
    before=$(kazelo_text ApChengeBtn)
    wl_kazelo_point "$1" || { fail "no control $1 in the widget map"; return 1; }
    read -r x y <<<"$POINT"
    wl_move $((x - 1)) "$y" && wl_move "$x" "$y" || fail "the pointer was not moved to $1"
    wait_for 5 "Kazelo seeing the pointer come over $1" _wl_pointer_in_kazelo
    wl_click $POINT || fail "the click on $1 was not made"
    [[ $1 != ApChengeBtn ]] ||
        wait_for 5 "the mode button's caption turned from '$before' after a click on it" \
            kazelo_text_changed ApChengeBtn "$before"
}
# A click that delivers into the window of process $2: it is over once the delivery has ended
# and that window has the focus back. Anything done to Kazelo or the editor before that (a
# click, a key) would cut into the delivery, as it would for a person.
wl_kazelo_paste() {  # <name> <pid>
    local before
    before=$(kazelo_deliveries_begun)
    wl_kazelo_click "$1" || return 1
    wait_for 10 "the end of the delivery of $1" kazelo_deliveries_over "$before" 1
    wait_for 5 "the focus back in the editor after $1" wl_is_focused "$2"
}
# A page is shown once the widget map has it laid out inside its page control.
wl_kazelo_page() {  # <main> [<sub>]
    wl_kazelo_click "PageControl1.$1"
    wait_for 5 "page $1 laid out" kazelo_page_laid_out 1 "$1"
    [[ -z ${2:-} ]] && return 0
    wl_kazelo_click "PageControl$(($1 + 2)).$2"
    wait_for 5 "page $1.$2 laid out" kazelo_page_laid_out "$(($1 + 2))" "$2"
}
