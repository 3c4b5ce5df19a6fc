#!/usr/bin/env bash
# Kazelo's buttons as an AT-SPI client sees them: a virtual X display, a private D-Bus session
# with the accessibility bus of at-spi2-core, and pyatspi walking Kazelo's window.
# Usage: atspi_e2e.sh <kazelo executable>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$(realpath "${1:-$root/build/app/kazelo}")
source "$here/lib/x11.sh"

# Debian's interpreter, the one python3-pyatspi belongs to.
python=/usr/bin/python3
if ! "$python" -c 'import pyatspi' 2>/dev/null || ! command -v dbus-run-session >/dev/null; then
    e2e_skip "pyatspi or dbus-run-session missing (python3-pyatspi, at-spi2-core, dbus-daemon)"
fi

x11_start --no-wm || e2e_abort "the desktop did not start"
work="$X11_DIR/atspi"
mkdir -p "$work"
cp "$exe" "$work/kazelo"

# Inside the session: switch accessibility on as a desktop does (the bus launcher starts on
# demand), start Kazelo, and let the client look at it. Its exit status is the check's.
cat >"$work/session.sh" <<'INNER'
set -u
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null || { echo "no accessibility bus"; exit 1; }
(cd "$WORK" && QT_QPA_PLATFORM=xcb exec ./kazelo >"$WORK/kazelo.log" 2>&1) &
pid=$!
timeout 120 "$PYTHON" "$HERE/atspi_names.py" "$pid"
status=$?
kill "$pid" 2>/dev/null
for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    echo "  Kazelo did not end within 10 s after SIGTERM; killed"
    kill -9 "$pid"
    status=1
fi
wait "$pid" 2>/dev/null
# The bus launcher and the registry belong to this session; they end with it.
exit $status
INNER
check "every button named, as an AT-SPI client lists them" \
    env WORK="$work" PYTHON="$python" HERE="$here" timeout 200 dbus-run-session -- bash "$work/session.sh"
e2e_finish
