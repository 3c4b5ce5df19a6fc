# What the editor on the X11 desktop must hold after Kazelo's clicks, checked byte for byte.
#
#   x11_editor_bytes                  saves the editor if its text is modified and prints the
#                                     text as Kazelo's bytes (a script may define its own: the
#                                     emoji form's UTF-8, a browser's page)
#   x11_editor_wait_bytes <expected> <actual> <bound s> <quiet s>
#                                     saves until the editor holds <expected> (see there)
#   x11_expect_base                   the editor's text now is what later checks build on
#   x11_expect_add <label> <printf bytes>
#                                     one click's bytes, named for messages ("click 3 on X")
#   x11_check_added <what> [<quiet s> [<bound s>]]
#                                     the editor must hold the base plus the bytes added since:
#                                     ok, or FAIL with the first click that differs; the editor's
#                                     text is the new base
#   x11_section_begin, x11_section_check <what>
#                                     the clicks of a section of several checks, checked once
#                                     more as a whole at its end
#   x11_paste_click <button> <printf bytes>
#                                     the editor made the target, a click on <button>, and a check
#                                     of exactly the bytes that click adds
#   x11_symbol_buttons <symbol_table tool>, x11_expect_clicks <button>...
#                                     the buttons of the symbol sub-page "Ⅰ" in order
#                                     (SYMBOL_NAMES) and each one's bytes; one click on each added
#                                     to the expected text, the clicks numbered from the first

[[ -z ${_E2E_X11_EXPECT_LOADED:-} ]] || return 0
_E2E_X11_EXPECT_LOADED=1
source "$(dirname "${BASH_SOURCE[0]}")/x11_kazelo.sh"

# The editor's file as Kazelo's bytes: LF -> CR LF, UTF-8 -> CP932. Saved first unless the
# title says the file holds the text already (Mousepad writes nothing for Ctrl+S then).
x11_editor_bytes() {
    ! x11_editor_modified || x11_editor_save >/dev/null
    as_kazelo_bytes <"$X11_EDITOR_FILE"
}

# x11_editor_wait_bytes <expected> <actual> <bound s> <quiet s>: saves until the editor holds
# the expected bytes, for up to <bound> seconds. Each look waits for an insertion (the modified
# mark) and then for Kazelo's keys to be up <quiet> seconds on end, so that a save never comes
# in the middle of a delivery; a look that finds no insertion is the last. The last text read
# is left in <actual>.
x11_editor_wait_bytes() {
    local expected=$1 actual=$2 end=$((SECONDS + $3)) quiet=$4 inserted
    while :; do
        inserted=1
        x11_editor_modified || try_for $((end - SECONDS)) x11_editor_modified || inserted=0
        x11_keys_quiet "$quiet" $((end - SECONDS > 2 ? end - SECONDS : 2)) >&2
        x11_editor_bytes >"$actual"
        cmp -s "$expected" "$actual" && return 0
        ((inserted == 1 && SECONDS < end)) || return 1
    done
}

# What the clicks since the last check are to add, one entry a click: a label for messages and
# the bytes in hex; the same for a section of several checks.
EXPECT_LABELS=()
EXPECT_HEX=()
SECTION_LABELS=()
SECTION_HEX=()
x11_expect_base() {
    x11_editor_bytes >"$X11_DIR/base"
    EXPECT_LABELS=()
    EXPECT_HEX=()
    x11_section_begin
}
x11_section_begin() {
    cp "$X11_DIR/base" "$X11_DIR/section-base"
    SECTION_LABELS=()
    SECTION_HEX=()
}
x11_expect_add() {  # <label> <printf bytes>
    local hex
    # shellcheck disable=SC2059  # the bytes are a printf format by design
    hex=$(printf -- "$2" | hex_of)
    EXPECT_LABELS+=("$1")
    EXPECT_HEX+=("$hex")
    SECTION_LABELS+=("$1")
    SECTION_HEX+=("$hex")
}

