# Driving a running Kazelo with real clicks. Source after scripts/e2e/desktop.sh.
#
#   e2e_stage [<desktop_start args>]     the usual stage: e2e_desktop, e2e_editor_left and
#                                        kazelo_start_right (needs `exe`, Kazelo's executable)
#   e2e_desktop [<desktop_start args>]   a private desktop and the work folder: sets `work`,
#                                        Kazelo's folder is $work/kazelo
#   e2e_editor_left                      the editor ($EDITOR_KIND) on $work/out.txt, at the left
#   kazelo_start_right                   Kazelo from $work/kazelo, placed at the right by its
#                                        settings file (a [POSITION] section added to it)
#   kazelo_start <executable> <folder>   copies Kazelo into <folder> (its settings file goes
#                                        beside it), starts it, waits until its window is shown
#                                        (framed, with a window manager) and its widget map is
#                                        written; sets KAZELO_WINDOW, KAZELO_PID
#   kazelo_click <name> [<mouse button>] real mouse click (button 1 unless told) on the named
#                                        control or on a page selector "PageControlN.I"; returns
#                                        once the click is sent (what it changes is waited for
#                                        by the caller)
#   click_run <gap s> <repeat> <name>... real clicks on the named controls in one xdotool run,
#                                        <gap> seconds apart (0: none), <repeat> clicks each (2:
#                                        a double click, 70 ms apart)
#   kazelo_page <main> [<sub>]           shows a tab page and one of its sub-pages; returns once
#                                        the widget map shows the pages laid out
#   kazelo_popup_wait <shown|gone>       waits for a drop-down list of Kazelo's to show or go
#   kazelo_close                         closes the window as the user does (Alt+F4 / WM_DELETE);
#                                        a Kazelo that does not end within 10 s is a failure
#   kazelo_end_wait <what>               waits up to 10 s for Kazelo's process to end; else a
#                                        failure, and the process is killed
#   target_editor                        makes the editor the paste target: in front until the
#                                        status line shows its title (the Watcher took it)
#   kazelo_status                        prints the status line's text (UTF-8)
#   kazelo_text <control>                the same for another control whose text the map
#                                        carries (the mode button ApChengeBtn)
#   kazelo_mode_click                    a click on the mode button, waited for until taken
#   kazelo_status_wait <text>            waits up to 5 s for the status line to contain <text>
#   watcher_cycles <n>                   lets <n> of the Watcher's 150 ms cycles pass, for a look
#                                        of its that shows nowhere (see there)
#   keys_quiet <s> <bound s> [keysym...] waits until exactly the given keys are down (none
#                                        unless given) for <s> seconds on end
#   chords_watch <n> <bound s>, chords_wait
#                                        counts Kazelo's Ctrl+V chords in the background from
#                                        now on; waits until <n> were typed, all keys up
#   editor_bytes                         saves the editor if its text is modified and prints the
#                                        text as Kazelo's bytes
#   editor_wait_bytes <expected> <actual> <bound s> <quiet s>
#                                        saves until the editor holds <expected> (see below)
#   expect_base                          the editor's text now is what later checks build on
#   expect_add <label> <printf bytes>    one click's bytes, named for messages ("click 3 on X")
#   check_added <what> [<quiet s> [<bound s>]]
#                                        the editor must hold the base plus the bytes added
#                                        since; prints ok/FAIL (the first click that differs),
#                                        counts failures; the editor's text is the new base
#   paste_click <button> <printf bytes>  the editor made the target, a click on <button>, and a
#                                        check of exactly the bytes that click adds
#   check_bytes <what> <expected> <actual>  compares two files, prints ok/FAIL, counts failures

KAZELO_WINDOW=""
KAZELO_PID=""
KAZELO_DIR=""
failures=0

e2e_desktop() {
    desktop_start "$@" || return 1
    work=$DESKTOP_DIR/work
    mkdir -p "$work/kazelo"
}
e2e_editor_left() {
    editor_start "$work/out.txt" >/dev/null || return 1
    xdotool windowsize --sync "$EDITOR_WINDOW" 560 500 windowmove --sync "$EDITOR_WINDOW" 0 0
}
kazelo_start_right() {
    printf '[POSITION]\r\nleft=700\r\ntop=40\r\n' >>"$work/kazelo/kazelo.ini"
    kazelo_start "$exe" "$work/kazelo"
}
e2e_stage() {
    e2e_desktop "$@" && e2e_editor_left && kazelo_start_right
}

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
    _desktop_wait 100 _kazelo_map_has StatusBar1Panel ||
        { echo "Kazelo wrote no widget map with its status line within 10 s" >&2; return 1; }
    if [[ $DESKTOP_WM != none ]]; then
        _desktop_wait 100 _kazelo_framed ||
            { echo "the window manager did not frame Kazelo's window within 10 s" >&2; return 1; }
    fi
}

