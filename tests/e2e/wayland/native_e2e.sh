#!/usr/bin/env bash
# End to end on a Wayland compositor, Kazelo on Qt's wayland platform (chosen by itself): sway,
# headless, with FeatherPad on its Wayland platform as the target and real pointer clicks on
# Kazelo's buttons. The editor's saved file, back in CP932 with CR LF, must hold exactly the
# bytes the clicks insert; fixed mode must hold the editor and fall back when it closes; a burst
# of clicks must arrive whole and in order.
# Usage: native_e2e.sh <kazelo> <kazelo_wl_pointer> [sway]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wl_session.sh"
wl_drop_root "$0" "$@"

exe=$(realpath "$1")
pointer=$(realpath "$2")
compositor=${3:-sway}
source "$here/../../../scripts/e2e/desktop.sh"  # the editor's settings

failures=0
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

# --- windows, through the compositor's IPC -------------------------------------------------
# Prints "x y" of the client area of the window of process $1, or fails.
window_origin() {
    swaymsg -t get_tree | python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(n):
    if n.get("pid") == pid and n.get("visible", True):
        r, w = n["rect"], n["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"]); sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []): walk(c)
walk(json.load(sys.stdin)); sys.exit(1)' "$1"
}
window_title() {
    swaymsg -t get_tree | python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(n):
    if n.get("pid") == pid: print(n.get("name") or ""); sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []): walk(c)
walk(json.load(sys.stdin)); sys.exit(1)' "$1"
}
focused_pid() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("focused") and n.get("pid"): print(n["pid"]); sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []): walk(c)
walk(json.load(sys.stdin)); print(0)'
}
focus() { swaymsg "[pid=$1] focus" >/dev/null; }

# --- the editor --------------------------------------------------------------------------
# Starts FeatherPad on file $1; sets EDITOR_PID.
editor_open() {
    local file=$1
    : >"$file"
    QT_QPA_PLATFORM=wayland featherpad --standalone "$file" >>"$WL_DIR/featherpad.log" 2>&1 &
    EDITOR_PID=$!
    wl_own "$EDITOR_PID"
    wl_wait 300 bash -c "$(declare -f window_title); window_title $EDITOR_PID | grep -qF -- '$file'" ||
        { echo "FeatherPad shows no window: $(cat "$WL_DIR/featherpad.log")" >&2; return 1; }
}
# The editor of process $1 becomes what the user works in (in front for longer than a cycle).
use_editor() {
    focus "$1"
    wl_wait 50 bash -c "[[ \$($(declare -f focused_pid); focused_pid) == $1 ]]"
    sleep 0.4
}
# Saves the editor of process $1 (pid) showing file $2 and prints the file as Kazelo's bytes:
# LF -> CR LF, UTF-8 -> CP932.
saved_bytes() {
    local before
    before=$(stat -c %Y.%s "$2")
    focus "$1"
    sleep 0.2
    wtype -M ctrl s -m ctrl
    wl_wait 50 bash -c "[[ \$(stat -c %Y.%s '$2') != '$before' ]]" || true
    wl_wait 50 bash -c "$(declare -f window_title); ! window_title $1 | grep -q '^\*'" || true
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
    wl_wait 300 bash -c "$(declare -f window_title); window_title $KAZELO_PID | grep -q Kazelo" ||
        { echo "Kazelo shows no window: $(cat "$dir/kazelo.log")" >&2; return 1; }
    wl_wait 100 test -s "$KAZELO_MAP" || { echo "no widget map" >&2; return 1; }
    sleep 0.3
}
# Prints the point to click in the named control (or page selector "PageControlN.I").
control_point() {
    local line ox oy left top width height
    line=$(awk -v n="$1" '$1 == n {print $2, $3, $4, $5; exit}' "$KAZELO_MAP")
    [[ -n $line ]] || { echo "no control $1 in the widget map" >&2; return 1; }
    read -r ox oy <<<"$(window_origin "$KAZELO_PID")"
    read -r left top width height <<<"$line"
    echo "$((ox + left + width / 2)) $((oy + top + height / 2))"
}
# A real click on a control of Kazelo; a delivery that it starts then runs on its own.
click() {
    local point
    point=$(control_point "$1") || return 1
    wl_click $point
    sleep 0.3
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
click BitBtn1
append '\xf8\x9f'
click RButtonMtab1b
use_editor "$editor"
click BitBtn1
append '&#63647;'
# A symbol with the trail byte 5C.
page 1 0
use_editor "$editor"
click SpeedButton28
append '\x81\x5c'
# A tag with its line end, annotated (design state).
page 2 0
use_editor "$editor"
click BitBtn169
append '<!-- \x83\x52\x83\x81\x83\x93\x83\x67 -->\r\n'
click CheckBox1
use_editor "$editor"
click BitBtn169
append '<!--  -->\r\n'
# The new page, background 黒 (the first item) chosen in the box by the keyboard.
click ComboBox1
wtype -k Home -k Return
sleep 0.3
use_editor "$editor"
click BitBtn167
append '<HTML><HEAD>\r\n<TITLE></TITLE></HEAD>\r\n<BODY BGCOLOR="BLACK" TEXT="BLACK" LINK="RED">\r\n'
append '<!-- \x96\x7b\x95\xb6\x82\xb1\x82\xb1\x82\xa9\x82\xe7 -->\r\n\r\n\r\n\r\n\r\n\r\n'
append '<!-- \x96\x7b\x95\xb6\x82\xb1\x82\xb1\x82\xdc\x82\xc5 -->\r\n</BODY></HTML>'
check_file "clicks insert their bytes" "$editor" "$work/out.txt" "$expected"
check "the editor keeps the focus after a delivery" test "$(focused_pid)" = "$editor"

# A burst: four pictograms clicked as fast as the pointer goes, each delivered whole, in order.
page 0 0
use_editor "$editor"
for name in BitBtn2 BitBtn3 BitBtn4 BitBtn5; do
    wl_click $(control_point "$name")
done
append '&#63648;&#63649;&#63650;&#63651;'
check_file "a burst arrives whole and in order" "$editor" "$work/out.txt" "$expected"

# Fixed mode: another editor in front does not count; closing the fixed editor falls back to
# auto mode, and the window in front then receives the next click.
use_editor "$editor"
click ApChengeBtn
editor_open "$work/other.txt" || exit 1
other=$EDITOR_PID
use_editor "$other"
click BitBtn2
append '&#63648;'
check_file "fixed mode pastes into the fixed editor" "$editor" "$work/out.txt" "$expected"
kill "$editor"
wait "$editor" 2>/dev/null
use_editor "$other"
sleep 0.5
click BitBtn3
printf '&#63649;' >"$WL_DIR/expected-other"
check_file "closing the fixed editor falls back to auto mode" "$other" "$work/other.txt" \
    "$WL_DIR/expected-other"

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
