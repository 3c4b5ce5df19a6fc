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
#   wait_until <s> <what> <cmd...> waits up to <s> seconds for the command to succeed; else says
#                                  "<what> did not come within <s> s" on stderr and returns 1
#   window_sync <window> <s>       waits up to <s> seconds for the window's program to answer a
#                                  _NET_WM_PING: it has then read every event the X server sent
#                                  it before (a move, a click)
#   end_wait <pid> <s> <who> <after what>
#                                  reaps a background process once it ends, within <s> seconds,
#                                  and returns its exit status; one still running then is
#                                  killed, "<who> did not end within <s> s after <after what>"
#                                  goes to stderr, and it returns 124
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

wait_until() {  # <seconds> <what> <command...>
    local seconds=$1 what=$2
    shift 2
    _desktop_wait $((seconds * 10)) "$@" && return 0
    echo "$what did not come within $seconds s" >&2
    return 1
}

# A _NET_WM_PING to the window; the program answers it (to the root) in the order of its
# events. Through libX11 from Python, no extra package.
_DESKTOP_PING_PY='
import ctypes, sys, time
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
if not d:
    sys.exit("window_sync: no display")
window, bound = int(sys.argv[1], 0), float(sys.argv[2])
root = x.XDefaultRootWindow(d)
protocols = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
ping = x.XInternAtom(d, b"_NET_WM_PING", 0)
# The answer goes to the root, for StructureNotify (Qt) or SubstructureNotify (the standard).
x.XSelectInput(d, root, 1 << 17 | 1 << 19)
stamp = int(time.monotonic() * 1000) & 0x7fffffff
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = window
e.xclient.message_type = protocols
e.xclient.format = 32
e.xclient.data[:] = [ping, stamp, window, 0, 0]
x.XSendEvent(d, window, 0, 0, ctypes.byref(e))
x.XFlush(d)
end = time.monotonic() + bound
while time.monotonic() < end:
    while x.XPending(d):
        x.XNextEvent(d, ctypes.byref(e))
        c = e.xclient
        if e.type == 33 and c.message_type == protocols and c.data[0] == ping and c.data[1] == stamp:
            sys.exit(0)
    time.sleep(0.01)
sys.exit("window 0x%x did not answer a _NET_WM_PING within %g s" % (window, bound))
'
window_sync() {  # <window> <seconds>
    /usr/bin/python3 -c "$_DESKTOP_PING_PY" "$1" "$2"
}

# Every wait on a background process goes through here, so that one that hangs is named and
# ended instead of holding the test until CTest's timeout.
end_wait() {  # <pid> <seconds> <who> <after what>
    local pid=$1 seconds=$2 i
    for ((i = 0; i < seconds * 10; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null
            return
        fi
        sleep 0.1
    done
    echo "$3 did not end within $seconds s after $4; killed" >&2
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 124
}

# The window manager is ready once it names its check window on the root and has adopted the
# screen: it publishes its client list and work area then (openbox, fluxbox and icewm all do,
# after the check window).
_desktop_wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' &&
        ! xprop -root _NET_CLIENT_LIST _NET_WORKAREA | grep -q 'not found'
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
        _desktop_fail "$DESKTOP_WM did not adopt the screen within 10 s (no check window," \
            "client list or work area on the root): $(cat "$DESKTOP_DIR/wm.log")" || return 1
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
