# A private virtual desktop for end-to-end tests. Source it from bash:
#
#   source scripts/e2e/desktop.sh
#   desktop_start [--no-wm | --wm openbox|fluxbox|icewm|none]
#                                  Xvfb 1024x768x24 on a free display with that window manager
#                                  (openbox unless told); exports DISPLAY, DESKTOP_WM, DESKTOP_DIR
#   editor_start <file>            the editor named by $EDITOR_KIND (featherpad, the default, a
#                                  Qt editor; mousepad, a GTK 3 one) on <file>, focused; prints
#                                  its window id and sets
#                                  EDITOR_WINDOW, EDITOR_PID, EDITOR_FILE (also kept in
#                                  DESKTOP_DIR, so `w=$(editor_start f)` works as well)
#   editor_focus                   gives the editor the keyboard focus again
#   editor_save                    Ctrl+S to the editor; returns once the file was written
#   editor_close                   ends the editor
#   editor_keep <name>             remembers the editor under <name>, so that another can start
#   editor_use <name>              makes the remembered editor the one the calls above act on
#   desktop_stop                   ends everything started here; desktop_start installs it as
#                                  the EXIT trap (a script with its own EXIT trap calls it there)
#
# HOME and the XDG directories point into DESKTOP_DIR, so no user settings are read and nothing
# is left behind; the session bus is cut off, so FeatherPad never hands files to another copy.

DESKTOP_DIR=""
DESKTOP_WM=""
_DESKTOP_XVFB_PID=""
_DESKTOP_WM_PID=""
EDITOR_PID=""
EDITOR_WINDOW=""
EDITOR_FILE=""

_desktop_fail() {
    echo "desktop.sh: $*" >&2
    return 1
}

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed.
_desktop_wait() {
    local tenths=$1
    shift
    local i
    for ((i = 0; i < tenths; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# The window manager is ready once it names its check window on the root.
_desktop_wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# FeatherPad must save exactly what was typed or pasted: no added final newline, no trailing
# spaces removed, no replacements, and Ctrl+S must write even an unmodified document so that
# editor_save can wait for the write.
_desktop_editor_config() {
    mkdir -p "$XDG_CONFIG_HOME/featherpad"
    cat >"$XDG_CONFIG_HOME/featherpad/fp.conf" <<'EOF'
[text]
appendEmptyLine=false
autoBracket=false
autoReplace=false
autoSave=false
removeTrailingSpaces=false
saveUnmodified=true
saveLastFilesList=false
recentOpened=false
skipNonText=false
spellCheckFromStart=false

[window]
closeWithLastTab=true
openInWindows=false
position=none
startSize=@Size(640 420)
size=@Size(640 420)
EOF
}

_desktop_start_once() {
    # Xvfb writes the display number to the descriptor once it accepts connections.
    : >"$DESKTOP_DIR/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$DESKTOP_DIR/display" \
        >"$DESKTOP_DIR/xvfb.log" 2>&1 &
    _DESKTOP_XVFB_PID=$!
    _desktop_wait 100 test -s "$DESKTOP_DIR/display" ||
        _desktop_fail "Xvfb did not start: $(cat "$DESKTOP_DIR/xvfb.log")" || return 1
    export DISPLAY=":$(head -n1 "$DESKTOP_DIR/display")"
    _desktop_wait 100 xprop -root -len 0 _NET_SUPPORTED ||
        _desktop_fail "display $DISPLAY does not answer" || return 1

    local wm_command=()
    case $DESKTOP_WM in
        openbox) wm_command=(openbox --sm-disable) ;;
        fluxbox) wm_command=(fluxbox -no-slit -no-toolbar) ;;
        icewm) wm_command=(icewm --replace) ;;
        none) return 0 ;;
        *) _desktop_fail "unknown window manager $DESKTOP_WM" || return 1 ;;
    esac
    "${wm_command[@]}" >"$DESKTOP_DIR/wm.log" 2>&1 &
    _DESKTOP_WM_PID=$!
    _desktop_wait 100 _desktop_wm_ready ||
        _desktop_fail "$DESKTOP_WM did not start: $(cat "$DESKTOP_DIR/wm.log")" || return 1
    # Let the manager finish adopting the screen before windows come.
    sleep 0.3
}

desktop_start() {
    local wm=openbox
    case "${1:-}" in
        --no-wm) wm=none ;;
        --wm) wm=${2:?window manager} ;;
    esac

    DESKTOP_DIR=$(mktemp -d /tmp/kazelo-desktop.XXXXXX) || return 1
    export HOME="$DESKTOP_DIR/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    export XDG_CACHE_HOME="$HOME/.cache"
    export XDG_DATA_HOME="$HOME/.local/share"
    export XDG_RUNTIME_DIR="$DESKTOP_DIR/runtime"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    _desktop_editor_config

    trap desktop_stop EXIT

    DESKTOP_WM=$wm
    # Several desktops may start at once on this machine (other tests); a start that loses a
    # race for a display is retried on another.
    local attempt
    for attempt in 1 2 3; do
        _desktop_start_once && break
        _desktop_kill "$_DESKTOP_WM_PID"
        _desktop_kill "$_DESKTOP_XVFB_PID"
        _DESKTOP_WM_PID=""
        _DESKTOP_XVFB_PID=""
        [[ $attempt -lt 3 ]] || return 1
        sleep 1
    done
    export DESKTOP_WM DESKTOP_DIR
}

