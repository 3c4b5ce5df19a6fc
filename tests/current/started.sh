#!/usr/bin/env bash
# Runs inside a fresh root where only the Debian package (and Xvfb) was installed, with the
# source tree at /src for the test library: Kazelo, as an ordinary user on a virtual X display,
# shows its window, ends on SIGTERM with status 0 and leaves its settings in ~/.config/kazelo.
set -uo pipefail
source "$(dirname "$0")/../e2e/lib/wait.sh"
home=/tmp/home
mkdir -p "$home"
chown 65534:65534 "$home"
echo "started.sh: $(dpkg-query -W -f='${Package} ${Version}, depends on ${Depends}' kazelo)"
setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$home" \
    KAZELO_WIDGET_MAP="$home/map" xvfb-run -a /usr/bin/kazelo >"$home/kazelo.log" 2>&1 &
runner=$!
shown() { grep -q '^StatusBar1Panel ' "$home/map"; }
# (No procps in a bare root: the process is found by its name in /proc.) The root shares the
# machine's processes: only a Kazelo started by this script's runner is this test's, not one of
# another test running beside it.
descends_from_runner() {  # <pid>
    local pid=$1 stat
    while ((pid > 1)); do
        ((pid == runner)) && return 0
        stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
        stat=${stat##*) }  # the fields after the command's name, which may hold spaces
        read -r _ pid _ <<<"$stat"
    done
    return 1
}
kazelo_pid() {
    local comm pid
    for comm in $(grep -lx kazelo /proc/[0-9]*/comm 2>/dev/null); do
        pid=$(cut -d/ -f3 <<<"$comm")
        if descends_from_runner "$pid"; then echo "$pid"; return; fi
    done
}

if wait_for 20 "the installed Kazelo shows its window" shown; then
    ok "the installed Kazelo shows its window"
else
    cat "$home/kazelo.log"
fi
pid=$(kazelo_pid)
[[ -n $pid ]] && kill -TERM "$pid"
# Bounded: a Kazelo that does not end is killed, and that fails the check below.
end_wait "$runner" 10 Kazelo SIGTERM
status=$?
((status != 124)) || { [[ -n $pid ]] && kill -KILL "$pid"; }
if ((status == 0)) && [[ -s $home/.config/kazelo/kazelo.ini ]]; then
    ok "it ends on SIGTERM with status 0 and its settings in ~/.config/kazelo"
else
    fail "it ended with status $status; settings: $(ls -la "$home/.config/kazelo" 2>&1)"
    cat "$home/kazelo.log"
fi
e2e_finish
