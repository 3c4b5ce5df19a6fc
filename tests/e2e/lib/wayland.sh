# A private, headless Wayland session for the end-to-end tests and the benches.
#
#   wl_drop_root <script> <args>   when run as root: copies the script's folder, tests/e2e (this
#                                  library, the helpers it starts), data/gnome-shell and the
#                                  executables among <args> to a scratch folder, runs the copy as
#                                  user 65534 and exits with its status (the compositors refuse
#                                  to run as root). Otherwise returns.
#   wl_start sway|sway-xwayland|kwin|kwin-xwayland|weston|gnome|gnome-xwayland
#                                  the compositor on a 1024x768 output, with XWayland for
#                                  weston and the -xwayland ones; exports WAYLAND_DISPLAY (and
#                                  DISPLAY with XWayland), sets WL_DIR and WL_COMPOSITOR; wl_stop
#                                  runs when the script ends. A session that does not start is a
#                                  failure (check.sh). gnome: GNOME Shell on its own system and
#                                  session buses with Kazelo's shell extension enabled;
#                                  gnome-xwayland: with XWayland and without the extension
#                                  (WL_GNOME_BRIDGE=on keeps it, =outdated keeps it out of date).
#                                  WL_KWIN_SHORTCUTS=1: KWin with its global shortcuts on a
#                                  private session bus, with the desktop portal (KDE back end).
#                                  KWin keeps its permission checks: its privileged protocols go
#                                  to the program WL_TRUSTED_EXE names (the test pointer) and,
#                                  without XWayland, to Kazelo, through desktop entries.
#   wl_pointer_start <exe>         the test pointer (kazelo_wl_pointer; on GNOME the
#                                  gnome_pointer.py of tests/e2e/wayland) as a coprocess
#   wl_move <x> <y>                the pointer to a point of the layout
#   wl_click <x> <y>               a real left click at a point of the layout
#   wl_pointer_ask <command>       another command of the test pointer; WL_ANSWER := its lines
#   wl_own <pid>...                processes of the session, ended by wl_stop
#   wl_stop                        ends everything started here (by process id)
# The pointer's calls say on stderr what went wrong and return 1; the caller judges.
#
# HOME and the XDG folders point into WL_DIR; nothing of the user's is read or left behind.

[[ -z ${_E2E_WAYLAND_LOADED:-} ]] || return 0
_E2E_WAYLAND_LOADED=1
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"
source "$(dirname "${BASH_SOURCE[0]}")/editor.sh"
# The helpers of the sessions: the stand-in logind, GNOME's test pointer and extension.
_WL_HELPERS=$(cd "$(dirname "${BASH_SOURCE[0]}")/../wayland" && pwd)

WL_DIR=""
WL_COMPOSITOR=""
_WL_PIDS=()

_wl_fail() {
    echo "wayland.sh: $*" >&2
    return 1
}

