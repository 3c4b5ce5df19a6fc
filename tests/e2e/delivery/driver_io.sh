# Talking to kazelo_delivery_driver from bash: commands go to its standard input, and every
# line it prints is kept, so that answers and the Watcher's handovers can be awaited in any
# order. Source after scripts/e2e/desktop.sh.

_DRIVER_LINES=()
ANSWER=""

fail() {
    echo "FAIL: $*" >&2
    [[ -z ${DESKTOP_DIR:-} || ! -f $DESKTOP_DIR/driver.log ]] || sed 's/^/driver: /' "$DESKTOP_DIR/driver.log" >&2
    printf 'driver said: %s\n' "${_DRIVER_LINES[@]}" >&2
    exit 1
}

step() { echo "-- $*"; }

# Waits up to $1 tenths of a second for the command in the other arguments to succeed.
wait_for() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

driver_start() {
    coproc DRIVER { QT_QPA_PLATFORM=xcb "$1" 2>"$DESKTOP_DIR/driver.log"; }
    await ready 20
}

driver_stop() {
    local pid=${DRIVER_PID:-}
    [[ -n $pid ]] || return 0
    echo quit >&"${DRIVER[1]}"
    end_wait "$pid" 10 "the driver" quit || true
}

# Reads one more line from the driver within $1 seconds.
_pull() {
    local line
    IFS= read -r -t "$1" line <&"${DRIVER[0]}" || return 1
    _DRIVER_LINES+=("$line")
}

# Takes the first kept line equal to $1 (starting with $1 when $3 is "prefix") out of the kept
# lines, waiting up to $2 seconds for it. ANSWER := the rest of the line.
# (Never call these in $(...): lines read in a subshell would be lost to the caller.)
await() {
    local want=$1 deadline=$((SECONDS + $2)) prefix=${3:-} i
    while true; do
        for i in "${!_DRIVER_LINES[@]}"; do
            local line=${_DRIVER_LINES[$i]}
            if [[ $line == "$want" || ($prefix == prefix && $line == "$want"*) ]]; then
                unset '_DRIVER_LINES[i]'
                _DRIVER_LINES=("${_DRIVER_LINES[@]}")
                ANSWER=${line#"$want"}
                return 0
            fi
        done
        ((SECONDS < deadline)) || fail "no \"$want\" from the driver"
        _pull 1 || true
    done
}

# True when no kept line starts with $1 (after reading what has arrived).
no_line() {
    while _pull 0.2; do :; done
    local line
    for line in "${_DRIVER_LINES[@]}"; do
        [[ $line != "$1"* ]] || return 1
    done
}

# Drops every line the driver has printed so far.
forget_lines() {
    while _pull 0.2; do :; done
    _DRIVER_LINES=()
}

# Asks for TargetWindow until it is $1, for up to $2 seconds.
await_target() {
    local deadline=$((SECONDS + $2))
    while true; do
        ask target
        [[ $ANSWER != "$1" ]] || return 0
        ((SECONDS < deadline)) || fail "target $ANSWER, not $1"
        sleep 0.1
    done
}

# The Watcher's steps (see the driver): STEPS := how often it has decided and gone back to
# waiting for a change, STEP_FRONT := the foreground it had read last then, STEP_WAITING := 1
# while it waits.
read_steps() {
    ask steps
    read -r STEPS STEP_FRONT STEP_WAITING <<<"$ANSWER"
}

# Waits up to $2 seconds for the Watcher to have decided since it had made $1 steps, and to be
# waiting again; with $3, its last look must have found that window in front.
await_step() {  # <steps before> <seconds> [<foreground>]
    local deadline=$((SECONDS + $2))
    while true; do
        read_steps
        ((STEPS > $1 && STEP_WAITING == 1)) && [[ -z ${3:-} || $STEP_FRONT == "$3" ]] && return 0
        ((SECONDS < deadline)) ||
            fail "the Watcher did not decide within $2 s${3:+ with $3 in front} (steps $STEPS, last front $STEP_FRONT)"
        sleep 0.05
    done
}

# Waits up to $1 seconds for the Watcher to wait for a change: no decision is under way then.
await_watcher_idle() {  # <seconds>
    local deadline=$((SECONDS + $1))
    while true; do
        read_steps
        ((STEP_WAITING == 1)) && return 0
        ((SECONDS < deadline)) || fail "the Watcher was still deciding after $1 s"
        sleep 0.05
    done
}

# Sends a command without waiting for an answer.
tell() {
    echo "$*" >&"${DRIVER[1]}"
}

# Sends a command; ANSWER := its answer without the answer's keyword ("" for a done paste).
ask() {
    echo "$*" >&"${DRIVER[1]}"
    case $1 in
        own | target | title | pid | steps) await "$1 " 10 prefix ;;
        fixed | auto) await "mode " 10 prefix ;;
        paste)
            while true; do
                _pull 10 || fail "no answer to paste"
                local last=${_DRIVER_LINES[-1]}
                if [[ $last == pasted || $last == error* ]]; then
                    unset '_DRIVER_LINES[-1]'
                    ANSWER=""
                    [[ $last == pasted ]] || ANSWER=$last
                    return 0
                fi
            done
            ;;
        *) fail "unknown command $1" ;;
    esac
}
