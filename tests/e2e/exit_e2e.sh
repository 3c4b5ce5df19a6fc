#!/usr/bin/env bash
# End to end: every way Kazelo ends keeps the user's settings or says why it could not.
# On a virtual X display with openbox; run as root (as CI does), the write failures are
# played by an ordinary user (65534), for whom permissions count.
#  - a refused write at exit shows the error box every time and ends with status 1, leaving
#    the file (or what stands in its place) as it was and no temporary file;
#  - SIGTERM, SIGINT, SIGHUP and a window destroyed by another client (xdotool windowclose)
#    end Kazelo through the same exit: the moved window's place is saved, status 0;
#  - kills during the exit's write of a large file never leave a cut file or a temporary.
# Usage: exit_e2e.sh <kazelo executable>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$(realpath "${1:-$root/build/app/kazelo}")
source "$here/lib/x11.sh"

user=65534

x11_start || e2e_abort "the desktop did not start"
chmod 755 "$X11_DIR"
work="$X11_DIR/exit"
mkdir -p "$work"
chmod 755 "$work"

PID=""
WINDOW=""
# start <folder> [as-user] [shell prefix]: copies Kazelo into <folder> and starts it there.
start() {
    local dir=$1 as=${2:-} prefix=${3:-}
    cp "$exe" "$dir/kazelo"
    chmod 755 "$dir/kazelo"
    local run=(env "HOME=$dir/home" "XDG_CONFIG_HOME=$dir/home/.config" QT_QPA_PLATFORM=xcb)
    mkdir -p "$dir/home"
    if [[ -n $as ]]; then
        chown "$user:$user" "$dir/home"
        run=(setpriv --reuid=$user --regid=$user --clear-groups "${run[@]}" XDG_RUNTIME_DIR=)
    fi
    (cd "$dir" && exec "${run[@]}" bash -c "$prefix exec ./kazelo" >"$dir/log" 2>&1) &
    PID=$!
    WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --pid "$PID" --name '^Kazelo - ' | head -n1)
    [[ -n $WINDOW ]] || { echo "  no window: $(cat "$dir/log")"; return 1; }
    # Framed by the window manager: from then on its close requests reach Kazelo.
    try_for 10 framed || { echo "  openbox did not frame Kazelo's window within 10 s"; return 1; }
}

framed() { xprop -id "$WINDOW" _NET_FRAME_EXTENTS | grep -q =; }

STATUS=""
# Waits for Kazelo's end after <what>; STATUS is its exit status, or "running" after 20 s.
ended() {  # <what>
    end_wait "$PID" 20 "  Kazelo" "$1"
    STATUS=$?
    [[ $STATUS != 124 ]] || STATUS=running
}

# Sets box to the error box's window once it shows, within 6 s, or Kazelo ends. xdotool's search
# may fail when a window goes while it looks (BadWindow); it is asked again. What shows is the
# caller's to judge.
_box_or_end() {
    box=$(xdotool search --onlyvisible --pid "$PID" --name '^Kazelo$' 2>/dev/null | head -n1)
    [[ -n $box ]] || ! kill -0 "$PID" 2>/dev/null
}
find_box() {
    box=""
    try_for 6 _box_or_end || true
}

RESULT=""
# Closes with Alt+F4 (again if the keys were lost); RESULT is "box" when the error box showed
# (it is then dismissed) or "nobox", and the exit status.
close_and_answer() {
    local box="" shown=nobox try
    for try in 1 2 3; do
        timeout 10 xdotool windowactivate --sync "$WINDOW" key --clearmodifiers alt+F4
        find_box
        [[ -z $box ]] || break
        xdotool search --onlyvisible --pid "$PID" --name '^Kazelo - ' >/dev/null 2>&1 || break
    done
    if [[ -n $box ]]; then
        shown=box
        # Keys reach the box once it has taken in its own showing.
        x11_window_sync "$box" 10 >&2
        timeout 10 xdotool windowactivate --sync "$box" key Return
    fi
    ended "$([[ $shown == box ]] && echo "Return in the error box" || echo Alt+F4)"
    RESULT="$shown $STATUS"
}

# What a folder holds, with owners and sizes: it must not change when a write is refused.
listing() {
    (cd "$1" && find . -mindepth 1 -path ./home -prune -o -path ./log -prune -o \
        -printf '%p %u %s %m %l\n' | sort)
    [[ ! -f $1/kazelo.ini ]] || md5sum <"$1/kazelo.ini"
}

