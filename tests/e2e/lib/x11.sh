# A private X11 desktop for the end-to-end tests, the benches and the demo: Xvfb with a window
# manager, and an editor on it.
#
#   x11_start [--no-wm | --wm openbox|fluxbox|icewm|none]
#                                 Xvfb 1024x768x24 on a free display with that window manager
#                                 (openbox unless told); exports DISPLAY, X11_WM, X11_DIR; sets
#                                 X11_XVFB_PID; x11_stop runs when the script ends
#   x11_stop                      ends everything started here (by process id)
#   x11_activate <window>         makes the window the one the user works in, as a click on it
#                                 does: activated through the window manager, or without one
#                                 raised and given the focus
#   x11_window_sync <window> <s>  waits up to <s> seconds for the window's program to answer a
#                                 _NET_WM_PING: it has then read every event the X server sent
#                                 it before (a move, a click); returns 1 when it does not
#   x11_editor_start <file>       the editor named by $EDITOR_KIND (featherpad, the default, a Qt
#                                 editor; mousepad, a GTK 3 one) on <file>, focused; sets
#                                 X11_EDITOR_WINDOW, X11_EDITOR_PID, X11_EDITOR_FILE
#   x11_editor_adopt <pid> <window> <file>
#                                 another program's window (a terminal, a browser) becomes the
#                                 editor the calls below act on
#   x11_editor_focus              gives the editor the keyboard focus again
#   x11_editor_modified           the editor's title marks its text modified ("*")
#   x11_editor_save               Ctrl+S to the editor; returns once the file was written (else
#                                 says so on stderr and returns 1: the file's check tells)
#   x11_editor_close              ends the editor
#   x11_editor_keep <name>        remembers the editor under <name>, so that another can start
#   x11_editor_use <name>         makes the remembered editor the one the calls above act on
#   x11_keys_quiet <s> <bound s> [keysym...]
#                                 waits until exactly the given keys are down (none unless
#                                 given) for <s> seconds on end; returns 1 after <bound> s
#   x11_chords_watch <n> <bound s>, x11_chords_wait
#                                 counts Kazelo's Ctrl+V chords in the background from now on;
#                                 waits until <n> were typed, all keys up (see there)
#   x11_wm_signal <STOP|CONT>     stops the window manager, or lets it go on (nothing without
#                                 one): a manager that is slow to handle what it holds
#
# HOME and the XDG folders point into X11_DIR, so no user settings are read and nothing is left
# behind; the session bus is cut off, so FeatherPad never hands files to another copy.

[[ -z ${_E2E_X11_LOADED:-} ]] || return 0
_E2E_X11_LOADED=1
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"
source "$(dirname "${BASH_SOURCE[0]}")/editor.sh"

X11_DIR=""
X11_WM=""
X11_XVFB_PID=""
_X11_WM_PID=""
X11_EDITOR_PID=""
X11_EDITOR_WINDOW=""
X11_EDITOR_FILE=""

# A _NET_WM_PING to the window; the program answers it (to the root) in the order of its
# events. Through libX11 from Python, no extra package.
_X11_PING_PY='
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
    sys.exit("x11_window_sync: no display")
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
x11_window_sync() {  # <window> <seconds>
    /usr/bin/python3 -c "$_X11_PING_PY" "$1" "$2"
}

# The window manager is ready once it names its check window on the root and has adopted the
# screen: it publishes its client list and work area then (openbox, fluxbox and icewm all do,
# after the check window).
_x11_wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' &&
        ! xprop -root _NET_CLIENT_LIST _NET_WORKAREA | grep -q 'not found'
}

