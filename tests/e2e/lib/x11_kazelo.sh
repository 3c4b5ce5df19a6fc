# Kazelo on the X11 desktop of x11.sh, driven with real clicks.
#
#   x11_stage [<x11_start args>]        the usual stage: x11_desktop, x11_editor_left and
#                                       x11_kazelo_start_right (needs `exe`, Kazelo's executable)
#   x11_desktop [<x11_start args>]      a private desktop and the work folder: sets `work`;
#                                       Kazelo's folder is $work/kazelo
#   x11_editor_left                     the editor ($EDITOR_KIND) on $work/out.txt, at the left
#   x11_kazelo_start_right              Kazelo from $work/kazelo, placed at the right by its
#                                       settings file (a [POSITION] section added to it)
#   x11_kazelo_start <executable> <folder>
#                                       copies Kazelo into <folder> (its settings file goes beside
#                                       it), starts it, waits until its window is shown (framed,
#                                       with a window manager) and its widget map is written; sets
#                                       KAZELO_WINDOW, KAZELO_PID, KAZELO_DIR, KAZELO_MAP, KAZELO_LOG.
#                                       With X11_KAZELO_USER=<uid> (the script runs as root)
#                                       Kazelo runs as that ordinary user, with <folder> its own
#   x11_kazelo_origin                   "x y": where Kazelo's client area is on the screen
#   x11_kazelo_framed                   the window manager has framed Kazelo's window
#   x11_kazelo_click <name> [<mouse button>]
#                                       real mouse click (button 1 unless told) on the named
#                                       control or on a page selector "PageControlN.I"; returns
#                                       once the click is sent (what it changes is waited for by
#                                       the caller)
#   x11_click_run <gap s> <repeat> <name>...
#                                       real clicks on the named controls in one xdotool run,
#                                       <gap> seconds apart (0: none), <repeat> clicks each (2: a
#                                       double click, 70 ms apart)
#   x11_kazelo_page <main> [<sub>]      shows a tab page and one of its sub-pages; returns once the
#                                       widget map shows the pages laid out
#   x11_kazelo_popup_wait <shown|gone>  waits for a drop-down list or menu of Kazelo's to show or go
#   x11_kazelo_choose_emoji_form        the emoji form, chosen in a pictogram's context menu
#   x11_kazelo_close                    closes the window as the user does (Alt+F4 / WM_DELETE)
#   x11_kazelo_end_wait <what>          waits up to 10 s for Kazelo's process to end
#   x11_kazelo_mode_click               a click on the mode button, waited for until taken
#   x11_target_editor                   makes the editor the paste target: in front until the
#                                       status line shows its title (the Watcher took it)
#   x11_status_shows_window <window>    the status line shows the window's title
#   x11_search_shown                    the search window ("検索 - Kazelo") shows; sets SEARCH_WINDOW
#   x11_search_wait_typing <what>       waits until the search window shows and holds the keyboard
#                                       focus, so that keys typed now go into its field
#   x11_search_wait_gone <what>         waits until no search window shows
#   x11_focus_is <window>               the window holds the keyboard focus
# Each of these that waits for something and does not see it records a failure (check.sh) and
# returns 1.

[[ -z ${_E2E_X11_KAZELO_LOADED:-} ]] || return 0
_E2E_X11_KAZELO_LOADED=1
source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"
source "$(dirname "${BASH_SOURCE[0]}")/kazelo.sh"

KAZELO_WINDOW=""
KAZELO_PID=""
KAZELO_DIR=""

x11_desktop() {
    x11_start "$@" || return 1
    work=$X11_DIR/work
    mkdir -p "$work/kazelo"
}
x11_editor_left() {
    x11_editor_start "$work/out.txt" || return 1
    xdotool windowsize --sync "$X11_EDITOR_WINDOW" 560 500 windowmove --sync "$X11_EDITOR_WINDOW" 0 0
}
x11_kazelo_start_right() {
    printf '[POSITION]\r\nleft=700\r\ntop=40\r\n' >>"$work/kazelo/kazelo.ini"
    x11_kazelo_start "$exe" "$work/kazelo"
}
x11_stage() {
    x11_desktop "$@" && x11_editor_left && x11_kazelo_start_right
}