# Each case prepares $dir for user 65534, who cannot write the settings there.
case_folder() { mkdir "$dir/kazelo.ini"; }
case_fifo() { mkfifo "$dir/kazelo.ini"; }
case_readonly_file() { printf '[TAB]\r\nt1=1\r\n' >"$dir/kazelo.ini"; chown $user "$dir/kazelo.ini"; chmod 444 "$dir/kazelo.ini"; }
# A read-only program folder sends the settings to the user folder; here that one is
# read-only too.
case_readonly_folders() {
    chmod 555 "$dir"
    mkdir -p "$dir/home/.config"
    chown -R $user "$dir/home"
    chmod 555 "$dir/home/.config"
}
# A link the user planted to root's world-writable file: it is not theirs to write into.
case_link_to_roots_file() {
    printf 'root:x:0:0\n' >"$dir/roots"
    chmod 666 "$dir/roots"
    ln -s "$dir/roots" "$dir/kazelo.ini"
    chown -h $user "$dir/kazelo.ini"
}
# No room for the new file: a file-size limit of 0 blocks, as a full disk does.
case_full_disk() { printf '[TAB]\r\nt1=2\r\n' >"$dir/kazelo.ini"; chown $user "$dir/kazelo.ini"; }

for name in ${CASES:-folder fifo readonly_file readonly_folders link_to_roots_file full_disk}; do
    dir="$work/$name"
    mkdir -p "$dir"
    chmod 1777 "$dir"
    case_$name
    prefix=""
    [[ $name == full_disk ]] && prefix="ulimit -f 0;"
    start "$dir" user "$prefix" || { fail "$name: start"; continue; }
    before=$(listing "$dir")
    close_and_answer
    chmod u+w "$dir" "$dir/home/.config" 2>/dev/null
    after=$(listing "$dir")
    if [[ $RESULT == "box 1" && $before == "$after" ]]; then
        ok "refused write, $name: error box, status 1, nothing changed"
    else
        fail "refused write, $name: got '$RESULT'; folder before/after:"
        diff <(echo "$before") <(echo "$after")
        cat "$dir/log"
    fi
done

# A user starts Kazelo many times on one display: the box must show on every run, also when the
# window manager closes the window (wmctrl: _NET_CLOSE_WINDOW, as the frame's close button).
dir="$work/runs"
mkdir -p "$dir"
chmod 1777 "$dir"
case_readonly_file
shown=""
for run in 1 2 3 4; do
    start "$dir" user || { shown+=" start-failed"; break; }
    wmctrl -i -c "$WINDOW"
    find_box
    if [[ -n $box ]]; then
        x11_window_sync "$box" 10 >&2
        timeout 10 xdotool windowactivate --sync "$box" key Return
        ended "Return in the error box (run $run)"
        shown+=" box-$STATUS"
    else
        ended "a close by the window manager (run $run)"
        shown+=" nobox-$STATUS"
    fi
done
if [[ $shown == " box-1 box-1 box-1 box-1" ]]; then
    ok "refused write, four runs in a row on one display: the box every time, status 1"
else
    fail "refused write, four runs in a row on one display: got$shown"
fi

# The program's folder is read-only (as for an installed package): the settings go to the
# user's folder, quietly, and come back from there.
dir="$work/installed"
mkdir -p "$dir"
start "$dir" user || fail "installed: start"
chmod 555 "$dir"
close_and_answer
ini="$dir/home/.config/kazelo/kazelo.ini"
if [[ $RESULT == "nobox 0" && -f $ini && ! -e $dir/kazelo.ini ]]; then
    ok "read-only program folder: settings in the user folder"
else
    fail "read-only program folder: got '$RESULT', $(ls -la "$dir" "$dir/home/.config/kazelo" 2>&1)"
fi
chmod 755 "$dir"

