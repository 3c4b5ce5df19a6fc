# Wine for the Windows tests: the private prefix, and Wine's Notepad and kazelo.exe on the X11
# desktop of x11.sh.
#
#   wine_use <prefix>            exports what Wine needs to run programs in the private <prefix>:
#                                a 64-bit prefix, a Japanese locale (so Wine's ANSI code page is
#                                932, as on a Japanese Windows), no debug chatter, and no Mono or
#                                Gecko (which Wine would offer to download)
#   wine_stop                    ends every Windows process of the prefix and its wineserver
#   wine_stage <build> <prefix> [<file>...]
#                                the usual stage: the X11 desktop and the prefix in use (stopped
#                                when the script ends), kazelo.exe (and the files) in C:\kazelo,
#                                clipboard_tool.exe in C:\work; the script ends when the Windows
#                                build lacks them or the desktop does not start
#   wine_find_window <title regex>
#                                prints the first visible window whose title matches, within 60 s
#   wine_notepad_start <name> <x> <y> [<printf bytes>]
#                                Notepad on C:\work\<name> (empty, or holding the bytes), placed
#                                and sized; sets NOTEPAD (its X window) and NOTEPAD_FILE
#   wine_activate <window>       makes a window the foreground window (the window manager says so)
#   wine_target <window>         in front, until the Watcher has seen it (see there)
#   wine_notepad_save <window> <file> [<expected file>]
#                                Ctrl+S; returns once the file has been written
#   wine_notepad_close <window>  Alt+F4, until the window is gone
#   wine_kazelo_start            kazelo.exe from $KAZELO_DIR (C:\kazelo), with its debug trace
#   wine_kazelo_close <when>     Alt+F4 to Kazelo: ok when it ends within 10 s, else fail
#   wine_paste <window> <button> the window in front, a real click on the button; returns once
#                                the delivery has ended
# Every wine call runs under `timeout`, so that a hung program ends the test. WINE_DRIVE is the
# prefix's drive C:.
# WINE_DESKTOP ("<name>,<width>x<height>"), when set before the programs start, runs them in a
# virtual desktop of Wine's own (one X window): Wine then places the windows, draws their
# frames and moves the keyboard focus among them as Windows does, the window manager only
# around the desktop. Activation is then a click on the window's title bar.

[[ -z ${_E2E_WINE_LOADED:-} ]] || return 0
_E2E_WINE_LOADED=1
source "$(dirname "${BASH_SOURCE[0]}")/x11_kazelo.sh"

WINE_DESKTOP=""

# The command that starts a Windows program, in the virtual desktop when one is asked for:
# _WINE_RUN := its words, the program and its arguments to follow.
_wine_run_words() {
    _WINE_RUN=(wine)
    [[ -z $WINE_DESKTOP ]] || _WINE_RUN+=(explorer "/desktop=$WINE_DESKTOP")
}

wine_use() {  # <prefix>
    export WINEPREFIX=$1
    export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    unset LANGUAGE
    WINE_DRIVE=$WINEPREFIX/drive_c
}

wine_stage() {  # <build> <prefix> [<file>...]
    local build=$1 prefix=$2 file
    shift 2
    for file in "$build/kazelo.exe" "$build/tests/clipboard_tool.exe"; do
        [[ -f $file ]] || e2e_abort "no $file: run scripts/build-windows.sh first"
    done
    x11_start || e2e_abort "the desktop did not start"
    wine_use "$prefix"
    e2e_on_exit wine_stop
    mkdir -p "$WINE_DRIVE/kazelo" "$WINE_DRIVE/work"
    cp "$build/kazelo.exe" "$@" "$WINE_DRIVE/kazelo/"
    cp "$build/tests/clipboard_tool.exe" "$WINE_DRIVE/work/"
}

wine_stop() {
    [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]] || return 0
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    timeout 30 wineserver -w >/dev/null 2>&1 || true
}

# Searched again and again rather than with `xdotool search --sync`, which gives up when a window
# vanishes in the middle of its walk (Wine makes and drops helper windows while a program starts).
_wine_window_named() {  # <title regex>
    _WINE_WINDOW=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [[ -n $_WINE_WINDOW ]]
}
wine_find_window() {  # <title regex>
    try_for 60 _wine_window_named "$1" || return 1
    echo "$_WINE_WINDOW"
}

# --- Notepad --------------------------------------------------------------------------------
wine_notepad_start() {  # <name> <x> <y> [<printf bytes>]
    local name=$1
    NOTEPAD_FILE=$WINE_DRIVE/work/$name
    # shellcheck disable=SC2059  # the bytes are a printf format by design
    printf -- "${4:-}" >"$NOTEPAD_FILE"
    _wine_run_words
    (cd "$WINE_DRIVE/work" && exec timeout 900 "${_WINE_RUN[@]}" notepad "C:\\work\\$name" \
        >/dev/null 2>&1) &
    NOTEPAD=$(wine_find_window "^${name//./\\.} - メモ帳\$") ||
        { fail "Notepad shows no window for $name within 60 s"; return 1; }
    # In Wine's desktop Wine places it (a move from outside would pass Wine by).
    [[ -n $WINE_DESKTOP ]] ||
        timeout 20 xdotool windowsize --sync "$NOTEPAD" 560 300 windowmove --sync "$NOTEPAD" "$2" "$3"
}