wl_drop_root() {
    [[ $(id -u) -eq 0 ]] || return 0
    # XWayland's sockets go in /tmp/.X11-unix, which the system makes at boot (root's, 1777); a
    # container may lack it, and mutter refuses one that it makes itself as a user.
    [[ -d /tmp/.X11-unix ]] || install -d -m 1777 /tmp/.X11-unix
    local script=$1
    shift
    local here root rel scratch arg args=()
    here=$(cd "$(dirname "$script")" && pwd)
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
    rel=${here#"$root"/}
    scratch=$(mktemp -d /tmp/kazelo-wl-root.XXXXXX)
    mkdir -p "$scratch/tests" "$scratch/data" "$scratch/bin" "$scratch/$rel"
    cp -r "$root/tests/e2e" "$scratch/tests/"
    cp -r "$root/data/gnome-shell" "$scratch/data/"
    cp "$here"/*.sh "$scratch/$rel/"
    for arg in "$@"; do
        if [[ -f $arg && -x $arg ]]; then
            cp "$arg" "$scratch/bin/"
            args+=("$scratch/bin/$(basename "$arg")")
        else
            args+=("$arg")
        fi
    done
    chmod -R a+rX "$scratch"
    chown -R 65534:65534 "$scratch"
    local status=0
    (cd "$scratch" && setpriv --reuid=65534 --regid=65534 --clear-groups \
        bash "$scratch/$rel/$(basename "$script")" "${args[@]}") || status=$?
    rm -rf "$scratch"
    e2e_hand_over "$status"
}

_wl_env() {
    WL_DIR=$(mktemp -d /tmp/kazelo-wl.XXXXXX) || return 1
    export HOME="$WL_DIR/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
    export XDG_DATA_HOME="$HOME/.local/share" XDG_RUNTIME_DIR="$WL_DIR/runtime"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset DISPLAY WAYLAND_DISPLAY SWAYSOCK DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER QT_QPA_PLATFORM
    unset XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
    export LANG=C.UTF-8 LC_ALL=C.UTF-8
}

_wl_socket() {
    local socket
    socket=$(cd "$XDG_RUNTIME_DIR" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -n1)
    [[ -n $socket ]] || return 1
    export WAYLAND_DISPLAY=$socket
}

# With $1 = xwayland: XWayland on, and activation requests of X11 windows honoured (as GNOME
# does); the X display is exported as DISPLAY.
_wl_start_sway() {
    cat >"$WL_DIR/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1024x768 position 0 0
focus_follows_mouse no
EOF
    if [[ ${1:-} == xwayland ]]; then
        printf 'xwayland enable\nfocus_on_window_activation focus\n' >>"$WL_DIR/sway.conf"
        echo "exec sh -c 'echo \$DISPLAY >$WL_DIR/x-display'" >>"$WL_DIR/sway.conf"
    else
        echo 'xwayland disable' >>"$WL_DIR/sway.conf"
    fi
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$WL_DIR/sway.conf" >"$WL_DIR/compositor.log" 2>&1 &
    _WL_PIDS+=($!)
    try_for 10 _wl_socket || _wl_fail "sway did not start: $(tail -5 "$WL_DIR/compositor.log")" ||
        return 1
    local ipc
    try_for 5 bash -c "ls '$XDG_RUNTIME_DIR'/sway-ipc.*.sock" || return 1
    ipc=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -n1)
    export SWAYSOCK=$ipc
    try_for 10 swaymsg -t get_outputs || _wl_fail "sway does not answer" || return 1
    if [[ ${1:-} == xwayland ]]; then
        try_for 10 test -s "$WL_DIR/x-display" || _wl_fail "sway has no XWayland" || return 1
        export DISPLAY=$(cat "$WL_DIR/x-display")
        try_for 20 xprop -root -len 0 _NET_SUPPORTED || _wl_fail "XWayland does not answer" ||
            return 1
    fi
}

# Weston has no input devices of its own when headless: it runs on a private Xvfb instead
# (its X11 back end), whose pointer and keyboard, driven with xdotool there, are weston's.
_wl_start_weston() {
    : >"$WL_DIR/xvfb-display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WL_DIR/xvfb-display" \
        >"$WL_DIR/xvfb.log" 2>&1 &
    _WL_PIDS+=($!)
    try_for 10 test -s "$WL_DIR/xvfb-display" || _wl_fail "Xvfb did not start" || return 1
    export WL_HOST_DISPLAY=":$(head -n1 "$WL_DIR/xvfb-display")"
    cat >"$WL_DIR/weston.ini" <<'EOF'
[core]
xwayland=true
idle-time=0
[shell]
panel-position=none
EOF
    DISPLAY=$WL_HOST_DISPLAY weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 \
        --socket=wayland-kz --config="$WL_DIR/weston.ini" --xwayland \
        >"$WL_DIR/compositor.log" 2>&1 &
    _WL_PIDS+=($!)
    try_for 10 _wl_socket || _wl_fail "weston did not start: $(tail -5 "$WL_DIR/compositor.log")" ||
        return 1
    # Weston names the X display it listens on; XWayland itself starts on the first client.
    local display
    try_for 10 grep -q 'xserver listening on display' "$WL_DIR/compositor.log" ||
        _wl_fail "weston has no XWayland: $(tail -5 "$WL_DIR/compositor.log")" || return 1
    display=$(grep -o 'xserver listening on display :[0-9]*' "$WL_DIR/compositor.log" |
        head -n1 | grep -o ':[0-9]*$')
    export DISPLAY=$display
    try_for 20 xprop -root -len 0 _NET_SUPPORTED || _wl_fail "XWayland does not answer" || return 1
}

# KWin's binary carries a file capability, which a container may refuse to execute: a copy
# without it runs the same. Without a session bus KWin still runs. KWin grants its privileged
# protocols (fake input, plasma window management) to a program whose desktop entry names them
# and whose Exec= is that program's full path, as the package's entry does for Kazelo: entries
# are written here for Kazelo's copy (where wl_kazelo_start puts it) and for the test pointer
# (WL_TRUSTED_EXE). With XWayland (a desktop like GNOME's, whose compositor gives Kazelo none of
# them) only the test pointer has one.
_wl_kwin_entry() {  # <file name> <program> <name>
    mkdir -p "$XDG_DATA_HOME/applications"
    cat >"$XDG_DATA_HOME/applications/$1" <<EOF
[Desktop Entry]
Type=Application
Name=$3
Exec=$2
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management
EOF
}
_wl_start_kwin() {
    local kwin=$WL_DIR/kwin_wayland
    cp "$(command -v kwin_wayland)" "$kwin" || return 1
    # Window rules keep the editors on the left and Kazelo on the right, apart as on the other
    # desktops (KWin would raise an editor over Kazelo's buttons).
    cat >"$XDG_CONFIG_HOME/kwinrulesrc" <<'EOF'
[General]
count=2
rules=1,2

[1]
Description=editors
wmclass=featherpad
wmclassmatch=1
position=0,0
positionrule=2
size=560,700
sizerule=2

[2]
Description=Kazelo
wmclass=kazelo
wmclassmatch=1
position=700,40
positionrule=2
EOF
    # Kazelo's buttons are clicked at their places in its window, which KWin reports with the
    # decoration Qt draws itself where the compositor offers none: KWin 6 without a decoration
    # theme (as here) does not, so Qt's title bar shifted every click by its height.
    export QT_WAYLAND_DISABLE_WINDOWDECORATION=1
    # KWin 6 finds desktop entries through its application index, which indexes nothing
    # without an XDG applications menu (a Plasma desktop has one; a bare system has none).
    mkdir -p "$XDG_CONFIG_HOME/menus"
    cat >"$XDG_CONFIG_HOME/menus/applications.menu" <<'EOF'
<Menu>
  <Name>Applications</Name>
  <DefaultAppDirs/>
  <DefaultDirectoryDirs/>
  <Include><All/></Include>
</Menu>
EOF
    _wl_kwin_entry kazelo-test-pointer.desktop "$WL_TRUSTED_EXE" "Kazelo test pointer"
    local xwayland=()
    if [[ ${1:-} == xwayland ]]; then
        # KWin starts this once XWayland runs, with its DISPLAY; its process (the sleep) is
        # ended with the session's others, or it would outlive the test.
        xwayland=(--xwayland "sh -c 'echo \$\$ >$WL_DIR/x-keeper; echo \$DISPLAY >$WL_DIR/x-display; exec sleep 100000'")
    else
        _wl_kwin_entry kazelo.desktop "$WL_DIR/kazelo/kazelo" Kazelo
    fi
    local shortcuts=(--no-global-shortcuts)
    if [[ ${WL_KWIN_SHORTCUTS:-0} == 1 ]]; then
        shortcuts=()
        _wl_session_bus || return 1
        export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland
    fi
    QT_QPA_PLATFORM=wayland-org.kde.kwin.qpa \
        "$kwin" --virtual --no-lockscreen "${shortcuts[@]}" --no-kactivities \
        --width 1024 --height 768 --socket wayland-kz "${xwayland[@]}" \
        >"$WL_DIR/compositor.log" 2>&1 &
    _WL_PIDS+=($!)
    try_for 20 _wl_socket || _wl_fail "kwin did not start: $(tail -5 "$WL_DIR/compositor.log")" ||
        return 1
    if [[ ${WL_KWIN_SHORTCUTS:-0} == 1 ]]; then _wl_start_kde_portal || return 1; fi
    if [[ ${1:-} == xwayland ]]; then
        try_for 20 test -s "$WL_DIR/x-display" || _wl_fail "kwin has no XWayland" || return 1
        _WL_PIDS+=("$(cat "$WL_DIR/x-keeper")")
        export DISPLAY=$(cat "$WL_DIR/x-display")
        try_for 20 xprop -root -len 0 _NET_SUPPORTED || _wl_fail "XWayland does not answer" ||
            return 1
    fi
}

# A private session bus (the services of the system's dbus-1/services activatable on it);
# exports DBUS_SESSION_BUS_ADDRESS.
_wl_session_bus() {
    dbus-daemon --session --nofork --address="unix:path=$WL_DIR/session-bus" \
        >"$WL_DIR/session-bus.log" 2>&1 &
    _WL_PIDS+=($!)
    try_for 5 test -S "$WL_DIR/session-bus" || _wl_fail "no session bus" || return 1
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$WL_DIR/session-bus
}
_wl_bus_has() {  # <name>
    [[ $(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null) == "(true,)" ]]
}
# With WL_KWIN_SHORTCUTS=1 KWin runs with its global shortcuts (it serves kglobalaccel itself)
# on a private session bus, and the desktop portal with its KDE back end on that bus, as Plasma
# has them: the GlobalShortcuts portal. The back end is started here, on KWin's Wayland display
# (the bus would start it without one, and it would end at once), before the portal, which looks
# for its back ends when it starts.
_wl_start_kde_portal() {
    try_for 20 _wl_bus_has org.kde.kglobalaccel ||
        _wl_fail "kwin serves no kglobalaccel: $(tail -5 "$WL_DIR/compositor.log")" || return 1
    QT_QPA_PLATFORM=wayland /usr/lib/*/libexec/xdg-desktop-portal-kde \
        >"$WL_DIR/portal-kde.log" 2>&1 &
    _WL_PIDS+=($!)
    try_for 20 _wl_bus_has org.freedesktop.impl.portal.desktop.kde ||
        _wl_fail "xdg-desktop-portal-kde did not start: $(tail -5 "$WL_DIR/portal-kde.log")" ||
        return 1
    /usr/libexec/xdg-desktop-portal --verbose >"$WL_DIR/portal.log" 2>&1 &
    _WL_PIDS+=($!)
    try_for 20 _wl_bus_has org.freedesktop.portal.Desktop ||
        _wl_fail "xdg-desktop-portal did not start: $(tail -5 "$WL_DIR/portal.log")" || return 1
}

# GNOME Shell, headless, needs logind on a system bus: a bus of its own and the stand-in of
# login1_standin.py. Its session bus is private too. Installed for the user: Kazelo's two
# extensions (one per format; this GNOME loads the one that names its version) and the
# test-only one (gnome-test/, in this GNOME's format) that the test pointer uses, enabled through
# the settings (a key file). Kazelo's bridge serves the copy of Kazelo that wl_kazelo_start runs
# ($WL_DIR/kazelo/kazelo, listed in bridge-clients). With $1 = xwayland, WL_GNOME_BRIDGE says
# what becomes of Kazelo's extensions: off (the default) not enabled, on enabled, outdated
# enabled with a "shell-version" that names no GNOME of today.
_wl_start_gnome() {
    local data extensions format enabled x11=(--no-x11) bridge=on
    data=$(cd "$_WL_HELPERS/../../../data/gnome-shell" && pwd)
    cat >"$WL_DIR/system-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$WL_DIR/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/>
  </policy>
</busconfig>
EOF
    dbus-daemon --config-file="$WL_DIR/system-bus.conf" --nofork >"$WL_DIR/system-bus.log" 2>&1 &
    _WL_PIDS+=($!)
    try_for 5 test -S "$WL_DIR/system-bus" || _wl_fail "no system bus" || return 1
    export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$WL_DIR/system-bus
    "$_WL_HELPERS/login1_standin.py" >"$WL_DIR/login1.log" 2>&1 &
    _WL_PIDS+=($!)
    try_for 20 grep -qx ready "$WL_DIR/login1.log" ||
        _wl_fail "no stand-in login1: $(cat "$WL_DIR/login1.log")" || return 1
    _wl_session_bus || return 1
    [[ ${1:-} != xwayland ]] || { x11=(); bridge=${WL_GNOME_BRIDGE:-off}; }
    format=script
    (($(gnome-shell --version | grep -o '[0-9][0-9]*' | head -n1) >= 45)) && format=module
    extensions=$XDG_DATA_HOME/gnome-shell/extensions
    mkdir -p "$extensions" "$XDG_CONFIG_HOME/glib-2.0/settings" "$XDG_CONFIG_HOME/kazelo"
    cp -r "$data"/kazelo-bridge@kazelo "$data"/kazelo-bridge-legacy@kazelo "$extensions/"
    cp -r "$_WL_HELPERS/gnome-test/$format" "$extensions/kazelo-test@kazelo"
    [[ $bridge != outdated ]] ||
        sed -i 's/"shell-version": *\[[^]]*\]/"shell-version": ["40"]/' \
            "$extensions"/kazelo-bridge*@kazelo/metadata.json
    enabled="'kazelo-test@kazelo'"
    [[ $bridge == off ]] || enabled+=", 'kazelo-bridge@kazelo', 'kazelo-bridge-legacy@kazelo'"
    printf '[org/gnome/shell]\nenabled-extensions=[%s]\n' "$enabled" \
        >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
    echo "$WL_DIR/kazelo/kazelo" >"$XDG_CONFIG_HOME/kazelo/bridge-clients"
    export GSETTINGS_BACKEND=keyfile XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
    # Kazelo's buttons are clicked at their places in its window: no title bar drawn by Qt.
    export QT_WAYLAND_DISABLE_WINDOWDECORATION=1
    # GNOME Shell starts IBus for its input methods whenever IBus is installed (the search
    # window's input-method test installs it). Its key handling runs apart from the keyboard's
    # events, and the test pointer's quick chords then lost their Ctrl: Ctrl+S typed an "s"
    # into the editor. These sessions run without an input method: the daemon it would start
    # is one that ends at once.
    mkdir -p "$WL_DIR/no-input-method"
    printf '#!/bin/sh\nexit 1\n' >"$WL_DIR/no-input-method/ibus-daemon"
    chmod +x "$WL_DIR/no-input-method/ibus-daemon"
    PATH="$WL_DIR/no-input-method:$PATH" \
        gnome-shell --headless --wayland "${x11[@]}" --virtual-monitor 1024x768 \
        >"$WL_DIR/compositor.log" 2>&1 &
    _WL_PIDS+=($!)
    try_for 30 _wl_socket ||
        _wl_fail "gnome-shell did not start: $(tail -5 "$WL_DIR/compositor.log")" || return 1
    try_for 30 grep -q 'GNOME Shell started' "$WL_DIR/compositor.log" ||
        _wl_fail "gnome-shell did not start: $(tail -5 "$WL_DIR/compositor.log")" || return 1
    # The shell loads every extension at its start; the test hooks answer once it has.
    try_for 10 gdbus call --session -d org.kazelo.Test -o /org/kazelo/Test \
        -m org.kazelo.Test1.Pointer ||
        _wl_fail "the test extension does not answer: $(grep -i kazelo "$WL_DIR/compositor.log")" ||
        return 1
    # Kazelo's bridge owns its name (it answers only Kazelo).
    if [[ $bridge == on ]]; then
        try_for 10 eval '[[ $(gdbus call --session -d org.freedesktop.DBus \
            -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner \
            org.kazelo.Bridge) == "(true,)" ]]' ||
            _wl_fail "Kazelo's shell extension does not run:" \
                "$(grep -i kazelo "$WL_DIR/compositor.log")" || return 1
    fi
    if [[ ${1:-} == xwayland ]]; then
        # Mutter names the X display it serves in its log.
        try_for 20 grep -q 'Using public X11 display' "$WL_DIR/compositor.log" ||
            _wl_fail "gnome-shell has no XWayland" || return 1
        export DISPLAY=$(grep -o 'Using public X11 display :[0-9]*' "$WL_DIR/compositor.log" |
            head -n1 | grep -o ':[0-9]*$')
        # XWayland takes clients with the cookie mutter wrote for it.
        local auth
        auth=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)
        [[ -z $auth ]] || export XAUTHORITY=$auth
        try_for 20 xprop -root -len 0 _NET_SUPPORTED || _wl_fail "XWayland does not answer" ||
            return 1
    fi
}