# Whether the widget map names <control>.
_kazelo_map_has() {
    [[ -s $KAZELO_DIR/widget-map ]] && awk -v n="$1" '$1 == n {f = 1} END {exit !f}' "$KAZELO_DIR/widget-map"
}

# Whether the window manager has told the frame it drew around Kazelo's window.
_kazelo_framed() {
    xprop -id "$KAZELO_WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}

# The absolute place of Kazelo's client area.
_kazelo_origin() {
    xwininfo -id "$KAZELO_WINDOW" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

# The point to click in the named control: "x y" on the screen.
_kazelo_point() {
    local line ox oy left top width height
    line=$(awk -v n="$1" '$1 == n {print $2, $3, $4, $5; exit}' "$KAZELO_DIR/widget-map")
    [[ -n $line ]] || return 1
    read -r ox oy <<<"$(_kazelo_origin)"
    read -r left top width height <<<"$line"
    echo "$((ox + left + width / 2)) $((oy + top + height / 2))"
}

kazelo_click() {
    local name=$1 mouse=${2:-1} point x y try
    _desktop_wait 50 _kazelo_map_has "$name" ||
        { echo "no control $name in the widget map within 5 s" >&2; return 1; }
    # The window may still be moved into its place (the window manager's frame comes late): the
    # pointer goes to the control, and clicks only if the control is still there.
    for try in 1 2 3 4 5; do
        point=$(_kazelo_point "$name")
        read -r x y <<<"$point"
        # A synced move to where the pointer already is waits for a motion that never comes (15 s).
        if [[ $(xdotool getmouselocation) != "x:$x y:$y "* ]]; then
            xdotool mousemove --sync "$x" "$y"
        fi
        if [[ $(_kazelo_point "$name") == "$point" ]]; then
            xdotool click "$mouse"
            return 0
        fi
    done
    echo "$name did not stay in one place for a click (Kazelo's window keeps moving)" >&2
    return 1
}

# symbol_buttons <symbol_table tool>: the buttons of the symbol sub-page "Ⅰ" in order
# (SYMBOL_NAMES) and each one's two bytes in hex (SYMBOL_BYTES); expect_clicks <button>... adds
# one click on each to the expected text, the clicks numbered from the first.
symbol_buttons() {
    local name hex
    declare -gA SYMBOL_BYTES=()
    SYMBOL_NAMES=()
    SYMBOL_CLICKS=0
    while read -r name hex; do
        SYMBOL_BYTES[$name]=$hex
        SYMBOL_NAMES+=("$name")
    done < <("$1" 0)
}
expect_clicks() {
    local name
    for name in "$@"; do
        SYMBOL_CLICKS=$((SYMBOL_CLICKS + 1))
        expect_add "click $SYMBOL_CLICKS on $name" "$(sed 's/../\\x&/g' <<<"${SYMBOL_BYTES[$name]}")"
    done
}

# Real clicks on the named buttons in one xdotool run, `gap` seconds apart (0: none); `repeat`
# clicks each (2: a double click, 70 ms apart).
click_run() {  # <gap s> <repeat> <name>...
    local gap=$1 repeat=$2 name line ox oy left top width height
    shift 2
    read -r ox oy <<<"$(_kazelo_origin)"
    local args=()
    for name in "$@"; do
        line=$(awk -v n="$name" '$1 == n {print $2, $3, $4, $5; exit}' "$KAZELO_DIR/widget-map")
        read -r left top width height <<<"$line"
        args+=(mousemove $((ox + left + width / 2)) $((oy + top + height / 2)))
        args+=(click --repeat "$repeat" --delay 70 1)
        [[ $gap == 0 ]] || args+=(sleep "$gap")
    done
    xdotool "${args[@]}"
}

kazelo_page() {
    kazelo_click "PageControl1.$1" || return 1
    _kazelo_page_wait 1 "$1" || return 1
    [[ -z ${2:-} ]] && return 0
    kazelo_click "PageControl$(($1 + 2)).$2" || return 1
    _kazelo_page_wait "$(($1 + 2))" "$2"
}

source "$(dirname "${BASH_SOURCE[0]}")/widget_map.sh"
_kazelo_page_laid_out() {  # <page control number> <page index>
    map_page_laid_out "$KAZELO_DIR/widget-map" "$@"
}
_kazelo_page_wait() {  # <page control number> <page index>
    _desktop_wait 50 _kazelo_page_laid_out "$1" "$2" && return 0
    echo "page $2 of PageControl$1 is not laid out in the widget map within 5 s" >&2
    return 1
}

# A drop-down list or a context menu of Kazelo's is a window of its own besides the main window.
# The process is the one the window names (under Wine not KAZELO_PID, which runs wine).
kazelo_popup_wait() {  # <shown|gone>
    local want=$1 pid
    pid=$(xdotool getwindowpid "$KAZELO_WINDOW" 2>/dev/null) || pid=$KAZELO_PID
    if [[ $want == shown ]]; then
        _desktop_wait 50 bash -c "[[ \$(xdotool search --onlyvisible --pid $pid | grep -vxc $KAZELO_WINDOW) -gt 0 ]]"
    else
        _desktop_wait 50 bash -c "[[ \$(xdotool search --onlyvisible --pid $pid | grep -vxc $KAZELO_WINDOW) -eq 0 ]]"
    fi || { echo "Kazelo's drop-down list was not $want within 5 s" >&2; return 1; }
}

# Waits for Kazelo to end, up to 10 s; a Kazelo still running then is a failure and is killed.
kazelo_end_wait() {  # <what ended it>
    local i
    for ((i = 0; i < 100; i++)); do
        kill -0 "$KAZELO_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$KAZELO_PID" 2>/dev/null; then
        echo "FAIL Kazelo did not end within 10 s of $1; killed"
        failures=$((failures + 1))
        kill -9 "$KAZELO_PID" 2>/dev/null
        wait "$KAZELO_PID" 2>/dev/null
        return 1
    fi
    wait "$KAZELO_PID" 2>/dev/null
    return 0
}

kazelo_close() {
    timeout 20 xdotool windowactivate --sync "$KAZELO_WINDOW" key --clearmodifiers alt+F4
    kazelo_end_wait "Alt+F4"
}

# The text of a control the widget map carries (the status line, the mode button), UTF-8.
kazelo_text() {  # <control>
    local hex
    hex=$(awk -v n="$1" '$1 == "#text" && $2 == n {print $3; exit}' "$KAZELO_DIR/widget-map")
    printf '%s' "$hex" | xxd -r -p
}
kazelo_status() {
    kazelo_text StatusBar1Panel
}

# A click on the mode button, taken once its caption has turned ("自動" auto, "固定" fixed).
kazelo_mode_click() {
    local before
    before=$(kazelo_text ApChengeBtn)
    kazelo_click ApChengeBtn || return 1
    _desktop_wait 50 _kazelo_text_is_not ApChengeBtn "$before" && return 0
    echo "the mode button still reads '$before' 5 s after a click on it" >&2
    return 1
}
_kazelo_text_is_not() {  # <control> <text>
    [[ $(kazelo_text "$1") != "$2" ]]
}

kazelo_status_wait() {
    local i
    for ((i = 0; i < 50; i++)); do
        [[ $(kazelo_status) == *"$1"* ]] && return 0
        sleep 0.1
    done
    return 1
}

# In fixed mode the Watcher's look at the window in front changes nothing Kazelo shows (nor
# anything else outside it), so it cannot be waited for as a condition: a check that the look
# did not make that window the target lets enough cycles pass for it, and says so.
watcher_cycles() {  # <n>
    echo "  (letting $1 Watcher cycles of 150 ms pass: a look in fixed mode shows nowhere)"
    sleep "$(printf '%d.%02d' $(($1 * 15 / 100)) $(($1 * 15 % 100)))"
}

# The status line holds the first 34 bytes of the target's title as the Watcher read it; the
# editor's modified mark ("*") may have come or gone since, which the Watcher does not show.
_status_shows_editor() {
    _status_shows_window "$EDITOR_WINDOW"
}
_status_shows_window() {  # <window>
    local title status
    title=$(xdotool getwindowname "$1")
    title=${title#\*}
    status=$(kazelo_status)
    status=${status#\*}
    [[ -n $status && $title == "$status"* && ${#status} -ge $((${#title} < 33 ? ${#title} : 33)) ]]
}

target_editor() {
    editor_focus || return 1
    _desktop_wait 50 _status_shows_editor || {
        echo "FAIL the Watcher did not take the editor as target within 5 s: status line" \
            "'$(kazelo_status)', editor '$(xdotool getwindowname "$EDITOR_WINDOW")'"
        failures=$((failures + 1))
        return 1
    }
}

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

# keys_quiet <seconds> <bound seconds> [keysym...]: waits until the keys down on the X server
# are exactly the given ones for <seconds> on end. A delivery holds Ctrl+V for 100 ms; keys of
# the test's own (a save's Ctrl+S) pressed during it would mix with its chord.
_KEYS_PY="$_X11_KEYS_PY"'
if not d:
    sys.exit("keys_quiet: no display")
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
keys_quiet() {
    /usr/bin/python3 -c "$_KEYS_PY" "$@"
}

# chords_watch <n> <bound s>: from now on, in the background, counts the chords Kazelo types (V
# going down; a delivery holds Ctrl+V for 100 ms, looked at every 5 ms) until <n> were typed and
# every key is up again, for <bound> seconds at most. chords_wait then waits for that: after it,
# no delivery of those clicks can still be typing, so a save's Ctrl+S cannot mix with a chord
# (keys up for a while alone do not say so: a delivery waits with the keys up for a slow target
# to read the clipboard). Returns 1, saying how many chords came, when not all came in time.
_CHORDS_PY="$_X11_KEYS_PY"'
if not d:
    sys.exit("chords_watch: no display")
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
CHORDS_PID=""
CHORDS_BOUND=0
chords_watch() {
    /usr/bin/python3 -c "$_CHORDS_PY" "$1" "$2" 2>"$DESKTOP_DIR/chords" &
    CHORDS_PID=$!
    CHORDS_BOUND=${2%.*}
}
chords_wait() {
    [[ -n $CHORDS_PID ]] || return 0
    end_wait "$CHORDS_PID" $((CHORDS_BOUND + 10)) "the chord counter" "its bound of $CHORDS_BOUND s"
    local status=$?
    CHORDS_PID=""
    ((status == 0)) || echo "  note: $(cat "$DESKTOP_DIR/chords")"
    return $status
}

# The editor's title carries "*" while its text differs from the file.
_editor_modified() {
    xdotool getwindowname "$EDITOR_WINDOW" | grep -q '^\*'
}

# The editor's file as Kazelo's bytes: LF -> CR LF, UTF-8 -> CP932. Saved first unless the
# title says the file holds the text already (Mousepad writes nothing for Ctrl+S then).
editor_bytes() {
    ! _editor_modified || editor_save >/dev/null
    sed -z 's/\n/\r\n/g' "$EDITOR_FILE" | iconv -f UTF-8 -t CP932
}

# editor_wait_bytes <expected> <actual> <bound s> <quiet s>: saves until the editor holds the
# expected bytes, for up to <bound> seconds. Each look waits for an insertion (the modified
# mark) and then for Kazelo's keys to be up <quiet> seconds on end, so that a save never comes
# in the middle of a delivery; a look that finds no insertion is the last. The last text read
# is left in <actual>.
editor_wait_bytes() {
    local expected=$1 actual=$2 end=$((SECONDS + $3)) quiet=$4 inserted
    while :; do
        inserted=1
        _editor_modified || _desktop_wait $((10 * (end - SECONDS))) _editor_modified || inserted=0
        keys_quiet "$quiet" $((end - SECONDS > 2 ? end - SECONDS : 2)) >&2
        editor_bytes >"$actual"
        cmp -s "$expected" "$actual" && return 0
        ((inserted == 1 && SECONDS < end)) || return 1
    done
}

_hex() { od -An -tx1 -v "$@" | tr -d ' \n'; }

# What the clicks since the last check are to add, one entry a click: a label for messages and
# the bytes in hex; the same for a section of several checks (its bytes are checked once more as
# a whole at its end).
EXPECT_LABELS=()
EXPECT_HEX=()
SECTION_LABELS=()
SECTION_HEX=()
expect_base() {
    editor_bytes >"$DESKTOP_DIR/base"
    EXPECT_LABELS=()
    EXPECT_HEX=()
    section_begin
}
section_begin() {
    cp "$DESKTOP_DIR/base" "$DESKTOP_DIR/section-base"
    SECTION_LABELS=()
    SECTION_HEX=()
}
expect_add() {  # <label> <printf bytes>
    local hex
    # shellcheck disable=SC2059  # the bytes are a printf format by design
    hex=$(printf -- "$2" | _hex)
    EXPECT_LABELS+=("$1")
    EXPECT_HEX+=("$hex")
    SECTION_LABELS+=("$1")
    SECTION_HEX+=("$hex")
}

# _added_check <what> <base file> <labels array> <hex array> <bound s> <quiet s>: the editor
# must hold the base file's bytes and then those of the entries, once each, in order; with a
# bound above 0, it is waited for (editor_wait_bytes). Prints ok, or FAIL with the first entry
# that differs; the editor's text is left in DESKTOP_DIR/actual.
_added_check() {
    local what=$1 base=$2 bound=$5 quiet=$6 actual=$DESKTOP_DIR/actual
    local -n labels=$3 hexes=$4
    local want=$DESKTOP_DIR/expected-now
    { cat "$base"; printf '%s' "${hexes[@]}" | xxd -r -p; } >"$want"
    if ((bound > 0)); then
        editor_wait_bytes "$want" "$actual" "$bound" "$quiet"
    else
        editor_bytes >"$actual"
        cmp -s "$want" "$actual"
    fi && { echo "ok   $what"; return 0; }
    local base_hex got_hex got offset=0 i piece
    base_hex=$(_hex "$base")
    got_hex=$(_hex "$actual")
    failures=$((failures + 1))
    if [[ ${got_hex:0:${#base_hex}} != "$base_hex" ]]; then
        echo "FAIL $what: the text before these clicks changed: it was $(_cut "$base_hex"), now $(_cut "$got_hex")"
        return 1
    fi
    got=${got_hex:${#base_hex}}
    # One click checked on its own: all that it added, on one line.
    if [[ ${#hexes[@]} == 1 && ${labels[0]} == "$what" ]]; then
        echo "FAIL $what: expected $(_cut "${hexes[0]}") got $(_cut "${got:-(nothing)}")"
        return 1
    fi
    echo "FAIL $what"
    for ((i = 0; i < ${#hexes[@]}; i++)); do
        piece=${got:offset:${#hexes[i]}}
        if [[ $piece != "${hexes[i]}" ]]; then
            echo "  ${labels[i]}: expected $(_cut "${hexes[i]}") got $(_cut "${piece:-(nothing)}")"
            [[ ${#got} -le $((offset + ${#piece})) ]] ||
                echo "  (from there on the editor holds $(_cut "${got:offset}"))"
            return 1
        fi
        offset=$((offset + ${#hexes[i]}))
    done
    echo "  after the last click, more: $(_cut "${got:offset}")"
    return 1
}

# A hex string, cut after 64 digits.
_cut() {
    if ((${#1} > 64)); then echo "${1:0:64}... (${#1} digits)"; else echo "$1"; fi
}

# check_added <what> [<quiet s> [<bound s>]]: waits up to <bound> (10) seconds for the editor to
# hold the base plus what the clicks since added; the editor's text is then the new base.
check_added() {
    _added_check "$1" "$DESKTOP_DIR/base" EXPECT_LABELS EXPECT_HEX "${3:-10}" "${2:-0.05}"
    local status=$?
    cp "$DESKTOP_DIR/actual" "$DESKTOP_DIR/base"
    EXPECT_LABELS=()
    EXPECT_HEX=()
    return $status
}

# section_check <what>: the section's clicks, all of them, in the editor now (each was waited
# for by its own check); a new section begins.
section_check() {
    _added_check "$1" "$DESKTOP_DIR/section-base" SECTION_LABELS SECTION_HEX 0 0
    local status=$?
    cp "$DESKTOP_DIR/actual" "$DESKTOP_DIR/base"
    EXPECT_LABELS=()
    EXPECT_HEX=()
    section_begin
    return $status
}

# paste_click <button> <printf bytes>: one insertion, checked on its own.
PASTE_CLICKS=0
paste_click() {
    PASTE_CLICKS=$((PASTE_CLICKS + 1))
    local label="click $PASTE_CLICKS on $1"
    target_editor
    kazelo_click "$1" || { echo "FAIL $label: not clicked"; failures=$((failures + 1)); return 1; }
    expect_add "$label" "$2"
    check_added "$label"
}

check_bytes() {  # <what> <expected file> <actual file>
    if cmp -s "$2" "$3"; then
        echo "ok   $1"
    else
        local want got
        want=$(_hex "$2")
        got=$(_hex "$3")
        local i=0
        while [[ ${want:i:2} == "${got:i:2}" && $i -lt ${#want} ]]; do i=$((i + 2)); done
        echo "FAIL $1: differs from byte $((i / 2)) on"
        echo "  expected: ${want:i:80}$([[ ${#want} -gt $((i + 80)) ]] && echo ...)"
        echo "  actual:   ${got:i:80}$([[ ${#got} -gt $((i + 80)) ]] && echo ...)"
        failures=$((failures + 1))
    fi
}
