# Bounded waits for the end-to-end scripts: every wait on something another program does goes
# through here, so that none can hang a test and none ends unnoticed.
#
#   wait_for <seconds> <what> <command...>
#                       runs the command (its output dropped) every 0.1 s, <seconds> x 10 times
#                       at most, until it succeeds; one that never does is a failure of the test
#                       ("FAIL <what>: not within <seconds> s") and returns 1
#   try_for <seconds> <command...>
#                       the same without recording a failure, for a look whose outcome the caller
#                       judges: a start that is retried, a save whose file is checked after it
#   end_wait <pid> <seconds> <who> <after what>
#                       reaps a background process once it ends, within <seconds>, and returns
#                       its exit status; one still running then is killed, "<who> did not end
#                       within <seconds> s after <after what>" goes to stderr, and it returns 124
# <seconds> may have one decimal (0.5).

[[ -z ${_E2E_WAIT_LOADED:-} ]] || return 0
_E2E_WAIT_LOADED=1
source "$(dirname "${BASH_SOURCE[0]}")/check.sh"

_e2e_tenths() {  # <seconds> -> _E2E_TENTHS
    local s=$1
    if [[ $s == *.* ]]; then
        local whole=${s%.*} part=${s#*.}0
        _E2E_TENTHS=$((${whole:-0} * 10 + 10#${part:0:1}))
    else
        _E2E_TENTHS=$((s * 10))
    fi
}

try_for() {  # <seconds> <command...>
    local tenths i
    _e2e_tenths "$1"
    tenths=$_E2E_TENTHS
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

wait_for() {  # <seconds> <what> <command...>
    local seconds=$1 what=$2
    shift 2
    try_for "$seconds" "$@" && return 0
    fail "$what: not within $seconds s"
    return 1
}

end_wait() {  # <pid> <seconds> <who> <after what>
    local pid=$1 tenths i
    _e2e_tenths "$2"
    tenths=$_E2E_TENTHS
    for ((i = 0; i < tenths; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null
            return
        fi
        sleep 0.1
    done
    echo "$3 did not end within $2 s after $4; killed" >&2
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 124
}
