# What Kazelo tells about itself, on any desktop: its widget map (written where
# KAZELO_WIDGET_MAP says; read here from $KAZELO_MAP) and its debug trace (KAZELO_DEBUG=1, on its
# stderr; read here from $KAZELO_LOG). The desktop's file that starts Kazelo (x11_kazelo.sh,
# wayland_kazelo.sh, wine.sh) sets both.
#
#   kazelo_map_has <control>       the map names the control
#   kazelo_rect <control>          "left top width height" of a control, or of a page selector
#                                  "PageControlN.I", in Kazelo's client area; 1 if not named
#   kazelo_text <control>          a text the map carries (the status line, the mode button), UTF-8
#   kazelo_status                  the status line's text
#   kazelo_status_hint             the status line's hint: how the target's paste keys were
#                                  chosen ("貼り付けキー Ctrl+Shift+V: 端末"), empty for Ctrl+V
#   kazelo_status_has <text>       the status line contains <text>
#   kazelo_fixed                   the mode button reads 固定: the target is fixed
#   kazelo_text_changed <control> <before>
#                                  the control's text is no longer <before>
#   kazelo_page_laid_out <page control number> <page index>
#                                  the page stands inside its page control (see there)
#   kazelo_watcher_cycles <n>      lets <n> of the Watcher's 150 ms cycles pass (see there)
#   kazelo_deliveries_begun        how many deliveries the trace has begun
#   kazelo_deliveries_over <begun before> <count>
#                                  <count> deliveries begun since, and the last one over

[[ -z ${_E2E_KAZELO_LOADED:-} ]] || return 0
_E2E_KAZELO_LOADED=1
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

KAZELO_MAP=""
KAZELO_LOG=""

kazelo_map_has() {  # <control>
    [[ -s $KAZELO_MAP ]] && awk -v n="$1" '$1 == n {f = 1} END {exit !f}' "$KAZELO_MAP"
}

kazelo_rect() {  # <control>
    local line
    line=$(awk -v n="$1" '$1 == n {print $2, $3, $4, $5; exit}' "$KAZELO_MAP" 2>/dev/null)
    [[ -n $line ]] || return 1
    echo "$line"
}

kazelo_text() {  # <control>
    awk -v n="$1" '$1 == "#text" && $2 == n {print $3; exit}' "$KAZELO_MAP" 2>/dev/null | xxd -r -p
}

kazelo_status() {
    kazelo_text StatusBar1Panel
}

kazelo_status_hint() {
    awk '$1 == "#hint" && $2 == "StatusBar1Panel" {print $3; exit}' "$KAZELO_MAP" 2>/dev/null |
        xxd -r -p
}

kazelo_status_has() {  # <text>
    [[ $(kazelo_status) == *"$1"* ]]
}

kazelo_fixed() {
    [[ $(kazelo_text ApChengeBtn) == 固定 ]]
}

kazelo_text_changed() {  # <control> <before>
    [[ $(kazelo_text "$1") != "$2" ]]
}

# A page never shown before is laid out (and some are built) when first shown, and the map is
# written anew then: until then the page has a size of its own, larger than the page control.
# Page I of PageControl1 is MainTab<I+1>, of PageControlN (a sub-page of tab N-2) MTab<N-1>Sub<I+1>.
kazelo_page_laid_out() {  # <page control number> <page index>
    local page
    if (($1 == 1)); then page="MainTab$(($2 + 1))"; else page="MTab$(($1 - 1))Sub$(($2 + 1))"; fi
    awk -v ctl="PageControl$1" -v page="$(tr '[:upper:]' '[:lower:]' <<<"$page")" '
        $1 == ctl {cx = $2; cy = $3; cw = $4; ch = $5; c = 1}
        tolower($1) == page {px = $2; py = $3; pw = $4; ph = $5; p = 1}
        END {exit !(c && p && px >= cx && py >= cy && px + pw <= cx + cw && py + ph <= cy + ch)}
    ' "$KAZELO_MAP"
}

# In fixed mode the Watcher's look at the window in front changes nothing Kazelo shows (nor
# anything else outside it), so it cannot be waited for as a condition: a check that the look
# did not make that window the target lets enough cycles pass for it, and says so.
kazelo_watcher_cycles() {  # <n>
    echo "  (letting $1 Watcher cycles of 150 ms pass: a look in fixed mode shows nowhere)"
    sleep "$(printf '%d.%02d' $(($1 * 15 / 100)) $(($1 * 15 % 100)))"
}

# The debug trace has a line for each step of a delivery: "paste: Idle -> ..." begins one,
# "-> Idle" ends it, "-> Reporting" shows its error box (which waits for the user).
kazelo_deliveries_begun() {
    grep -c -- 'paste: Idle -> ' "$KAZELO_LOG"
}

kazelo_deliveries_over() {  # <begun before> <count>
    (($(kazelo_deliveries_begun) >= $1 + $2)) &&
        grep -- 'paste: ' "$KAZELO_LOG" | tail -n1 | grep -qE -- '-> (Idle|Reporting) '
}
