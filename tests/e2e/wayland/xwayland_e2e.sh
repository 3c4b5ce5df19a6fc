#!/usr/bin/env bash
# End to end: Kazelo on X11 inside a Wayland session (XWayland), with FeatherPad on X11 as the
# target and FeatherPad on Wayland as a window Kazelo cannot reach.
#   weston  offers none of the protocols Kazelo's Wayland backend needs: Kazelo runs on xcb by
#           itself and follows the windows weston puts in front (it gives each new window the
#           focus). Weston's X11 window manager refuses activation requests from X11 clients
#           and undoes their focus changes, so no program can hand the focus back to an X11
#           window there; pointers driven through weston's X11 back end land unreliably on
#           X11 windows, so no click is made on weston.
#   kwin    with its permission checks on, offers Kazelo none of its privileged protocols, as
#           GNOME's compositor offers none: Kazelo runs on xcb by itself. KWin honours
#           activation as GNOME does: Kazelo, clicked with a real pointer, delivers into the
#           X11 editor byte for byte.
#   sway    honours activation too (focus_on_window_activation focus): Kazelo, put on xcb by
#           the user, delivers the same.
#   gnome   GNOME Shell whose Kazelo extension does not serve Kazelo: installed and off
#           (WL_GNOME_BRIDGE=off, the default), on but refusing this copy of Kazelo (=on: not
#           listed in bridge-clients), or out of date for this GNOME (=outdated). Kazelo runs
#           on xcb by itself, says once in a box what keeps the extension from it and what to
#           do, and delivers into the X11 editor. Clicks on X11 windows go through XTest inside
#           XWayland.
# In all, the status line says so while a Wayland window is in front (on GNOME: why).
# Usage: xwayland_e2e.sh <kazelo> <kazelo_wl_pointer> <weston|kwin|sway|gnome>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The Wayland session, and the X11 desktop's window sync for the windows on XWayland.
source "$here/../lib/wayland.sh"
source "$here/../lib/kazelo.sh"
source "$here/../lib/x11.sh"
wl_drop_root "$0" "$@"

exe=$(realpath "$1")
pointer=$(realpath "$2")
compositor=$3

export WL_TRUSTED_EXE=$pointer
wl_start "$compositor$([[ $compositor == weston ]] || echo -xwayland)" ||
    e2e_abort "the session did not start"
[[ -n ${DISPLAY:-} ]] || e2e_abort "no XWayland display"
# On GNOME the test pointer only leaves the overview (Escape); clicks go through XTest.
[[ $compositor == weston ]] || wl_pointer_start "$pointer" ||
    e2e_abort "the test pointer did not start"

# A real click at a point of the layout (the X root's coordinates are the layout's here),
# through the virtual pointer. X11 windows on XWayland take a click only once the pointer has
# come to them: XWayland has it there, and the window's program has read the motion (it
# answers a ping sent after).
click_at() {  # <x> <y> <the X11 window there>
    if [[ $compositor == gnome ]]; then
        xdotool mousemove --sync "$1" "$2"
    else
        wl_move "$1" "$2"
    fi
    # (Within a pixel: sway's layout and XWayland's root may round a point differently.)
    try_for 5 pointer_near "$1" "$2" ||
        fail "the X pointer is not at $1,$2 within 5 s: $(xdotool getmouselocation)"
    x11_window_sync "$3" 5 || true
    # sway 1.7 raises an X11 window in X's stacking only when it gives it the focus, over its X
    # connection, while the press reaches XWayland over Wayland; XWayland hands the press to the
    # X window on top in X's stacking. So a press on a floating window over the focused X11
    # window reaches the one below whenever the raise comes second (under load, 4 runs in 10
    # here): a user's click lost to the compositor, not to Kazelo. The window gets the focus
    # first, as a first click gives it, until X has it under the pointer.
    if [[ $compositor == sway ]] && ! x11_under_pointer "$3"; then
        swaymsg "[pid=$(xdotool getwindowpid "$3")] focus" >/dev/null
        wait_for 5 "X11 window $3 on top under the pointer" x11_under_pointer "$3"
    fi
    if [[ $compositor == gnome ]]; then xdotool click 1; else wl_click "$1" "$2"; fi
}
x11_under_pointer() { [[ $(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p') == "$1" ]]; }
pointer_near() {  # <x> <y>
    local x y
    read -r x y <<<"$(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')"
    [[ -n $x ]] && ((x - $1 <= 1 && $1 - x <= 1 && y - $2 <= 1 && $2 - y <= 1))
}
# The X11 window $1 becomes what the user works in.
use_x11() {
    if [[ $compositor == sway ]]; then
        swaymsg "[pid=$(xdotool getwindowpid "$1")] focus" >/dev/null
    else
        xdotool windowactivate "$1"
    fi
    # In front once it holds the X input focus, and its program has read the focus change.
    wait_for 5 "window $1 holding the X focus after its activation" holds_x_focus "$1"
    x11_window_sync "$1" 5 || true
}
holds_x_focus() { [[ $(xdotool getwindowfocus -f) == "$1" ]]; }
origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}
modified() { xdotool getwindowname "$1" | grep -q '^\*'; }
holds_pictogram() { [[ $(hex_of "$work/x11.txt") == ee98be ]]; }
# An X11 window's title as the status line shows it: at most 34 bytes (the paths here are ASCII).
title() { xdotool getwindowname "$1" | head -c 34; }
status_is() { [[ $(kazelo_status) == "$1" ]]; }
await_status() {  # <what> <UTF-8 text>
    if try_for 5 status_is "$2"; then
        ok "$1"
    else
        fail "$1 (status \"$(kazelo_status)\")"
    fi
}

work=$WL_DIR/work
mkdir -p "$work"
editor_config

# Kazelo first, at a saved place clear of the editor (sway keeps it there; KWin's rules put
# it there).
mkdir -p "$work/kazelo"
cp "$exe" "$work/kazelo/kazelo"
KAZELO_MAP=$work/kazelo/widget-map
KAZELO_LOG=$work/kazelo/kazelo.log
printf '[POSITION]\r\nleft=800\r\ntop=40\r\n' >"$work/kazelo/kazelo.ini"
platform=()
[[ $compositor == sway ]] && platform=(env QT_QPA_PLATFORM=xcb)
(cd "$work/kazelo" && KAZELO_WIDGET_MAP="$KAZELO_MAP" exec "${platform[@]}" ./kazelo \
    >"$work/kazelo/kazelo.log" 2>&1) &
wl_own $!
kazelo=$(timeout 30 xdotool search --sync --onlyvisible --name '^Kazelo - Ver' | head -n1)
[[ -n $kazelo ]] || e2e_abort "Kazelo runs on XWayland: $(cat "$KAZELO_LOG")"
ok "Kazelo runs on XWayland"
wait_for 10 "Kazelo's widget map" test -s "$KAZELO_MAP" || e2e_abort "no widget map"
if [[ $compositor == gnome ]]; then
    # What the box (also on stderr) and the status line say: the extension for this GNOME (the
    # module format from 45 on) named, and what keeps it from serving Kazelo.
    major=$(gnome-shell --version | grep -o '[0-9][0-9]*' | head -n1)
    uuid=kazelo-bridge-legacy@kazelo
    ((major >= 45)) && uuid=kazelo-bridge@kazelo
    case ${WL_GNOME_BRIDGE:-off} in
        off)
            what="how to enable the extension"
            said="gnome-extensions enable $uuid"
            unreachable="Waylandの窓にはGNOME拡張が必要"
            ;;
        on)  # This copy of Kazelo is not among the programs the bridge serves.
            what="that the extension refuses this Kazelo, and which line lets it in"
            said="Kazelo($(realpath "$work/kazelo/kazelo"))"
            unreachable="GNOME拡張がこのKazeloを拒否"
            ;;
        outdated)
            what="that the extension is out of date for this GNOME"
            said="$uuid はGNOME ${major}に対応していない"
            unreachable="GNOME拡張がGNOME ${major}に未対応"
            ;;
    esac
    # One box; closed (its OK) before the palette is used.
    box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kazelo$' | head -n1)
    if [[ -n $box ]] && grep -qF "$said" "$KAZELO_LOG"; then
        ok "one box says $what"
    else
        fail "one box says $what ('$said'): $(cat "$KAZELO_LOG")"
    fi
    [[ -z $box ]] || xdotool windowactivate --sync "$box" key --clearmodifiers Return
    wait_for 5 "the box closing with its OK" eval "! xdotool search --onlyvisible --name '^Kazelo\$'"
