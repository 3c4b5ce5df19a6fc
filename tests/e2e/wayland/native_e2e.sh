#!/usr/bin/env bash
# End to end on a Wayland compositor, Kazelo on Qt's wayland platform (chosen by itself): sway,
# headless, with FeatherPad on its Wayland platform as the target and real pointer clicks on
# Kazelo's buttons. The editor's saved file, back in CP932 with CR LF, must hold exactly the
# bytes the clicks insert; fixed mode must hold the editor and fall back when it closes; a burst
# of clicks must arrive whole and in order.
# KWin (kwin_wayland --virtual) the same, with its own protocols.
# Usage: native_e2e.sh <kazelo> <kazelo_wl_pointer> [sway|kwin]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wl_session.sh"
wl_drop_root "$0" "$@"

exe=$(realpath "$1")
pointer=$(realpath "$2")
compositor=${3:-sway}
source "$here/../../../scripts/e2e/desktop.sh"  # the editor's settings

failures=0
unhex() { python3 -c 'import sys; print(bytes.fromhex(sys.argv[1]).decode(errors="replace"))' "$1"; }
check() {  # <what> <command...>
    local what=$1
    shift
    if "$@"; then
        echo "ok   $what"
    else
        echo "FAIL $what"
        failures=$((failures + 1))
    fi
}

wl_start "$compositor" || exit 1
wl_pointer_start "$pointer" || exit 1

# --- windows: sway's IPC, or on KWin the test pointer's window list ------------------------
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
# Keys to the focused window: wtype's virtual keyboard on sway, fake input on KWin.
save_keys() {
    if [[ $compositor == sway ]]; then wtype -M ctrl s -m ctrl; else wl_pointer_ask chord 29 31; fi
}
first_item_keys() {  # Home, Return
    if [[ $compositor == sway ]]; then
        wtype -k Home -k Return
    else
        wl_pointer_ask chord 102
        wl_pointer_ask chord 28
    fi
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
# Starts FeatherPad on file $1; sets EDITOR_PID.
editor_open() {
    local file=$1
    : >"$file"
    QT_QPA_PLATFORM=wayland featherpad --standalone "$file" >>"$WL_DIR/featherpad.log" 2>&1 &
    EDITOR_PID=$!
    wl_own "$EDITOR_PID"
    wl_wait 300 title_has "$EDITOR_PID" "$file" ||
        { echo "FeatherPad shows no window: $(cat "$WL_DIR/featherpad.log")" >&2; return 1; }
}
# The editor of process $1 becomes what the user works in (in front for longer than a cycle).
use_editor() {
    focus "$1"
    wl_wait 50 is_focused "$1"
    sleep 0.4
}
# Saves the editor of process $1 (pid) showing file $2 and prints the file as Kazelo's bytes:
# LF -> CR LF, UTF-8 -> CP932.
saved_bytes() {
    local before
    before=$(stat -c %Y.%s "$2")
    focus "$1"
    sleep 0.2
    save_keys
    wl_wait 50 bash -c "[[ \$(stat -c %Y.%s '$2') != '$before' ]]" || true
    wl_wait 50 title_unmodified "$1" || true
    sed -z 's/\n/\r\n/g' "$2" | iconv -f UTF-8 -t CP932
}
# Saves until the file holds the expected bytes (deliveries still under way end meanwhile), for
# up to about ten seconds; then compares.
check_file() {  # <what> <editor pid> <file> <expected file>
    local i
    for ((i = 0; i < 10; i++)); do
        saved_bytes "$2" "$3" >"$WL_DIR/actual"
        cmp -s "$4" "$WL_DIR/actual" && break
        sleep 1
    done
    if cmp -s "$4" "$WL_DIR/actual"; then
        echo "ok   $1"
    else
        echo "FAIL $1"
        echo "  expected: $(od -An -tx1 "$4" | tr -d ' \n')"
        echo "  actual:   $(od -An -tx1 "$WL_DIR/actual" | tr -d ' \n')"
        echo "  Kazelo's status line: $(unhex "$(awk '$1 == "#text" {print $3}' "$KAZELO_MAP")")"
        sed 's/^/  kazelo: /' "$WL_DIR/kazelo/kazelo.log" | tail -40
        failures=$((failures + 1))
    fi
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

work=$WL_DIR/work
mkdir -p "$work"
_desktop_editor_config
editor_open "$work/out.txt" || exit 1
editor=$EDITOR_PID
kazelo_open || exit 1
grep -q 'no delivery backend' "$WL_DIR/kazelo/kazelo.log" && { echo "FAIL Kazelo has no backend"; exit 1; }

expected=$WL_DIR/expected
: >"$expected"
append() { printf "$@" >>"$expected"; }

# A pictogram in both output forms.
use_editor "$editor"
paste BitBtn1 "$editor"
append '\xf8\x9f'
click RButtonMtab1b
use_editor "$editor"
paste BitBtn1 "$editor"
append '&#63647;'
# A symbol with the trail byte 5C.
page 1 0
use_editor "$editor"
paste SpeedButton28 "$editor"
append '\x81\x5c'
# A tag with its line end, annotated (design state).
page 2 0
use_editor "$editor"
paste BitBtn169 "$editor"
append '<!-- \x83\x52\x83\x81\x83\x93\x83\x67 -->\r\n'
click CheckBox1
use_editor "$editor"
paste BitBtn169 "$editor"
append '<!--  -->\r\n'
# The new page, background 黒 (the first item) chosen in the box by the keyboard.
click ComboBox1
first_item_keys
sleep 0.3
use_editor "$editor"
paste BitBtn167 "$editor"
append '<HTML><HEAD>\r\n<TITLE></TITLE></HEAD>\r\n<BODY BGCOLOR="BLACK" TEXT="BLACK" LINK="RED">\r\n'
append '<!-- \x96\x7b\x95\xb6\x82\xb1\x82\xb1\x82\xa9\x82\xe7 -->\r\n\r\n\r\n\r\n\r\n\r\n'
append '<!-- \x96\x7b\x95\xb6\x82\xb1\x82\xb1\x82\xdc\x82\xc5 -->\r\n</BODY></HTML>'
check_file "clicks insert their bytes" "$editor" "$work/out.txt" "$expected"
check "the editor keeps the focus after a delivery" is_focused "$editor"

# A burst: four pictograms clicked as fast as the pointer goes, each delivered whole, in order.
page 0 0
use_editor "$editor"
points=()
for name in BitBtn2 BitBtn3 BitBtn4 BitBtn5; do
    control_point "$name"
    points+=("$POINT")
done
for point in "${points[@]}"; do wl_click $point; done
# Each click takes the focus to Kazelo and the delivery hands it back; the last one ends there.
sleep 2
append '&#63648;&#63649;&#63650;&#63651;'
check_file "a burst arrives whole and in order" "$editor" "$work/out.txt" "$expected"

# Fixed mode: another editor in front does not count; closing the fixed editor falls back to
# auto mode, and the window in front then receives the next click.
use_editor "$editor"
click ApChengeBtn
editor_open "$work/other.txt" || exit 1
other=$EDITOR_PID
use_editor "$other"
paste BitBtn2 "$editor"
append '&#63648;'
check_file "fixed mode pastes into the fixed editor" "$editor" "$work/out.txt" "$expected"
kill "$editor"
wait "$editor" 2>/dev/null
use_editor "$other"
sleep 0.5
paste BitBtn3 "$other"
printf '&#63649;' >"$WL_DIR/expected-other"
check_file "closing the fixed editor falls back to auto mode" "$other" "$work/other.txt" \
    "$WL_DIR/expected-other"

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