# One try on a free display; says why it failed on stderr.
_x11_start_once() {
    # Xvfb writes the display number to the descriptor once it accepts connections.
    : >"$X11_DIR/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$X11_DIR/display" \
        >"$X11_DIR/xvfb.log" 2>&1 &
    X11_XVFB_PID=$!
    try_for 10 test -s "$X11_DIR/display" ||
        { echo "x11.sh: Xvfb did not start: $(cat "$X11_DIR/xvfb.log")" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$X11_DIR/display")"
    try_for 10 xprop -root -len 0 _NET_SUPPORTED ||
        { echo "x11.sh: display $DISPLAY does not answer" >&2; return 1; }

    local wm_command=()
    case $X11_WM in
        openbox) wm_command=(openbox --sm-disable) ;;
        fluxbox) wm_command=(fluxbox -no-slit -no-toolbar) ;;
        icewm) wm_command=(icewm --replace) ;;
        none) return 0 ;;
    esac
    "${wm_command[@]}" >"$X11_DIR/wm.log" 2>&1 &
    _X11_WM_PID=$!
    try_for 10 _x11_wm_ready || {
        echo "x11.sh: $X11_WM did not adopt the screen within 10 s (no check window, client" \
            "list or work area on the root): $(cat "$X11_DIR/wm.log")" >&2
        return 1
    }
}

x11_start() {
    local wm=openbox
    case "${1:-}" in
        --no-wm) wm=none ;;
        --wm) wm=${2:?window manager} ;;
    esac
    case $wm in
        openbox | fluxbox | icewm | none) ;;
        *) fail "x11_start: unknown window manager $wm"; return 1 ;;
    esac

    X11_DIR=$(mktemp -d /tmp/kazelo-desktop.XXXXXX) || return 1
    export HOME="$X11_DIR/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    export XDG_CACHE_HOME="$HOME/.cache"
    export XDG_DATA_HOME="$HOME/.local/share"
    export XDG_RUNTIME_DIR="$X11_DIR/runtime"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
    editor_config

    e2e_on_exit x11_stop

    X11_WM=$wm
    # Several desktops may start at once on this machine (other tests); a start that loses a
    # race for a display is retried on another.
    local attempt
    for attempt in 1 2 3; do
        _x11_start_once && break
        _x11_kill "$_X11_WM_PID"
        _x11_kill "$X11_XVFB_PID"
        _X11_WM_PID=""
        X11_XVFB_PID=""
        if ((attempt == 3)); then
            fail "an X display with $wm could not be started (three tries; the reasons above)"
            return 1
        fi
        sleep 1
    done
    export X11_WM X11_DIR
}

_x11_kill() {
    local pid=$1
    [[ -n $pid ]] || return 0
    kill "$pid" 2>/dev/null || return 0
    try_for 3 _x11_gone "$pid" || kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 0
}
_x11_gone() { ! kill -0 "$1" 2>/dev/null; }

x11_stop() {
    local kept
    if [[ -n $X11_DIR ]]; then
        for kept in "$X11_DIR"/editor.*; do
            [[ -f $kept ]] && _x11_kill "$(cut -d' ' -f1 "$kept")"
        done
    fi
    x11_editor_close
    _x11_kill "$_X11_WM_PID"
    _X11_WM_PID=""
    _x11_kill "$X11_XVFB_PID"
    X11_XVFB_PID=""
    if [[ -n $X11_DIR && -d $X11_DIR ]]; then rm -rf "$X11_DIR"; fi
    X11_DIR=""
}

x11_activate() {  # <window>
    if [[ $X11_WM == none ]]; then
        xdotool windowraise "$1" windowfocus --sync "$1"
    else
        xdotool windowactivate --sync "$1"
    fi
}

# --- the editor ------------------------------------------------------------------------------
# Its state is kept in X11_DIR/editor too, for x11_editor_keep and x11_editor_use, and so that
# x11_stop ends every editor started.
_x11_editor_load() {
    [[ -n $X11_DIR && -f $X11_DIR/editor ]] || return 0
    read -r X11_EDITOR_PID X11_EDITOR_WINDOW X11_EDITOR_FILE <"$X11_DIR/editor"
}