# _x11_added_check <what> <base file> <labels array> <hex array> <bound s> <quiet s>: the editor
# must hold the base file's bytes and then those of the entries, once each, in order; with a
# bound above 0, it is waited for (x11_editor_wait_bytes). Prints ok, or FAIL with the first
# entry that differs; the editor's text is left in X11_DIR/actual.
_x11_added_check() {
    local what=$1 base=$2 bound=$5 quiet=$6 actual=$X11_DIR/actual
    local -n labels=$3 hexes=$4
    local want=$X11_DIR/expected-now
    { cat "$base"; printf '%s' "${hexes[@]}" | xxd -r -p; } >"$want"
    if ((bound > 0)); then
        x11_editor_wait_bytes "$want" "$actual" "$bound" "$quiet"
    else
        x11_editor_bytes >"$actual"
        cmp -s "$want" "$actual"
    fi && { ok "$what"; return 0; }
    local base_hex got_hex got offset=0 i piece
    base_hex=$(hex_of "$base")
    got_hex=$(hex_of "$actual")
    if [[ ${got_hex:0:${#base_hex}} != "$base_hex" ]]; then
        fail "$what: the text before these clicks changed: it was $(hex_cut "$base_hex")," \
            "now $(hex_cut "$got_hex")"
        return 1
    fi
    got=${got_hex:${#base_hex}}
    # One click checked on its own: all that it added, on one line.
    if [[ ${#hexes[@]} == 1 && ${labels[0]} == "$what" ]]; then
        fail "$what: expected $(hex_cut "${hexes[0]}") got $(hex_cut "${got:-(nothing)}")"
        return 1
    fi
    fail "$what"
    for ((i = 0; i < ${#hexes[@]}; i++)); do
        piece=${got:offset:${#hexes[i]}}
        if [[ $piece != "${hexes[i]}" ]]; then
            echo "  ${labels[i]}: expected $(hex_cut "${hexes[i]}") got $(hex_cut "${piece:-(nothing)}")"
            [[ ${#got} -le $((offset + ${#piece})) ]] ||
                echo "  (from there on the editor holds $(hex_cut "${got:offset}"))"
            return 1
        fi
        offset=$((offset + ${#hexes[i]}))
    done
    echo "  after the last click, more: $(hex_cut "${got:offset}")"
    return 1
}

# x11_check_added <what> [<quiet s> [<bound s>]]: waits up to <bound> (10) seconds for the
# editor to hold the base plus what the clicks since added; the editor's text is then the new
# base.
x11_check_added() {
    _x11_added_check "$1" "$X11_DIR/base" EXPECT_LABELS EXPECT_HEX "${3:-10}" "${2:-0.05}"
    local status=$?
    cp "$X11_DIR/actual" "$X11_DIR/base"
    EXPECT_LABELS=()
    EXPECT_HEX=()
    return $status
}

# x11_section_check <what>: the section's clicks, all of them, in the editor now (each was
# waited for by its own check); a new section begins.
x11_section_check() {
    _x11_added_check "$1" "$X11_DIR/section-base" SECTION_LABELS SECTION_HEX 0 0
    local status=$?
    cp "$X11_DIR/actual" "$X11_DIR/base"
    EXPECT_LABELS=()
    EXPECT_HEX=()
    x11_section_begin
    return $status
}

# x11_paste_click <button> <printf bytes>: one insertion, checked on its own.
_X11_PASTE_CLICKS=0
x11_paste_click() {
    _X11_PASTE_CLICKS=$((_X11_PASTE_CLICKS + 1))
    local label="click $_X11_PASTE_CLICKS on $1"
    x11_target_editor
    x11_kazelo_click "$1" || return 1
    x11_expect_add "$label" "$2"
    x11_check_added "$label"
}

x11_symbol_buttons() {  # <symbol_table tool>
    local name hex
    declare -gA SYMBOL_BYTES=()
    SYMBOL_NAMES=()
    SYMBOL_CLICKS=0
    while read -r name hex; do
        SYMBOL_BYTES[$name]=$hex
        SYMBOL_NAMES+=("$name")
    done < <("$1" 0)
}
x11_expect_clicks() {  # <button>...
    local name
    for name in "$@"; do
        SYMBOL_CLICKS=$((SYMBOL_CLICKS + 1))
        x11_expect_add "click $SYMBOL_CLICKS on $name" "$(sed 's/../\\x&/g' <<<"${SYMBOL_BYTES[$name]}")"
    done
}