wl_start() {
    WL_COMPOSITOR=$1
    _wl_env || return 1
    e2e_on_exit wl_stop
    case $WL_COMPOSITOR in
        sway) _wl_start_sway ;;
        sway-xwayland) _wl_start_sway xwayland ;;
        weston) _wl_start_weston ;;
        kwin) _wl_start_kwin ;;
        kwin-xwayland) _wl_start_kwin xwayland ;;
        gnome) _wl_start_gnome ;;
        gnome-xwayland) _wl_start_gnome xwayland ;;
        *) _wl_fail "unknown compositor $WL_COMPOSITOR" ;;
    esac || { fail "the $WL_COMPOSITOR session did not start (the reason above)"; return 1; }
}

wl_pointer_start() {
    local pointer=$1
    [[ $WL_COMPOSITOR != gnome* ]] || pointer=$_WL_HELPERS/gnome_pointer.py
    coproc WL_POINTER { "$pointer" 1024 768 2>"$WL_DIR/pointer.log"; }
    _WL_PIDS+=("$WL_POINTER_PID")
    local line
    IFS= read -r -t 20 line <&"${WL_POINTER[0]}" && [[ $line == ready ]] ||
        _wl_fail "no test pointer: $(cat "$WL_DIR/pointer.log")" || return 1
    # GNOME Shell shows its overview after the start: Escape leaves it.
    [[ $WL_COMPOSITOR != gnome* ]] || wl_pointer_ask chord 1
}