x11_kazelo_start() {  # <executable> <folder>
    local exe=$1
    KAZELO_DIR=$2
    KAZELO_MAP=$KAZELO_DIR/widget-map
    KAZELO_LOG=$KAZELO_DIR/kazelo.log
    mkdir -p "$KAZELO_DIR"
    cp "$exe" "$KAZELO_DIR/kazelo"
    rm -f "$KAZELO_MAP"
    local as=()
    if [[ -n ${X11_KAZELO_USER:-} ]]; then
        # Its folder, a home and a runtime folder of its own, reached through the desktop's.
        local runtime="$X11_DIR/runtime-$X11_KAZELO_USER"
        mkdir -p "$KAZELO_DIR/home" "$runtime"
        chmod 711 "$X11_DIR"
        chmod 755 "$(dirname "$KAZELO_DIR")"
        chmod 700 "$runtime"
        chown -R "$X11_KAZELO_USER:$X11_KAZELO_USER" "$KAZELO_DIR" "$runtime"
        as=(setpriv --reuid="$X11_KAZELO_USER" --regid="$X11_KAZELO_USER" --clear-groups
            env "HOME=$KAZELO_DIR/home" "XDG_CONFIG_HOME=$KAZELO_DIR/home/.config"
            "XDG_RUNTIME_DIR=$runtime")
    fi
    (cd "$KAZELO_DIR" && KAZELO_WIDGET_MAP="$KAZELO_MAP" QT_QPA_PLATFORM=xcb \
        exec "${as[@]}" ./kazelo >"$KAZELO_LOG" 2>&1) &
    KAZELO_PID=$!
    KAZELO_WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --pid "$KAZELO_PID" | head -n1)
    [[ -n $KAZELO_WINDOW ]] || { fail "Kazelo shows no window: $(cat "$KAZELO_LOG")"; return 1; }
    wait_for 10 "Kazelo's widget map with its status line" kazelo_map_has StatusBar1Panel ||
        return 1
    [[ $X11_WM == none ]] ||
        wait_for 10 "the window manager's frame around Kazelo's window" x11_kazelo_framed
}