wine_activate() {  # <window>
    if [[ -z $WINE_DESKTOP ]]; then
        timeout 20 xdotool windowactivate --sync "$1"
        return
    fi
    # The middle of the title bar that Wine draws at the top of the window; not when the window
    # has the focus already (two clicks there in a row maximize it).
    ! x11_focus_is "$1" || return 0
    local x y
    read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4}
        /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} END {print x + int(w / 2), y + 8}')
    # A synced move to where the pointer already is waits for a motion that never comes.
    [[ $(xdotool getmouselocation) == "x:$x y:$y "* ]] || xdotool mousemove --sync "$x" "$y"
    xdotool click 1
    try_for 10 x11_focus_is "$1"
}

# In auto mode the Watcher has seen the window once Kazelo's status line names it; in fixed mode
# that look shows nowhere (kazelo_watcher_cycles). The paste after it is what the test checks.
wine_target() {  # <window>
    wine_activate "$1"
    if kazelo_fixed; then
        kazelo_watcher_cycles 4
    else
        try_for 10 _wine_status_names_notepad "$1" ||
            echo "  (the status line reads '$(kazelo_status)' 10 s after '$(xdotool getwindowname "$1")' came to the front)"
    fi
}
# Notepad is titled "(無題) - メモ帳" until its file is loaded; a Watcher that took it then keeps
# showing that title (it reads a title when the target changes).
_wine_status_names_notepad() {  # <window>
    x11_status_shows_window "$1" ||
        [[ $(kazelo_status) == "(無題) - メモ帳" && $(xdotool getwindowname "$1") == *" - メモ帳" ]]
}

_wine_file_changed() {  # <file> <time before>
    [[ $(stat -c %y "$1") != "$2" ]]
}
# Notepad keeps the code page it opened with. Given the expected bytes, waits a little for the
# file to hold them (the write may still be under way when the file's time changes); the
# caller compares.
wine_notepad_save() {  # <window> <file> [<expected file>]
    local before
    before=$(stat -c %y "$2")
    wine_activate "$1"
    xdotool key --clearmodifiers ctrl+s
    wait_for 10 "Notepad saving $(basename "$2") after Ctrl+S" _wine_file_changed "$2" "$before" ||
        return 1
    [[ -z ${3:-} ]] || try_for 5 cmp -s "$3" "$2" || true
}

_wine_window_gone() {  # <window>
    ! xwininfo -id "$1" >/dev/null 2>&1
}
wine_notepad_close() {  # <window>
    wine_activate "$1"
    xdotool key --clearmodifiers alt+F4
    wait_for 10 "Notepad closing after Alt+F4" _wine_window_gone "$1"
}

# --- Kazelo ---------------------------------------------------------------------------------
# Started in its folder, as a double click in Explorer starts it; its settings file lies beside.
wine_kazelo_start() {
    KAZELO_MAP=$KAZELO_DIR/widget-map
    KAZELO_LOG=$KAZELO_DIR/kazelo.log
    rm -f "$KAZELO_MAP"
    # KAZELO_DEBUG: a line for each step of a delivery, so that its end can be waited for.
    _wine_run_words
    (cd "$KAZELO_DIR" && KAZELO_WIDGET_MAP='C:\kazelo\widget-map' KAZELO_DEBUG=1 \
        exec timeout 900 "${_WINE_RUN[@]}" kazelo.exe >>"$KAZELO_LOG" 2>&1) &
    KAZELO_PID=$!
    KAZELO_WINDOW=$(wine_find_window '^Kazelo - Ver 0\.31$') ||
        { fail "Kazelo shows no window: $(cat "$KAZELO_LOG")"; return 1; }
    # In Wine's desktop the command above hands kazelo.exe to the desktop's process and ends:
    # Kazelo's process is the one its window names.
    if [[ -n $WINE_DESKTOP ]]; then
        KAZELO_PID=$(xdotool getwindowpid "$KAZELO_WINDOW") ||
            { fail "Kazelo's window names no process"; return 1; }
    fi
    wait_for 20 "a widget map with Kazelo's status line" kazelo_map_has StatusBar1Panel || return 1
    [[ -n $WINE_DESKTOP ]] ||
        wait_for 10 "openbox's frame around Kazelo's window" x11_kazelo_framed
}

# Closes Kazelo as the user does (Alt+F4 to its window); it must end within 10 s, settings
# written. A Kazelo that hangs is ended here and counts as a failure.
wine_kazelo_close() {  # <when>
    wine_activate "$KAZELO_WINDOW" && xdotool key --clearmodifiers alt+F4
    end_wait "$KAZELO_PID" 10 Kazelo "Alt+F4 ($1)"
    if (($? != 124)); then
        ok "Kazelo ends when closed ($1)"
    else
        fail "Kazelo ends when closed ($1)"
    fi
}

# One insertion: the target in front, then a real click on the button; returns once the
# delivery has ended (it waits for the target's focus and for Notepad to read the clipboard,
# which takes a moment under Wine).
wine_paste() {  # <target window> <button>
    local before
    wine_target "$1"
    before=$(kazelo_deliveries_begun)
    # Off the button first: `xdotool mousemove --sync` onto the place where the pointer already
    # is waits for a motion that never comes.
    xdotool mousemove 1000 740
    x11_kazelo_click "$2"
    wait_for 20 "the end of the delivery of $2" kazelo_deliveries_over "$before" 1
}
