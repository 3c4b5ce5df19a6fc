# Plays the click scenario of tests/e2e/clicks.table for one test. Source it, define the steps,
# then call `clicks_play <x11|wayland|windows>`:
#   clicks_paste <button> <bytes>        the target in front, a click on <button>; <bytes> (a
#                                        printf format) is what the click must insert
#   clicks_click <control>               a click that changes a control's state
#   clicks_page <main> <sub>             shows tab <main> and its sub-page <sub>
#   clicks_first <combo box>             chooses the box's first item with the keyboard
#   clicks_clipboard <bytes> <text>      (only if the test's rows have it) the clipboard after the
#                                        last paste: its text format holds <bytes>, its Unicode
#                                        format <text> (printf formats)
# A step's failures are the step's to record (check.sh); the play goes on. A table that cannot
# be read is a failure.
# CLICKS_TABLE may name another table (to try a change of the scenario).

[[ -z ${_E2E_CLICKS_LOADED:-} ]] || return 0
_E2E_CLICKS_LOADED=1
source "$(dirname "${BASH_SOURCE[0]}")/check.sh"

CLICKS_TABLE=${CLICKS_TABLE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/clicks.table}

# Reads the rows for <run> into CLICKS_STEPS, CLICKS_ARGS, CLICKS_TEXTS (one entry a step).
clicks_read() {  # <run>
    local run=$1 line runs step rest arg n=0
    CLICKS_STEPS=()
    CLICKS_ARGS=()
    CLICKS_TEXTS=()
    while IFS= read -r line; do
        n=$((n + 1))
        [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
        read -r runs step rest <<<"$line"
        [[ ,$runs, == *,"$run",* ]] || continue
        case $step in
            paste | click | first)
                arg=${rest%%[[:space:]]*}
                rest=${rest#"$arg"}
                rest=${rest#"${rest%%[![:space:]]*}"}
                [[ -n $arg && ($step == paste && -n $rest || $step != paste && -z $rest) ]] ||
                    { fail "clicks.table:$n: '$step' with wrong arguments: $line"; return 1; }
                ;;
            page)
                [[ $rest =~ ^[0-9]+\ +[0-9]+$ ]] ||
                    { fail "clicks.table:$n: 'page' needs <main> <sub>: $line"; return 1; }
                arg=$rest
                rest=""
                ;;
            + | clipboard)
                [[ ${#CLICKS_STEPS[@]} -gt 0 && ${CLICKS_STEPS[-1]} == paste && -n $rest ]] ||
                    { fail "clicks.table:$n: '$step' without a paste before it: $line"; return 1; }
                if [[ $step == + ]]; then
                    CLICKS_TEXTS[-1]+=$rest
                    continue
                fi
                arg=""
                ;;
            *) fail "clicks.table:$n: unknown step '$step'"; return 1 ;;
        esac
        CLICKS_STEPS+=("$step")
        CLICKS_ARGS+=("$arg")
        CLICKS_TEXTS+=("$rest")
    done <"$CLICKS_TABLE"
    [[ ${#CLICKS_STEPS[@]} -gt 0 ]] || { fail "clicks.table: no row for $run"; return 1; }
}

clicks_play() {  # <run>
    clicks_read "$1" || return 1
    local i last_paste=""
    for ((i = 0; i < ${#CLICKS_STEPS[@]}; i++)); do
        case ${CLICKS_STEPS[i]} in
            paste)
                clicks_paste "${CLICKS_ARGS[i]}" "${CLICKS_TEXTS[i]}"
                last_paste=${CLICKS_TEXTS[i]}
                ;;
            click) clicks_click "${CLICKS_ARGS[i]}" ;;
            page) clicks_page ${CLICKS_ARGS[i]} ;;
            first) clicks_first "${CLICKS_ARGS[i]}" ;;
            clipboard) clicks_clipboard "$last_paste" "${CLICKS_TEXTS[i]}" ;;
        esac
    done
    return 0
}
