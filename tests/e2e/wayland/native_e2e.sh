#!/usr/bin/env bash
# End to end on a Wayland compositor, Kazelo on Qt's wayland platform (chosen by itself): sway,
# headless, with FeatherPad on its Wayland platform as the target and real pointer clicks on
# Kazelo's buttons. The editor's saved file, back in CP932 with CR LF, must hold exactly the
# bytes the clicks insert; auto mode must follow a second editor; fixed mode must hold the
# editor and fall back when it closes; a burst of clicks and a double click must arrive whole,
# once and in order.
# KWin (kwin_wayland --virtual) the same, with its own protocols. EDITOR_KIND=mousepad: Mousepad
# (GTK 3) on its Wayland platform as the target instead.
# GNOME Shell (headless, with Kazelo's shell extension) the same, and the extension's bridge
# refuses programs other than Kazelo and holds Ctrl+Alt+K for its search window; EDITOR_KIND=gnome-text-editor: GNOME Text Editor (GTK 4)
# as the target.
# Usage: native_e2e.sh <kazelo> <kazelo_wl_pointer> [sway|kwin|gnome]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/wayland_kazelo.sh"
source "$here/../lib/clicks.sh"
wl_drop_root "$0" "$@"

exe=$(realpath "$1")
pointer=$(realpath "$2")
compositor=${3:-sway}

# On KWin the test pointer is granted its protocols by a desktop entry, as Kazelo is.
export WL_TRUSTED_EXE=$pointer

# Saves until the file holds the expected bytes (deliveries still under way end meanwhile), for
# up to about ten seconds; then compares. SAVED=wl_saved_utf8 compares the file as it is.
SAVED=wl_saved_bytes
check_file() {  # <what> <editor pid> <file> <expected file>
    local i
    for ((i = 0; i < 10; i++)); do
        "$SAVED" "$2" "$3" >"$WL_DIR/actual"
        cmp -s "$4" "$WL_DIR/actual" && break
        sleep 1
    done
    if ! check_bytes "$1" "$4" "$WL_DIR/actual"; then
        echo "  Kazelo's status line: $(kazelo_status)"
        sed "s/^/  kazelo: /" "$KAZELO_LOG" | tail -${KAZELO_LOG_LINES:-40}
    fi
}