# Whether the window manager has told the frame it drew around Kazelo's window.
x11_kazelo_framed() {
    xprop -id "$KAZELO_WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}

x11_kazelo_origin() {
    xwininfo -id "$KAZELO_WINDOW" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# The point to click in the named control: "x y" on the screen.
_x11_kazelo_point() {  # <control>
    local rect ox oy left top width height
    rect=$(kazelo_rect "$1") || return 1
    read -r ox oy <<<"$(x11_kazelo_origin)"
    read -r left top width height <<<"$rect"
    echo "$((ox + left + width / 2)) $((oy + top + height / 2))"
}

x11_kazelo_click() {  # <name> [<mouse button>]
    local name=$1 mouse=${2:-1} point x y try
    wait_for 5 "control $name in the widget map" kazelo_map_has "$name" || return 1
    # The window may still be moved into its place (the window manager's frame comes late): the
    # pointer goes to the control, and clicks only if the control is still there.
    for try in 1 2 3 4 5; do
        point=$(_x11_kazelo_point "$name")
        read -r x y <<<"$point"
        # A synced move to where the pointer already is waits for a motion that never comes (15 s).
        if [[ $(xdotool getmouselocation) != "x:$x y:$y "* ]]; then
            xdotool mousemove --sync "$x" "$y"
        fi
        if [[ $(_x11_kazelo_point "$name") == "$point" ]]; then
            xdotool click "$mouse"
            return 0
        fi
    done
    fail "$name did not stay in one place for a click (Kazelo's window keeps moving)"
    return 1
}

x11_click_run() {  # <gap s> <repeat> <name>...
    local gap=$1 repeat=$2 name ox oy left top width height
    shift 2
    read -r ox oy <<<"$(x11_kazelo_origin)"
    local args=()
    for name in "$@"; do
        read -r left top width height <<<"$(kazelo_rect "$name")"
        args+=(mousemove $((ox + left + width / 2)) $((oy + top + height / 2)))
        args+=(click --repeat "$repeat" --delay 70 1)
        [[ $gap == 0 ]] || args+=(sleep "$gap")
    done
    xdotool "${args[@]}"
}

x11_kazelo_page() {  # <main> [<sub>]
    x11_kazelo_click "PageControl1.$1" || return 1
    wait_for 5 "page $1 of PageControl1 laid out in the widget map" kazelo_page_laid_out 1 "$1" ||
        return 1
    [[ -z ${2:-} ]] && return 0
    x11_kazelo_click "PageControl$(($1 + 2)).$2" || return 1
    wait_for 5 "page $2 of PageControl$(($1 + 2)) laid out in the widget map" \
        kazelo_page_laid_out "$(($1 + 2))" "$2"
}

# A drop-down list or a context menu of Kazelo's is a window of its own besides the main window.
# The process is the one the window names (under Wine not KAZELO_PID, which runs wine).
_x11_kazelo_popups() {  # <pid>: how many such windows show
    xdotool search --onlyvisible --pid "$1" | grep -vxc "$KAZELO_WINDOW"
}
_x11_kazelo_popup_is() {  # <shown|gone> <pid>
    local n
    n=$(_x11_kazelo_popups "$2")
    if [[ $1 == shown ]]; then ((n > 0)); else ((n == 0)); fi
}
x11_kazelo_popup_wait() {  # <shown|gone>
    local pid
    pid=$(xdotool getwindowpid "$KAZELO_WINDOW" 2>/dev/null) || pid=$KAZELO_PID
    wait_for 5 "Kazelo's drop-down list or menu $1" _x11_kazelo_popup_is "$1" "$pid"
}

# The context menu of a pictogram button: its one item, chosen with the keyboard. Clicks go on
# on the page shown (tab 0).
x11_kazelo_choose_emoji_form() {
    x11_kazelo_click BitBtn1 3 && x11_kazelo_popup_wait shown && xdotool key Down Return &&
        x11_kazelo_popup_wait gone
}

# Waits for Kazelo to end, up to 10 s; a Kazelo still running then is a failure and is killed.
x11_kazelo_end_wait() {  # <what ended it>
    end_wait "$KAZELO_PID" 10 Kazelo "$1" 2>/dev/null
    (($? != 124)) && return 0
    fail "Kazelo did not end within 10 s of $1; killed"
    return 1
}

x11_kazelo_close() {
    timeout 20 xdotool windowactivate --sync "$KAZELO_WINDOW" key --clearmodifiers alt+F4
    x11_kazelo_end_wait "Alt+F4"
}

# A click on the mode button, taken once its caption has turned ("自動" auto, "固定" fixed).
x11_kazelo_mode_click() {
    local before
    before=$(kazelo_text ApChengeBtn)
    x11_kazelo_click ApChengeBtn || return 1
    wait_for 5 "the mode button's caption turned from '$before' after a click on it" \
        kazelo_text_changed ApChengeBtn "$before"
}

# The status line holds the first 34 bytes of the target's title as the Watcher read it; the
# window's modified mark ("*") may have come or gone since, which the Watcher does not show.
x11_status_shows_window() {  # <window>
    local title status
    title=$(xdotool getwindowname "$1")
    title=${title#\*}
    status=$(kazelo_status)
    status=${status#\*}
    [[ -n $status && $title == "$status"* && ${#status} -ge $((${#title} < 33 ? ${#title} : 33)) ]]
}

x11_target_editor() {
    x11_editor_focus || return 1
    try_for 5 x11_status_shows_window "$X11_EDITOR_WINDOW" && return 0
    fail "the Watcher did not take the editor as target within 5 s: status line" \
        "'$(kazelo_status)', editor '$(xdotool getwindowname "$X11_EDITOR_WINDOW")'"
    return 1
}

# --- the search window ----------------------------------------------------------------------
# A window of its own, found by its title (Kazelo's process under X11; under Wine, Wine's).
SEARCH_WINDOW=""
x11_search_shown() {
    SEARCH_WINDOW=$(xdotool search --onlyvisible --name '^検索 - Kazelo$' 2>/dev/null | head -n1)
    [[ -n $SEARCH_WINDOW ]]
}
x11_focus_is() {  # <window>
    [[ $(xdotool getwindowfocus -f 2>/dev/null) == "$1" ]]
}
_x11_search_typing() {
    x11_search_shown && x11_focus_is "$SEARCH_WINDOW"
}
x11_search_wait_typing() {  # <what opened it>
    wait_for 10 "the search window shown with the keyboard focus after $1" _x11_search_typing
}
x11_search_wait_gone() {  # <what closed it>
    wait_for 10 "the search window gone after $1" eval '! x11_search_shown'
}