fi
kazelo_click() {
    local ox oy left top width height
    read -r ox oy <<<"$(origin "$kazelo")"
    read -r left top width height <<<"$(kazelo_rect "$1")"
    click_at $((ox + left + width / 2)) $((oy + top + height / 2)) "$kazelo"
}

: >"$work/x11.txt"
QT_QPA_PLATFORM=xcb featherpad --standalone "$work/x11.txt" >"$WL_DIR/featherpad-x11.log" 2>&1 &
wl_own $!
editor=$(timeout 30 xdotool search --sync --onlyvisible --name 'x11\.txt' | head -n1)
[[ -n $editor ]] || e2e_abort "FeatherPad shows no X11 window"
if [[ $compositor == weston ]]; then
    await_status "a new X11 window in front is the target" "$(title "$editor")"
else
    # The first click on an X11 window may only give it the focus; Kazelo has read it once it
    # answers a ping.
    kazelo_click PageControl1.0
    x11_window_sync "$kazelo" 5 || true
    use_x11 "$editor"
    await_status "the X11 editor is the target" "$(title "$editor")"

    kazelo_click BitBtn1
    if try_for 5 modified "$editor"; then
        ok "a click pastes into the X11 editor"
    else
        fail "a click pastes into the X11 editor (status \"$(kazelo_status)\")"
    fi
    # Saved (Ctrl+S through XTest to the editor in front) until the file holds the pictogram.
    for ((i = 0; i < 5; i++)); do
        use_x11 "$editor"
        xdotool key ctrl+s
        try_for 2 holds_pictogram && break
    done
    if holds_pictogram; then
        ok "the X11 editor holds the pictogram byte for byte"
    else
        fail "the X11 editor holds the pictogram byte for byte ($(hex_of "$work/x11.txt"))"
    fi
fi

# A Wayland window in front: X11 cannot name it, and the status line says so.
: >"$work/native.txt"
if [[ $compositor == gnome ]]; then
    GDK_BACKEND=wayland gnome-text-editor --standalone "$work/native.txt" \
        >"$WL_DIR/editor-wl.log" 2>&1 &
else
    QT_QPA_PLATFORM=wayland featherpad --standalone "$work/native.txt" \
        >"$WL_DIR/featherpad-wl.log" 2>&1 &
    unreachable="Waylandのウィンドウには貼れません"
fi
native=$!
wl_own "$native"
await_status "a Wayland window in front is named unreachable" "$unreachable"
# Closed again, as it may cover the X11 editor; weston gives the focus back by itself.
kill "$native"
end_wait "$native" 10 "the Wayland editor" SIGTERM
[[ $compositor == weston ]] || use_x11 "$editor"
await_status "the X11 editor in front is the target again" "$(title "$editor")"

e2e_finish