x11_editor_adopt() {  # <pid> <window> <file>
    X11_EDITOR_PID=$1
    X11_EDITOR_WINDOW=$2
    X11_EDITOR_FILE=$3
    echo "$1 $2 $3" >"$X11_DIR/editor"
    export X11_EDITOR_PID X11_EDITOR_WINDOW X11_EDITOR_FILE
}

x11_editor_close() {
    _x11_editor_load
    _x11_kill "$X11_EDITOR_PID"
    X11_EDITOR_PID=""
    X11_EDITOR_WINDOW=""
    [[ -z $X11_DIR ]] || rm -f "$X11_DIR/editor"
}

x11_editor_keep() {  # <name>
    _x11_editor_load
    [[ -f $X11_DIR/editor ]] && cp "$X11_DIR/editor" "$X11_DIR/editor.$1"
}

x11_editor_use() {  # <name>
    cp "$X11_DIR/editor.$1" "$X11_DIR/editor" || return 1
    _x11_editor_load
}

x11_editor_focus() {
    _x11_editor_load
    [[ -n $X11_EDITOR_WINDOW ]] || { fail "x11_editor_focus: no editor"; return 1; }
    x11_activate "$X11_EDITOR_WINDOW"
}

x11_editor_modified() {
    xdotool getwindowname "$X11_EDITOR_WINDOW" | grep -q '^\*'
}

_x11_title_names() {  # <window> <text>
    xdotool getwindowname "$1" | grep -qF -- "$2"
}

x11_editor_start() {  # <file>
    local file=$1 name
    [[ -e $file ]] || : >"$file"
    X11_EDITOR_FILE=$(realpath "$file")
    case ${EDITOR_KIND:-featherpad} in
        featherpad)
            QT_QPA_PLATFORM=xcb featherpad --standalone "$X11_EDITOR_FILE" \
                >"$X11_DIR/editor.log" 2>&1 &
            ;;
        mousepad)
            GSETTINGS_BACKEND=memory GDK_BACKEND=x11 mousepad --disable-server "$X11_EDITOR_FILE" \
                >"$X11_DIR/editor.log" 2>&1 &
            ;;
        *) fail "x11_editor_start: unknown editor $EDITOR_KIND"; return 1 ;;
    esac
    X11_EDITOR_PID=$!
    echo "$X11_EDITOR_PID 0 $X11_EDITOR_FILE" >"$X11_DIR/editor"
    X11_EDITOR_WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --pid "$X11_EDITOR_PID" |
        head -n1)
    [[ -n $X11_EDITOR_WINDOW ]] ||
        { fail "the editor shows no window: $(cat "$X11_DIR/editor.log")"; return 1; }
    x11_editor_adopt "$X11_EDITOR_PID" "$X11_EDITOR_WINDOW" "$X11_EDITOR_FILE"
    # The title carries the file's name once the file is loaded.
    name=$(basename "$X11_EDITOR_FILE")
    try_for 10 _x11_title_names "$X11_EDITOR_WINDOW" "$name" || {
        fail "the editor's title does not name $name within 10 s:" \
            "'$(xdotool getwindowname "$X11_EDITOR_WINDOW")'"
        return 1
    }
    x11_editor_focus
}

_x11_file_changed() {  # <file> <time before>
    [[ $(stat -c %y "$1") != "$2" ]]
}

x11_editor_save() {
    _x11_editor_load
    local before
    before=$(stat -c %y "$X11_EDITOR_FILE" 2>/dev/null)
    x11_editor_focus || return 1
    xdotool key --clearmodifiers ctrl+s
    try_for 10 _x11_file_changed "$X11_EDITOR_FILE" "$before" ||
        { echo "x11_editor_save: the editor did not save $X11_EDITOR_FILE" >&2; return 1; }
    # The title loses its "*" once the save is complete.
    try_for 5 eval '! x11_editor_modified' || {
        echo "x11_editor_save: the editor's title still marks its text modified 5 s after the" \
            "save" >&2
        return 1
    }
}

