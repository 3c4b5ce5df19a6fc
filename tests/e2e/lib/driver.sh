# Talking to kazelo_delivery_driver (tests/e2e/delivery) from bash: commands go to its standard
# input, and every line it prints is kept, so that answers and the Watcher's handovers can be
# awaited in any order. Needs a display (x11.sh).
#
#   driver_start <command>        starts the driver (or a command that runs it) as a coprocess
#                                 and waits for its "ready"
#   driver_stop                   asks it to quit, within 10 s
#   driver_ask <command> [args]   sends a command; DRIVER_ANSWER := its answer without the
#                                 answer's keyword ("" for a paste done)
#   driver_tell <command> [args]  sends a command without waiting for an answer
#   driver_await <line> <s> [prefix]
#                                 takes the first kept line equal to <line> (starting with it with
#                                 "prefix"), waiting up to <s> seconds; DRIVER_ANSWER := the rest
#   driver_no_line <start>        no kept line starts with <start> (after reading what came)
#   driver_forget_lines           drops every line the driver has printed so far
#   driver_await_target <window> <s>
#                                 asks for the target until it is <window>
#   driver_read_steps, driver_await_step <steps before> <s> [<foreground>],
#   driver_await_watcher_idle <s> the Watcher's steps (see there)
# The driver's protocol holds the test together: an answer that does not come ends the test
# (e2e_abort), with the driver's log and every line it printed.
# Never call these in $(...): lines read in a subshell would be lost to the caller.

[[ -z ${_E2E_DRIVER_LOADED:-} ]] || return 0
_E2E_DRIVER_LOADED=1
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

_DRIVER_LINES=()
DRIVER_ANSWER=""

_driver_abort() {  # <why>
    [[ -z ${X11_DIR:-} || ! -f $X11_DIR/driver.log ]] || sed 's/^/driver: /' "$X11_DIR/driver.log"
    printf 'driver said: %s\n' "${_DRIVER_LINES[@]}"
    e2e_abort "$1"
}

driver_start() {  # <command>
    coproc DRIVER { QT_QPA_PLATFORM=xcb "$1" 2>"$X11_DIR/driver.log"; }
    driver_await ready 20
}

driver_stop() {
    local pid=${DRIVER_PID:-}
    [[ -n $pid ]] || return 0
    echo quit >&"${DRIVER[1]}"
    end_wait "$pid" 10 "the driver" quit || true
}

# Reads one more line from the driver within $1 seconds.
_driver_pull() {
    local line
    IFS= read -r -t "$1" line <&"${DRIVER[0]}" || return 1
    _DRIVER_LINES+=("$line")
}

driver_await() {  # <line> <seconds> [prefix]
    local want=$1 deadline=$((SECONDS + $2)) prefix=${3:-} i
    while true; do
        for i in "${!_DRIVER_LINES[@]}"; do
            local line=${_DRIVER_LINES[$i]}
            if [[ $line == "$want" || ($prefix == prefix && $line == "$want"*) ]]; then
                unset '_DRIVER_LINES[i]'
                _DRIVER_LINES=("${_DRIVER_LINES[@]}")
                DRIVER_ANSWER=${line#"$want"}
                return 0
            fi
        done
        ((SECONDS < deadline)) || _driver_abort "no \"$want\" from the driver within $2 s"
        _driver_pull 1 || true
    done
}

driver_no_line() {  # <start>
    while _driver_pull 0.2; do :; done
    local line
    for line in "${_DRIVER_LINES[@]}"; do
        [[ $line != "$1"* ]] || return 1
    done
}

driver_forget_lines() {
    while _driver_pull 0.2; do :; done
    _DRIVER_LINES=()
}

driver_await_target() {  # <window> <seconds>
    local deadline=$((SECONDS + $2))
    while true; do
        driver_ask target
        [[ $DRIVER_ANSWER != "$1" ]] || return 0
        ((SECONDS < deadline)) || _driver_abort "target $DRIVER_ANSWER, not $1, after $2 s"
        sleep 0.1
    done
}

# The Watcher's steps (see the driver): STEPS := how often it has decided and gone back to
# waiting for a change, STEP_FRONT := the foreground it had read last then, STEP_WAITING := 1
# while it waits.
driver_read_steps() {
    driver_ask steps
    read -r STEPS STEP_FRONT STEP_WAITING <<<"$DRIVER_ANSWER"
}

# Waits up to $2 seconds for the Watcher to have decided since it had made $1 steps, and to be
# waiting again; with $3, its last look must have found that window in front.
driver_await_step() {  # <steps before> <seconds> [<foreground>]
    local deadline=$((SECONDS + $2))
    while true; do
        driver_read_steps
        ((STEPS > $1 && STEP_WAITING == 1)) && [[ -z ${3:-} || $STEP_FRONT == "$3" ]] && return 0
        ((SECONDS < deadline)) ||
            _driver_abort "the Watcher did not decide within $2 s${3:+ with $3 in front} (steps $STEPS, last front $STEP_FRONT)"
        sleep 0.05
    done
}

# Waits up to $1 seconds for the Watcher to wait for a change: no decision is under way then.
driver_await_watcher_idle() {  # <seconds>
    local deadline=$((SECONDS + $1))
    while true; do
        driver_read_steps
        ((STEP_WAITING == 1)) && return 0
        ((SECONDS < deadline)) || _driver_abort "the Watcher was still deciding after $1 s"
        sleep 0.05
    done
}

driver_tell() {  # <command> [args]
    echo "$*" >&"${DRIVER[1]}"
}

driver_ask() {  # <command> [args]
    echo "$*" >&"${DRIVER[1]}"
    case $1 in
        own | target | title | pid | steps) driver_await "$1 " 10 prefix ;;
        fixed | auto) driver_await "mode " 10 prefix ;;
        paste)
            while true; do
                _driver_pull 10 || _driver_abort "no answer to paste within 10 s"
                local last=${_DRIVER_LINES[-1]}
                if [[ $last == pasted || $last == error* ]]; then
                    unset '_DRIVER_LINES[-1]'
                    DRIVER_ANSWER=""
                    [[ $last == pasted ]] || DRIVER_ANSWER=$last
                    return 0
                fi
            done
            ;;
        *) _driver_abort "unknown command $1" ;;
    esac
}
