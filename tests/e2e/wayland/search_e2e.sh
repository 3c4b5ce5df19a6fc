#!/usr/bin/env bash
# End to end on sway (headless): `kazelo --insert NAME` from outside, handed to the Kazelo
# running on Qt's wayland platform, inserts into the window in front, FeatherPad on its Wayland
# platform (no search window, no key of Kazelo's own: on Wayland a desktop binds its keys to
# such commands). Names of each kind: a pictogram by its Japanese name, a symbol by its Unicode
# name; a name nothing has is refused (status 1) and inserts nothing. Then with no Kazelo
# running: the command starts one, which inserts into the window that was in front. The
# editor's saved file, back in CP932 with CR LF, must hold exactly the entries' bytes.
# Usage: search_e2e.sh <kazelo> <kazelo_wl_pointer>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/wayland_kazelo.sh"
wl_drop_root "$0" "$@"

exe=$(realpath "$1")
pointer=$(realpath "$2")

wl_stage sway "$exe" "$pointer"

expected=$WL_DIR/expected
: >"$expected"
# Saves until the file holds the expected bytes, for up to about ten seconds; then compares.
check_file() {  # <what>
    local i
    for ((i = 0; i < 10; i++)); do
        wl_saved_bytes "$editor" "$work/out.txt" >"$WL_DIR/actual"
        cmp -s "$expected" "$WL_DIR/actual" && break
        sleep 1
    done
    check_bytes "$1" "$expected" "$WL_DIR/actual" ||
        sed "s/^/  kazelo: /" "$KAZELO_LOG" | tail -30
}

# kazelo --insert <name> from outside; its exit status and what it said are left in
# INSERT_STATUS and INSERT_SAID.
insert() {  # <name>
    INSERT_SAID=$( (cd "$KAZELO_DIR" && timeout 20 ./kazelo --insert "$1") 2>&1)
    INSERT_STATUS=$?
}

# --- handed to the running Kazelo ---------------------------------------------------------
# name|the bytes it inserts (printf)
while IFS='|' read -r name bytes; do
    wl_target "$editor"
    before=$(kazelo_deliveries_begun)
    insert "$name"
    check_eq "kazelo --insert $name: exit status" 0 "$INSERT_STATUS"
    wait_for 10 "the end of the delivery of $name" kazelo_deliveries_over "$before" 1
    wait_for 5 "the focus back in the editor after $name" wl_is_focused "$editor"
    printf -- "$bytes" >>"$expected"
    check_file "kazelo --insert $name into the editor in front"
done <<'EOF'
晴れ|\xf8\x9f
BLACK STAR|\x81\x9a
EOF

wl_target "$editor"
before=$(kazelo_deliveries_begun)
insert 'no such entry'
check_eq "kazelo --insert of a name nothing has: exit status" 1 "$INSERT_STATUS"
check "it says that nothing has the name" grep -q 'nothing is named "no such entry"' \
    <<<"$INSERT_SAID"
check_eq "deliveries begun for it" 0 $(($(kazelo_deliveries_begun) - before))

# --- no Kazelo running: the command starts one ---------------------------------------------
kill "$KAZELO_PID"
end_wait "$KAZELO_PID" 10 Kazelo SIGTERM
wl_target "$editor"
(cd "$KAZELO_DIR" && KAZELO_WIDGET_MAP="$KAZELO_MAP" KAZELO_DEBUG=1 exec ./kazelo \
    --insert 曇り >"$KAZELO_LOG" 2>&1) &
KAZELO_PID=$!
wl_own "$KAZELO_PID"
wait_for 20 "the new Kazelo's delivery of 曇り" kazelo_deliveries_over 0 1
wait_for 5 "the focus back in the editor after 曇り" wl_is_focused "$editor"
printf '\xf8\xa0' >>"$expected"
check_file "kazelo --insert 曇り with no Kazelo running: into the window that was in front"
check "the Kazelo it started runs on" kill -0 "$KAZELO_PID"

e2e_finish
