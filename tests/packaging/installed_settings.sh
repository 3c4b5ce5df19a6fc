#!/usr/bin/env bash
# The Debian package installed, Kazelo run by an ordinary user (65534) on a virtual X display:
# /usr/bin cannot be written, so the settings go to ~/.config/kazelo/kazelo.ini (folder made
# for the user only), quietly and with exit status 0, and the next start reads them from there.
# Needs root (dpkg -i); exit 77 (skipped) without it or without cpack. The package is removed
# again unless it was installed before.
# Usage: installed_settings.sh <build dir>
set -uo pipefail
build=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/e2e/lib/x11.sh"
[[ $(id -u) -eq 0 ]] || e2e_skip "needs root to install the package"
command -v cpack >/dev/null || e2e_skip "cpack not installed"
user=65534

scratch=$(mktemp -d /tmp/kazelo-installed.XXXXXX)
e2e_on_exit rm -rf "$scratch"
installed_before=0
dpkg-query -W -f='${Status}' kazelo 2>/dev/null | grep -q "install ok installed" && installed_before=1
remove_package() {
    [[ $installed_before == 1 ]] || dpkg -r kazelo >/dev/null 2>&1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; e2e_abort "cpack made no package"; }
deb=$(ls "$scratch"/*.deb)
e2e_on_exit remove_package
dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; e2e_abort "dpkg -i failed"; }

x11_start || e2e_abort "the desktop did not start"
home="$scratch/home"
mkdir -p "$home"
chown "$user:$user" "$home"
chmod 755 "$scratch"

# Runs /usr/bin/kazelo as the user, closes it with Alt+F4 and sets STATUS and BOX.
run_and_close() {
    (cd / && exec setpriv --reuid=$user --regid=$user --clear-groups env -u XDG_CONFIG_HOME \
        HOME="$home" XDG_RUNTIME_DIR= QT_QPA_PLATFORM=xcb /usr/bin/kazelo >"$scratch/log" 2>&1) &
    local pid=$! window i
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^Kazelo - ' | head -n1)
    [[ -n $window ]] || { fail "no window: $(cat "$scratch/log")"; kill "$pid"; return 1; }
    sleep 0.5
    BOX=""
    for ((i = 0; i < 100 && ${#BOX} == 0; i++)); do
        ((i % 30 == 0)) && timeout 10 xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
        kill -0 "$pid" 2>/dev/null || break
        BOX=$(xdotool search --onlyvisible --pid "$pid" --name '^Kazelo$' 2>/dev/null | head -n1)
        sleep 0.1
    done
    [[ -z $BOX ]] || timeout 10 xdotool windowactivate --sync "$BOX" key Return
    end_wait "$pid" 10 Kazelo "Alt+F4"
    STATUS=$?
}

ini="$home/.config/kazelo/kazelo.ini"
run_and_close || e2e_abort "Kazelo did not run"
if [[ $STATUS == 0 && -z $BOX && -f $ini && ! -e /usr/bin/kazelo.ini &&
    $(stat -c '%U %a' "$home/.config/kazelo") == "nobody 700" ]]; then
    ok "first exit: settings in ~/.config/kazelo/kazelo.ini"
else
    fail "first exit: status $STATUS, box '${BOX}', $(ls -la "$home/.config/kazelo" /usr/bin/kazelo.ini 2>&1)"
fi

# A page chosen in the user's file is read at the next start and written back.
sed -i 's/^t1=.*/t1=2\r/' "$ini"
run_and_close || e2e_abort "Kazelo did not run again"
if [[ $STATUS == 0 && -z $BOX ]] && grep -q $'^t1=2\r$' "$ini"; then
    ok "next start reads the user's file"
else
    fail "next start: status $STATUS, file: $(tr '\r\n' '  ' <"$ini")"
fi
e2e_finish