# --- the keyboard ------------------------------------------------------------------------------
# The keyboard state of the X server, read through libX11 from Python (no extra package): the
# start of the two scripts below, which open the display as d.
_X11_KEYS_PY='
import ctypes, sys, time
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XQueryKeymap.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
x.XStringToKeysym.restype = ctypes.c_ulong
x.XStringToKeysym.argtypes = [ctypes.c_char_p]
x.XKeysymToKeycode.restype = ctypes.c_ubyte
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
d = x.XOpenDisplay(None)
'

# A delivery holds Ctrl+V for 100 ms; keys of the test's own (a save's Ctrl+S) pressed during it
# would mix with its chord.
_X11_QUIET_PY="$_X11_KEYS_PY"'
if not d:
    sys.exit("x11_keys_quiet: no display")
quiet, bound = float(sys.argv[1]), float(sys.argv[2])
held = {x.XKeysymToKeycode(d, x.XStringToKeysym(k.encode())) for k in sys.argv[3:]}
def down():
    keys = ctypes.create_string_buffer(32)
    x.XQueryKeymap(d, keys)
    return {i * 8 + b for i in range(32) for b in range(8) if keys.raw[i] >> b & 1}
end = time.monotonic() + bound
since = None
while True:
    now = time.monotonic()
    if down() == held:
        since = now if since is None else since
        if now - since >= quiet:
            sys.exit(0)
    else:
        since = None
    if now > end:
        sys.exit("keys down after %gs: %s (expected only %s)" % (bound, sorted(down()), sorted(held)))
    time.sleep(0.01)
'
x11_keys_quiet() {  # <seconds> <bound seconds> [keysym...]
    /usr/bin/python3 -c "$_X11_QUIET_PY" "$@"
}

# x11_chords_watch <n> <bound s>: from now on, in the background, counts the chords Kazelo
# types (V going down; a delivery holds Ctrl+V for 100 ms, looked at every 5 ms) until <n> were
# typed and every key is up again, for <bound> seconds at most. x11_chords_wait then waits for
# that: after it, no delivery of those clicks can still be typing, so a save's Ctrl+S cannot mix
# with a chord (keys up for a while alone do not say so: a delivery waits with the keys up for a
# slow target to read the clipboard). Returns 1, saying how many chords came, when not all came
# in time.
_X11_CHORDS_PY="$_X11_KEYS_PY"'
if not d:
    sys.exit("x11_chords_watch: no display")
want, bound = int(sys.argv[1]), float(sys.argv[2])
v = x.XKeysymToKeycode(d, x.XStringToKeysym(b"v"))
keys = ctypes.create_string_buffer(32)
end = time.monotonic() + bound
count, was = 0, False
while time.monotonic() < end:
    x.XQueryKeymap(d, keys)
    down = keys.raw[v // 8] >> (v % 8) & 1
    if down and not was:
        count += 1
    was = down
    if count >= want and not any(keys.raw):
        sys.exit(0)
    time.sleep(0.005)
sys.exit("%d of %d chords typed within %gs" % (count, want, bound))
'
_X11_CHORDS_PID=""
_X11_CHORDS_BOUND=0
x11_wm_signal() {  # <STOP|CONT>
    [[ -z $_X11_WM_PID ]] || kill -"$1" "$_X11_WM_PID"
}

x11_chords_watch() {  # <n> <bound seconds>
    /usr/bin/python3 -c "$_X11_CHORDS_PY" "$1" "$2" 2>"$X11_DIR/chords" &
    _X11_CHORDS_PID=$!
    _X11_CHORDS_BOUND=${2%.*}
}
x11_chords_wait() {
    [[ -n $_X11_CHORDS_PID ]] || return 0
    end_wait "$_X11_CHORDS_PID" $((_X11_CHORDS_BOUND + 10)) "the chord counter" \
        "its bound of $_X11_CHORDS_BOUND s"
    local status=$?
    _X11_CHORDS_PID=""
    ((status == 0)) || echo "  note: $(cat "$X11_DIR/chords")"
    return $status
}
