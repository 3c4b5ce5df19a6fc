# Checking and reporting for the end-to-end scripts. Every script sources this (itself or
# through another file of tests/e2e/lib) and ends with one line "N passed, N failed".
#
#   ok <what...>                 a check passed: "ok   <what>"
#   fail <what...>               a check failed: "FAIL <what>"; the script goes on, and its exit
#                                status says it failed
#   check <what> <command...>    ok when the command succeeds, else fail
#   check_eq <what> <expected> <actual>
#                                ok "<what>: <actual>" when they are equal, else fail with both
#   check_bytes <what> <expected file> <actual file>
#                                byte for byte; a difference is shown from its first byte on
#   e2e_finish                   ends the script: status 0 when nothing failed, else 1
#   e2e_abort <why>              fail, and end the script here (nothing after can be checked)
#   e2e_skip <why>               the test cannot run here (a program missing): "skip <why>",
#                                status 77 (CTest's SKIP_RETURN_CODE)
#   e2e_hand_over <status>       the script ran again elsewhere (a copy, as another user) and
#                                reported there: ends with its status, adding nothing
#   e2e_on_exit <command...>     runs when the script ends, however it ends (newest first), before
#                                the summary; desktops and sessions register their stop here
#   hex_of [file...]             the bytes (of standard input) as hex digits
#   hex_cut <hex>                a hex string cut after 64 digits, for messages
#
# The summary comes at the end of every script that checked something, skipped, or ended with
# an error; a script that ends early with an error and no failure recorded gets one for that.
# E2E_TIMES=1 puts the seconds since the start before each result (slow runs, under Wine).
# The counts live in this shell: never call ok, fail or a check in $(...) or a pipeline.

[[ -z ${_E2E_CHECK_LOADED:-} ]] || return 0
_E2E_CHECK_LOADED=1

E2E_PASSED=0
E2E_FAILED=0
_E2E_END=""  # finish, abort or skip once the script ends on purpose
_E2E_SKIPPED=""
_E2E_CLEANUPS=()  # "<shell's BASHPID> <command>"
_E2E_MAIN=$BASHPID

_e2e_result() {  # <word> <what>
    if [[ ${E2E_TIMES:-} == 1 ]]; then
        printf '%-4s %4ss %s\n' "$1" "$SECONDS" "$2"
    else
        printf '%-4s %s\n' "$1" "$2"
    fi
}

ok() {  # <what...>
    E2E_PASSED=$((E2E_PASSED + 1))
    _e2e_result ok "$*"
}

fail() {  # <what...>
    E2E_FAILED=$((E2E_FAILED + 1))
    _e2e_result FAIL "$*"
}

check() {  # <what> <command...>
    local what=$1
    shift
    if "$@"; then ok "$what"; else fail "$what"; fi
}

check_eq() {  # <what> <expected> <actual>
    if [[ $2 == "$3" ]]; then
        ok "$1: ${3:-(nothing)}"
    else
        fail "$1: expected ${2:-(nothing)}, got ${3:-(nothing)}"
    fi
}

hex_of() { od -An -tx1 -v "$@" | tr -d ' \n'; }

hex_cut() {
    if ((${#1} > 64)); then echo "${1:0:64}... (${#1} digits)"; else echo "$1"; fi
}

# Each file is read once, so that either may be a pipe (<(printf ...)).
check_bytes() {  # <what> <expected file> <actual file>
    local want got i=0
    want=$(hex_of "$2")
    got=$(hex_of "$3")
    if [[ $want == "$got" ]]; then
        ok "$1"
        return 0
    fi
    while [[ ${want:i:2} == "${got:i:2}" && $i -lt ${#want} ]]; do i=$((i + 2)); done
    fail "$1: differs from byte $((i / 2)) on"
    echo "  expected: ${want:i:80}$([[ ${#want} -gt $((i + 80)) ]] && echo ...)"
    echo "  actual:   ${got:i:80}$([[ ${#got} -gt $((i + 80)) ]] && echo ...)"
    return 1
}

# A subshell ( ... ) starts without the EXIT trap: a cleanup registered there arms it again, and
# runs when that subshell ends; the summary belongs to the script's own shell.
e2e_on_exit() {  # <command...>
    local entry item
    entry="$BASHPID $(printf '%q ' "$@")"
    trap _e2e_exit EXIT
    for item in "${_E2E_CLEANUPS[@]}"; do
        [[ $item != "$entry" ]] || return 0
    done
    _E2E_CLEANUPS+=("$entry")
}

e2e_finish() {
    _E2E_END=finish
    ((E2E_FAILED == 0)) || exit 1
    exit 0
}

e2e_abort() {  # <why>
    fail "$1; the test ends here"
    _E2E_END=abort
    exit 1
}

e2e_skip() {  # <why>
    _e2e_result skip "$1"
    _E2E_SKIPPED=$1
    _E2E_END=skip
    exit 77
}

e2e_hand_over() {  # <status>
    _E2E_END=hand_over
    exit "$1"
}

_e2e_exit() {
    local status=$? i
    set +e
    trap - EXIT
    [[ $_E2E_END != hand_over ]] || exit "$status"
    # E2E_KEEP_LOG=<file>: Kazelo's output (its trace with KAZELO_DEBUG=1) outlives the test's
    # scratch folder, for a failure that shows once in many runs.
    if [[ -n ${E2E_KEEP_LOG:-} && -f ${KAZELO_LOG:-} ]]; then cp "$KAZELO_LOG" "$E2E_KEEP_LOG"; fi
    for ((i = ${#_E2E_CLEANUPS[@]} - 1; i >= 0; i--)); do
        [[ ${_E2E_CLEANUPS[i]%% *} != "$BASHPID" ]] || eval "${_E2E_CLEANUPS[i]#* }"
    done
    ((BASHPID == _E2E_MAIN)) || exit "$status"
    if [[ -z $_E2E_END && $status -ne 0 ]] && ((E2E_FAILED == 0)); then
        fail "the script ended early with status $status"
    fi
    if [[ -n $_E2E_END || $status -ne 0 ]] || ((E2E_PASSED + E2E_FAILED > 0)); then
        echo "$E2E_PASSED passed, $E2E_FAILED failed${_E2E_SKIPPED:+ (skipped: $_E2E_SKIPPED)}"
    fi
    if ((E2E_FAILED > 0)); then
        ((status != 0 && status != 77)) || status=1
    elif [[ $_E2E_END == skip ]]; then
        status=77
    fi
    exit "$status"
}
trap _e2e_exit EXIT
# A signal ends the script through the same exit: the desktop is stopped, the summary printed.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
