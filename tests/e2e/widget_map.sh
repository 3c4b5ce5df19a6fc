# Reading Kazelo's widget map (KAZELO_WIDGET_MAP), shared by the X11 and Wayland scripts.

# map_page_laid_out <map file> <page control number> <page index>: true once the page stands
# inside its page control. A page never shown before is laid out (and some are built) when first
# shown, and the map is written anew then: until then the page has a size of its own, larger
# than the page control. Page I of PageControl1 is MainTab<I+1>, of PageControlN (a sub-page of
# tab N-2) MTab<N-1>Sub<I+1>.
map_page_laid_out() {
    local page
    if (($2 == 1)); then page="MainTab$(($3 + 1))"; else page="MTab$(($2 - 1))Sub$(($3 + 1))"; fi
    awk -v ctl="PageControl$2" -v page="$(tr '[:upper:]' '[:lower:]' <<<"$page")" '
        $1 == ctl {cx = $2; cy = $3; cw = $4; ch = $5; c = 1}
        tolower($1) == page {px = $2; py = $3; pw = $4; ph = $5; p = 1}
        END {exit !(c && p && px >= cx && py >= cy && px + pw <= cx + cw && py + ph <= cy + ch)}
    ' "$1"
}
