#!/usr/bin/env bash
# Runs inside a fresh root where only the Debian package (and Xvfb) was installed: Kazelo, as
# an ordinary user on a virtual X display, shows its window, ends on SIGTERM with status 0 and
# leaves its settings in ~/.config/kazelo. bed.sh passes this text to bash there.
set -uo pipefail
home=/tmp/home
mkdir -p "$home"
chown 65534:65534 "$home"
echo "started.sh: $(dpkg-query -W -f='${Package} ${Version}, depends on ${Depends}' kazelo)"
setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$home" \
    KAZELO_WIDGET_MAP="$home/map" xvfb-run -a /usr/bin/kazelo >"$home/kazelo.log" 2>&1 &
runner=$!
shown=0
for ((i = 0; i < 200; i++)); do
    grep -q '^StatusBar1Panel ' "$home/map" 2>/dev/null && { shown=1; break; }
    sleep 0.1
done
# (No procps in a bare root: the process is found by its name in /proc.)
pid=$(grep -lx kazelo /proc/[0-9]*/comm 2>/dev/null | head -n1 | cut -d/ -f3)
[[ -n $pid ]] && kill -TERM "$pid"
status=1
# Bounded: a Kazelo that does not end is killed, and that fails the check below.
for ((i = 0; i < 100; i++)); do
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$runner" 2>/dev/null; then
    [[ -n $pid ]] && kill -KILL "$pid"
    echo "FAIL Kazelo did not end within 10 s of SIGTERM"
fi
wait "$runner"
status=$?
failures=0
if ((shown)); then echo "ok   the installed Kazelo shows its window"; else
    echo "FAIL the installed Kazelo shows no window within 20 s:"
    cat "$home/kazelo.log"
    failures=$((failures + 1))
fi
if ((status == 0)) && [[ -s $home/.config/kazelo/kazelo.ini ]]; then
    echo "ok   it ends on SIGTERM with status 0 and its settings in ~/.config/kazelo"
else
    echo "FAIL it ended with status $status; settings: $(ls -la "$home/.config/kazelo" 2>&1)"
    cat "$home/kazelo.log"
    failures=$((failures + 1))
fi
((failures == 0))
