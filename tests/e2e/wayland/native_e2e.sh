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
# refuses programs other than Kazelo; EDITOR_KIND=gnome-text-editor: GNOME Text Editor (GTK 4)
# as the target.
# Usage: native_e2e.sh <kazelo> <kazelo_wl_pointer> [sway|kwin|gnome]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wl_session.sh"
wl_drop_root "$0" "$@"

exe=$(realpath "$1")
pointer=$(realpath "$2")
compositor=${3:-sway}
source "$here/../../../scripts/e2e/desktop.sh"  # the editor's settings
source "$here/wl_windows.sh"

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

# On KWin the test pointer is granted its protocols by a desktop entry, as Kazelo is.
export WL_TRUSTED_EXE=$pointer
wl_start "$compositor" || exit 1
wl_pointer_start "$pointer" || exit 1

# Saves until the file holds the expected bytes (deliveries still under way end meanwhile), for
# up to about ten seconds; then compares. SAVED=saved_utf8 compares the file as it is.
SAVED=saved_bytes
check_file() {  # <what> <editor pid> <file> <expected file>
    local i
    for ((i = 0; i < 10; i++)); do
        "$SAVED" "$2" "$3" >"$WL_DIR/actual"
        cmp -s "$4" "$WL_DIR/actual" && break
        sleep 1
    done
    if cmp -s "$4" "$WL_DIR/actual"; then
        echo "ok   $1"
    else
        echo "FAIL $1"
        echo "  expected: $(od -An -tx1 "$4" | tr -d ' \n')"
        echo "  actual:   $(od -An -tx1 "$WL_DIR/actual" | tr -d ' \n')"
        echo "  Kazelo's status line: $(map_text StatusBar1Panel)"
        sed "s/^/  kazelo: /" "$WL_DIR/kazelo/kazelo.log" | tail -${KAZELO_LOG_LINES:-40}
        failures=$((failures + 1))
    fi
}

work=$WL_DIR/work
mkdir -p "$work"
_desktop_editor_config
editor_open "$work/out.txt" || exit 1
editor=$EDITOR_PID
kazelo_open || exit 1
grep -q 'no delivery backend' "$WL_DIR/kazelo/kazelo.log" && { echo "FAIL Kazelo has no backend"; exit 1; }
# On GNOME the bridge serves Kazelo (the pastes below show it) and no other program.
[[ $compositor != gnome ]] ||
    check "the shell bridge refuses other programs" "$here/gnome_refuses_strangers.sh"

expected=$WL_DIR/expected
: >"$expected"
append() { printf "$@" >>"$expected"; }

# The shared click scenario (clicks.table).
source "$here/../clicks.sh"
clicks_paste() {
    use_editor "$editor"
    paste "$1" "$editor"
    append "$2"
}
clicks_click() { click "$1"; }
clicks_page() { page "$1" "$2"; }
clicks_first() {
    click "$1"
    first_item_keys
    # The list closing shows nowhere a test can read on Wayland (no window of its own in the
    # compositor's list, nothing in the widget map): a pause, not a wait.
    sleep 0.3
}
clicks_play wayland || exit 1
check_file "clicks insert their bytes" "$editor" "$work/out.txt" "$expected"
check "the editor keeps the focus after a delivery" is_focused "$editor"

# A burst: ten pictograms clicked as fast as the pointer goes, then a double click; each
# click delivered whole, once, in order.
page 0 0
use_editor "$editor"
points=()
for ((n = 2; n <= 12; n++)); do
    control_point "BitBtn$n"
    points+=("$POINT")
    ((n == 12)) || append "&#$((63646 + n));"
done
before=$(deliveries_begun)
for point in "${points[@]::10}"; do wl_click $point; done
wl_click ${points[10]}
wl_click ${points[10]}
append '&#63658;&#63658;'
# Each click takes the focus to Kazelo and the delivery hands it back; the last one ends there.
wl_wait 300 deliveries_over "$before" 12 ||
    missed "$(($(deliveries_begun) - before)) of 12 deliveries begun, the last not ended, within 30 s"
wl_wait 100 is_focused "$editor" || missed "the editor has not the focus back after the burst"
check_file "a burst arrives whole, once and in order" "$editor" "$work/out.txt" "$expected"

# Auto mode: a second editor in front becomes the target.
editor_open "$work/other.txt" || exit 1
other=$EDITOR_PID
use_editor "$other"
paste BitBtn2 "$other"
printf '&#63648;' >"$WL_DIR/expected-other"
check_file "auto mode follows a second window" "$other" "$work/other.txt" "$WL_DIR/expected-other"

# Fixed mode: another editor in front does not count; closing the fixed editor falls back to
# auto mode, and the window in front then receives the next click.
use_editor "$editor"
click ApChengeBtn
use_editor "$other"
paste BitBtn2 "$editor"
append '&#63648;'
check_file "fixed mode pastes into the fixed editor" "$editor" "$work/out.txt" "$expected"
kill "$editor"
end_wait "$editor" 10 "the fixed editor" SIGTERM
# Kazelo falls back to auto mode: the mode button says so.
wl_wait 50 eval '[[ $(map_text ApChengeBtn) == 自動 ]]' ||
    missed "the mode button reads '$(map_text ApChengeBtn)' 5 s after the fixed editor ended"
use_editor "$other"
paste BitBtn3 "$other"
printf '&#63649;' >>"$WL_DIR/expected-other"
check_file "closing the fixed editor falls back to auto mode" "$other" "$work/other.txt" \
    "$WL_DIR/expected-other"

# The emoji form, kept in the settings file: Kazelo ends (writing its settings), starts again
# with it on, and its pictograms arrive as UTF-8 through the Wayland clipboard (no Shift-JIS
# offer): a standard emoji, a keycap, one beyond the BMP, one without a standard emoji.
kill "$KAZELO_PID"
end_wait "$KAZELO_PID" 10 Kazelo SIGTERM
check "Kazelo writes the emoji form's key at exit" grep -q '^unicode=0' "$WL_DIR/kazelo/kazelo.ini"
sed -i 's/^unicode=0/unicode=1/' "$WL_DIR/kazelo/kazelo.ini"
kazelo_open || exit 1
page 0 0
use_editor "$other"
paste BitBtn1 "$other"
page 0 1
for button in BitBtn125 BitBtn139 BitBtn108; do
    use_editor "$other"
    paste "$button" "$other"
done
printf '\xe2\x98\x80\xef\xb8\x8f1\xef\xb8\x8f\xe2\x83\xa3\xf0\x9f\x98\x83&#63861;' \
    >>"$WL_DIR/expected-other"
SAVED=saved_utf8 check_file "the emoji form arrives as UTF-8" "$other" "$work/other.txt" \
    "$WL_DIR/expected-other"

# On GNOME, the bridge disabled lets down the palette it kept above.
[[ $compositor != gnome ]] ||
    check "the bridge disabled lets Kazelo's window down" \
        "$here/gnome_bridge_disable.sh" "$KAZELO_PID"

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