_desktop_kill() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill "$pid" 2>/dev/null || return 0
    _desktop_wait 30 bash -c "! kill -0 $pid" || kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 0
}

# Reads the editor's state back, for calls after `$(editor_start ...)` ran in a subshell.
_editor_load() {
    [[ -n $DESKTOP_DIR && -f $DESKTOP_DIR/editor ]] || return 0
    read -r EDITOR_PID EDITOR_WINDOW EDITOR_FILE <"$DESKTOP_DIR/editor"
}

editor_close() {
    _editor_load
    _desktop_kill "$EDITOR_PID"
    EDITOR_PID=""
    EDITOR_WINDOW=""
    [[ -z $DESKTOP_DIR ]] || rm -f "$DESKTOP_DIR/editor"
}

editor_keep() {
    _editor_load
    [[ -f $DESKTOP_DIR/editor ]] && cp "$DESKTOP_DIR/editor" "$DESKTOP_DIR/editor.$1"
}

editor_use() {
    cp "$DESKTOP_DIR/editor.$1" "$DESKTOP_DIR/editor" || return 1
    _editor_load
}

desktop_stop() {
    local kept
    for kept in "$DESKTOP_DIR"/editor.*; do
        [[ -f $kept ]] && _desktop_kill "$(cut -d' ' -f1 "$kept")"
    done
    editor_close
    _desktop_kill "$_DESKTOP_WM_PID"
    _DESKTOP_WM_PID=""
    _desktop_kill "$_DESKTOP_XVFB_PID"
    _DESKTOP_XVFB_PID=""
    if [[ -n $DESKTOP_DIR && -d $DESKTOP_DIR ]]; then rm -rf "$DESKTOP_DIR"; fi
    DESKTOP_DIR=""
}

editor_focus() {
    _editor_load
    [[ -n $EDITOR_WINDOW ]] || _desktop_fail "no editor" || return 1
    if [[ $DESKTOP_WM == none ]]; then
        xdotool windowraise "$EDITOR_WINDOW" windowfocus --sync "$EDITOR_WINDOW"
    else
        xdotool windowactivate --sync "$EDITOR_WINDOW"
    fi
}

editor_start() {
    local file=$1
    [[ -e $file ]] || : >"$file"
    EDITOR_FILE=$(realpath "$file")
    case ${EDITOR_KIND:-featherpad} in
        featherpad)
            QT_QPA_PLATFORM=xcb featherpad --standalone "$EDITOR_FILE" \
                >"$DESKTOP_DIR/editor.log" 2>&1 &
            ;;
        mousepad)
            GSETTINGS_BACKEND=memory GDK_BACKEND=x11 mousepad --disable-server "$EDITOR_FILE" \
                >"$DESKTOP_DIR/editor.log" 2>&1 &
            ;;
        *) _desktop_fail "unknown editor $EDITOR_KIND" || return 1 ;;
    esac
    EDITOR_PID=$!
    echo "$EDITOR_PID 0 $EDITOR_FILE" >"$DESKTOP_DIR/editor"
    EDITOR_WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --pid "$EDITOR_PID" |
        head -n1)
    [[ -n $EDITOR_WINDOW ]] ||
        _desktop_fail "the editor shows no window: $(cat "$DESKTOP_DIR/editor.log")" ||
        return 1
    echo "$EDITOR_PID $EDITOR_WINDOW $EDITOR_FILE" >"$DESKTOP_DIR/editor"
    # The title carries the file's name once the file is loaded.
    _desktop_wait 100 bash -c "xdotool getwindowname $EDITOR_WINDOW | grep -qF -- '$(basename "$EDITOR_FILE")'" ||
        _desktop_fail "the editor's title does not name $(basename "$EDITOR_FILE") within 10 s:" \
            "'$(xdotool getwindowname "$EDITOR_WINDOW")'" || return 1
    editor_focus || return 1
    export EDITOR_PID EDITOR_WINDOW EDITOR_FILE
    echo "$EDITOR_WINDOW"
}

editor_save() {
    _editor_load
    local before
    before=$(stat -c %y "$EDITOR_FILE" 2>/dev/null)
    editor_focus || return 1
    xdotool key --clearmodifiers ctrl+s
    _desktop_wait 100 bash -c "[[ \"\$(stat -c %y '$EDITOR_FILE')\" != '$before' ]]" ||
        _desktop_fail "the editor did not save $EDITOR_FILE" || return 1
    # The title loses its "*" once the save is complete.
    _desktop_wait 50 bash -c "! xdotool getwindowname $EDITOR_WINDOW | grep -q '^\*'" ||
        _desktop_fail "the editor's title still marks its text modified 5 s after the save"
}