# Kazelo's GNOME Shell bridge serves only Kazelo: every method its interface lists, called with
# arguments of its signature from gdbus (a program the bridge does not serve), is answered with
# org.kazelo.Bridge.Error.AccessDenied. The interface has no properties (the bus would read them
# out to any caller).
check_bridge_refuses_strangers() {
    local denied=org.kazelo.Bridge.Error.AccessDenied xml calls method args answer
    xml=$(gdbus introspect --session -d org.kazelo.Bridge -o /org/kazelo/Bridge --xml) ||
        { fail "the bridge gives no introspection"; return 1; }
    # One line per method: its name, then an argument per input (u: 1, i: -1, b: true, s: x).
    calls=$(python3 -c '
import sys, xml.etree.ElementTree as ET
iface = ET.fromstring(sys.argv[1]).find("interface[@name=\"org.kazelo.Bridge1\"]")
if iface is None or iface.find("property") is not None:
    sys.exit("no interface org.kazelo.Bridge1, or one with properties")
sample = {"u": "1", "i": "-1", "b": "true", "s": "x"}
for method in iface.findall("method"):
    args = [sample[a.get("type")] for a in method.findall("arg")
            if a.get("direction", "in") == "in"]
    print(method.get("name"), *args)
' "$xml" 2>&1) || { fail "the bridge's interface: $calls"; return 1; }
    grep -q '^Focus$' <<<"$calls" || { fail "the bridge lists no Focus: $calls"; return 1; }
    while read -r method args; do
        # shellcheck disable=SC2086
        answer=$(gdbus call --session -d org.kazelo.Bridge -o /org/kazelo/Bridge \
            -m "org.kazelo.Bridge1.$method" $args 2>&1) && answer="served: $answer"
        if [[ $answer == *"$denied"* ]]; then
            ok "the shell bridge refuses other programs: $method $args"
        else
            fail "the shell bridge refuses other programs: $method $args: $answer"
        fi
    done <<<"$calls"
}

# Kazelo's GNOME Shell bridge, disabled, lets down the windows it kept above: Kazelo's window is
# above the others while the bridge serves it, and no longer above within 5 s of both of Kazelo's
# extensions disabled. The test extension (org.kazelo.Test) tells.
kazelo_above() {
    [[ $(gdbus call --session -d org.kazelo.Test -o /org/kazelo/Test \
        -m org.kazelo.Test1.Above "$KAZELO_PID") == "(true,)" ]]
}
check_bridge_disabled_lets_down() {
    local uuid
    check "Kazelo's window is above while the bridge serves it" kazelo_above || return 1
    for uuid in kazelo-bridge@kazelo kazelo-bridge-legacy@kazelo; do
        gnome-extensions disable "$uuid" || { fail "gnome-extensions disable $uuid"; return 1; }
    done
    wait_for 5 "the bridge disabled lets Kazelo's window down" eval '! kazelo_above' &&
        ok "the bridge disabled lets Kazelo's window down"
}

wl_stage "$compositor" "$exe" "$pointer"
! grep -q 'no delivery backend' "$KAZELO_LOG" || e2e_abort "Kazelo has no backend"
# On GNOME the bridge serves Kazelo (the pastes below show it) and no other program.
[[ $compositor != gnome ]] || check_bridge_refuses_strangers

expected=$WL_DIR/expected
: >"$expected"
append() { printf "$@" >>"$expected"; }

# The shared click scenario (clicks.table).
clicks_paste() {
    wl_target "$editor"
    wl_kazelo_paste "$1" "$editor"
    append "$2"
}
clicks_click() { wl_kazelo_click "$1"; }
clicks_page() { wl_kazelo_page "$1" "$2"; }
clicks_first() {
    wl_kazelo_click "$1"
    wl_first_item_keys
    # The list closing shows nowhere a test can read on Wayland (no window of its own in the
    # compositor's list, nothing in the widget map): a pause, not a wait.
    sleep 0.3
}
clicks_play wayland || e2e_abort "the click scenario could not be played"
check_file "clicks insert their bytes" "$editor" "$work/out.txt" "$expected"
check "the editor keeps the focus after a delivery" wl_is_focused "$editor"

# A burst: ten pictograms clicked as fast as the pointer goes, then a double click; each
# click delivered whole, once, in order.
wl_kazelo_page 0 0
wl_target "$editor"
points=()
for ((n = 2; n <= 12; n++)); do
    wl_kazelo_point "BitBtn$n"
    points+=("$POINT")
    ((n == 12)) || append "&#$((63646 + n));"
done
before=$(kazelo_deliveries_begun)
for point in "${points[@]::10}"; do wl_click $point; done
wl_click ${points[10]}
wl_click ${points[10]}
append '&#63658;&#63658;'
# Each click takes the focus to Kazelo and the delivery hands it back; the last one ends there.
try_for 30 kazelo_deliveries_over "$before" 12 ||
    fail "$(($(kazelo_deliveries_begun) - before)) of 12 deliveries begun, the last not ended, within 30 s"
wait_for 10 "the focus back in the editor after the burst" wl_is_focused "$editor"
check_file "a burst arrives whole, once and in order" "$editor" "$work/out.txt" "$expected"

# GNOME Shell holds Ctrl+Alt+K for Kazelo through its bridge: pressed in the editor, the search
# window opens in front for the editor; "hare" and Enter insert 晴れ there, in the form the
# palette is set to (the numeric one since the clicks above).
search_in_front() {
    wl_pointer_ask windows
    grep -q "^window $KAZELO_PID 1 .* 検索 - Kazelo\$" <<<"$WL_ANSWER"
}
keys() {  # <evdev code>...: each pressed and let go, in turn
    local code
    for code; do
        wl_pointer_ask key "$code" 1
        wl_pointer_ask key "$code" 0
    done
}
if [[ $compositor == gnome ]]; then
    wl_target "$editor"
    before=$(kazelo_deliveries_begun)
    wl_pointer_ask chord 29 56 37                       # Ctrl+Alt+K
    if wait_for 10 "the search window in front after Ctrl+Alt+K in the editor" search_in_front; then
        ok "Ctrl+Alt+K in the editor opens the search window in front"
        keys 35 30 19 18 28                             # h a r e, Enter
        append '&#63647;'
        try_for 10 kazelo_deliveries_over "$before" 1 ||
            fail "the search's Enter began no delivery that ended within 10 s"
        check_file "the search's Enter inserts 晴れ into the editor" "$editor" "$work/out.txt" \
            "$expected"
    else
        grep -i 'ctrl+alt+k' "$KAZELO_LOG"
    fi
fi

# Auto mode: a second editor in front becomes the target.
wl_editor_start "$work/other.txt" || e2e_abort "the second editor did not start"
other=$WL_EDITOR_PID
wl_target "$other"
wl_kazelo_paste BitBtn2 "$other"
printf '&#63648;' >"$WL_DIR/expected-other"
check_file "auto mode follows a second window" "$other" "$work/other.txt" "$WL_DIR/expected-other"

# Fixed mode: another editor in front does not count; closing the fixed editor falls back to
# auto mode, and the window in front then receives the next click.
wl_target "$editor"
wl_kazelo_click ApChengeBtn
wl_target "$other"
wl_kazelo_paste BitBtn2 "$editor"
append '&#63648;'
check_file "fixed mode pastes into the fixed editor" "$editor" "$work/out.txt" "$expected"
kill "$editor"
end_wait "$editor" 10 "the fixed editor" SIGTERM
# Kazelo falls back to auto mode: the mode button says so.
wait_for 5 "the mode button back on auto after the fixed editor ended" eval '! kazelo_fixed'
wl_target "$other"
wl_kazelo_paste BitBtn3 "$other"
printf '&#63649;' >>"$WL_DIR/expected-other"
check_file "closing the fixed editor falls back to auto mode" "$other" "$work/other.txt" \
    "$WL_DIR/expected-other"

# The emoji form, kept in the settings file: Kazelo ends (writing its settings), starts again
# with it on, and its pictograms arrive as UTF-8 through the Wayland clipboard (no Shift-JIS
# offer): a standard emoji, a keycap, one beyond the BMP, one without a standard emoji.
kill "$KAZELO_PID"
end_wait "$KAZELO_PID" 10 Kazelo SIGTERM
check "Kazelo writes the emoji form's key at exit" grep -q '^unicode=0' "$KAZELO_DIR/kazelo.ini"
sed -i 's/^unicode=0/unicode=1/' "$KAZELO_DIR/kazelo.ini"
wl_kazelo_start "$exe" || e2e_abort "Kazelo did not start again"
wl_kazelo_page 0 0
wl_target "$other"
wl_kazelo_paste BitBtn1 "$other"
wl_kazelo_page 0 1
for button in BitBtn125 BitBtn139 BitBtn108; do
    wl_target "$other"
    wl_kazelo_paste "$button" "$other"
done
printf '\xe2\x98\x80\xef\xb8\x8f1\xef\xb8\x8f\xe2\x83\xa3\xf0\x9f\x98\x83&#63861;' \
    >>"$WL_DIR/expected-other"
SAVED=wl_saved_utf8 check_file "the emoji form arrives as UTF-8" "$other" "$work/other.txt" \
    "$WL_DIR/expected-other"

# On GNOME, the bridge disabled lets down the palette it kept above.
[[ $compositor != gnome ]] || check_bridge_disabled_lets_down

e2e_finish