# Signals and a destroyed window end Kazelo through the exit: the place it was moved to is
# saved.
for how in TERM INT HUP windowclose; do
    dir="$work/$how"
    mkdir -p "$dir"
    start "$dir" || { fail "$how: start"; continue; }
    timeout 10 xdotool windowmove --sync "$WINDOW" 211 123
    # Kazelo has seen the move once it answers a ping sent after it.
    x11_window_sync "$WINDOW" 10 || fail "$how: Kazelo did not answer within 10 s of the move"
    read -r x y <<<"$(xdotool getwindowgeometry "$WINDOW" | awk '/Position/ {split($2, p, ","); print p[1], p[2]}')"
    if [[ $how == windowclose ]]; then xdotool windowclose "$WINDOW"; else kill -"$how" "$PID"; fi
    ended "$how"
    status=$STATUS
    ini="$dir/kazelo.ini"
    left=$(tr -d '\r' <"$ini" 2>/dev/null | awk -F= '$1 == "left" {print $2}')
    top=$(tr -d '\r' <"$ini" 2>/dev/null | awk -F= '$1 == "top" {print $2}')
    # The frame's size lies between the client's place and the outer place saved.
    if [[ $status == 0 && -n $left && $((x - left)) -ge 0 && $((x - left)) -le 20 &&
        $((y - top)) -ge 0 && $((y - top)) -le 40 ]]; then
        ok "$how: settings saved (left=$left top=$top), status 0"
    else
        fail "$how: status $status, window at $x,$y, file: $(tr '\r\n' '  ' <"$ini" 2>&1)"
        cat "$dir/log"
    fi
done

# Kills at random moments of the exit, while a 20 MB file is written: the file stays whole
# (the old or the new settings) and, after the next clean exit, no temporary file is left.
dir="$work/kills"
mkdir -p "$dir"
# All of Kazelo's keys first, so that a write changes only their lines; then 20 MB of a
# section of someone else's, and a last line that only a whole file has.
printf '[POSITION]\r\nleft=300\r\ntop=40\r\nheight=460\r\n[TAB]\r\nt1=0\r\nt2=0\r\nt3=0\r\nt4=0\r\n' >"$dir/kazelo.ini"
printf '[EMOJI]\r\ns-jis=1\r\nunicode=0\r\n[TAGDOC]\r\nset=1\r\n[HTML]\r\nbgcolor=15\r\ntext=0\r\nlink=9\r\n' >>"$dir/kazelo.ini"
printf '[EFOCUS]\r\nset=0\r\n[CLIPBOARD]\r\nrestore=0\r\n[NOTES]\r\n' >>"$dir/kazelo.ini"
{ yes 'note=the quick brown fox jumps over the lazy dog 0123456789' || true; } |
    head -n 350000 | sed 's/$/\r/' >>"$dir/kazelo.ini"
printf 'end=1\r\n' >>"$dir/kazelo.ini"
size=$(stat -c %s "$dir/kazelo.ini")
# What went wrong, per kill: its number, the delay after Alt+F4, and what the file looked like.
cut=()
for ((i = 1; i <= 12; i++)); do
    start "$dir" || { cut+=("kill $i: Kazelo did not start"); break; }
    timeout 10 xdotool windowactivate --sync "$WINDOW" key --clearmodifiers alt+F4
    delay="0.$((RANDOM % 6 + 4))"
    echo "  kill $i: ${delay} s after Alt+F4"
    sleep "$delay"
    kill -9 "$PID" 2>/dev/null
    end_wait "$PID" 10 Kazelo "kill -9 (kill $i)"
    tail_bytes=$(tail -c 7 "$dir/kazelo.ini" | od -An -c | tr -s ' ')
    [[ $(tail -c 7 "$dir/kazelo.ini") == $'end=1\r' ]] ||
        cut+=("kill $i, ${delay} s after Alt+F4: the file ends in '$tail_bytes', not 'end=1\\r'")
    # Only the values of Kazelo's keys may change, by a few digits.
    change=$(($(stat -c %s "$dir/kazelo.ini") - size))
    [[ $change -le 64 && $change -ge -64 ]] ||
        cut+=("kill $i, ${delay} s after Alt+F4: the file's size changed by $change bytes (64 at most)")
done
start "$dir" && close_and_answer
left_over=$(find "$dir" -maxdepth 1 -name '*.tmp' | wc -l)
if [[ ${#cut[@]} == 0 && $RESULT == "nobox 0" && $left_over == 0 ]]; then
    ok "kills during the write: file whole, no temporary file left"
else
    fail "kills during the write: last exit '$RESULT' (expected 'nobox 0'), $left_over temporary file(s)"
    printf '  %s\n' "${cut[@]}"
fi

e2e_finish