wl_move() {
    local line
    echo "move $1 $2" >&"${WL_POINTER[1]}"
    IFS= read -r -t 20 line <&"${WL_POINTER[0]}" && [[ $line == ok ]] ||
        _wl_fail "the move to $1 $2 was not handled: $(cat "$WL_DIR/pointer.log")"
}

# Any other command of the test pointer; WL_ANSWER := the lines before its "ok".
wl_pointer_ask() {
    local line
    WL_ANSWER=""
    echo "$*" >&"${WL_POINTER[1]}"
    while IFS= read -r -t 20 line <&"${WL_POINTER[0]}"; do
        [[ $line != ok ]] || return 0
        WL_ANSWER+="$line"$'\n'
    done
    _wl_fail "no answer to $*: $(cat "$WL_DIR/pointer.log")"
}

wl_click() {
    local line
    echo "click $1 $2" >&"${WL_POINTER[1]}"
    IFS= read -r -t 20 line <&"${WL_POINTER[0]}" && [[ $line == ok ]] ||
        _wl_fail "the click at $1 $2 was not handled: $(cat "$WL_DIR/pointer.log")"
}

# Remembers a process of the session, to be ended by wl_stop.
wl_own() {
    _WL_PIDS+=("$@")
}

_wl_kill() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    try_for 3 _wl_gone "$pid" || kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
_wl_gone() { ! kill -0 "$1" 2>/dev/null; }

wl_stop() {
    local i
    # The newest first: clients before the compositor.
    for ((i = ${#_WL_PIDS[@]} - 1; i >= 0; i--)); do
        _wl_kill "${_WL_PIDS[$i]}"
    done
    _WL_PIDS=()
    if [[ -n $WL_DIR && -d $WL_DIR ]]; then rm -rf "$WL_DIR"; fi
    WL_DIR=""
}
