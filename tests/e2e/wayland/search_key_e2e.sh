#!/usr/bin/env bash
# End to end on KWin (headless) with its global shortcuts service (kglobalaccel) and the desktop
# portal (its KDE back end) on a private session bus, as a Plasma session has them: Kazelo, on
# Qt's wayland platform, registers Ctrl+Alt+K with the global shortcuts. FeatherPad in front,
# Ctrl+Alt+K on the keyboard brings the search window to the front; "hare" and Enter insert
# 晴れ into FeatherPad, the window that was in front when the key was pressed. The editor's
# saved file, back in CP932 with CR LF, must hold exactly its bytes. Once Kazelo has ended its
# shortcut is inactive; a key chosen for it in the settings meanwhile is the one it keeps at
# its next start.
# Usage: search_key_e2e.sh <kazelo> <kazelo_wl_pointer>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/wayland_kazelo.sh"
wl_drop_root "$0" "$@"

exe=$(realpath "$1")
pointer=$(realpath "$2")

export WL_TRUSTED_EXE=$pointer WL_KWIN_SHORTCUTS=1

wl_stage kwin "$exe" "$pointer"

# What Kazelo and KWin said, when something fails.
show_logs() {
    sed "s/^/  kazelo: /" "$KAZELO_LOG" | grep -v ': paste: ' | tail -20
    grep -i -E 'accel|shortcut' "$WL_DIR/compositor.log" | sed 's/^/  kwin: /' | tail -10
}

bound() { grep -q "the search key is Ctrl+Alt+K, through the desktop's global" "$KAZELO_LOG"; }
wait_for 20 "Kazelo's search key registered with the desktop's global shortcuts" bound ||
    { show_logs; e2e_abort "no key to press"; }

# The search window of Kazelo's process is the active window.
search_in_front() {
    wl_pointer_ask windows
    grep -q "^window $KAZELO_PID 1 .* 検索 - Kazelo\$" <<<"$WL_ANSWER"
}

wl_target "$editor"
check "no search window in front before Ctrl+Alt+K" eval '! search_in_front'
wl_pointer_ask chord 29 56 37  # Ctrl+Alt+K
if wait_for 10 "the search window in front after Ctrl+Alt+K in the editor" search_in_front; then
    before=$(kazelo_deliveries_begun)
    for code in 35 30 19 18 28; do wl_pointer_ask chord "$code"; done  # h a r e Enter
    wait_for 10 "the end of the delivery of hare, Enter" kazelo_deliveries_over "$before" 1
    wait_for 5 "the focus back in the editor after Enter" wl_is_focused "$editor"
else
    show_logs
fi

printf '\xf8\x9f' >"$WL_DIR/expected"
for ((i = 0; i < 10; i++)); do
    wl_saved_bytes "$editor" "$work/out.txt" >"$WL_DIR/actual"
    cmp -s "$WL_DIR/expected" "$WL_DIR/actual" && break
    sleep 1
done
check_bytes "Ctrl+Alt+K, hare, Enter: 晴れ's bytes in the editor it was pressed in" \
    "$WL_DIR/expected" "$WL_DIR/actual" || show_logs

# --- Kazelo ended: the key is let go; a key chosen in the settings is kept at the next start ----
ACTION="['kazelo', 'search', 'Kazelo', '検索 - Kazelo']"
accel() {  # <object> <method> <arguments...>
    local object=$1 method=$2
    shift 2
    gdbus call --session -d org.kde.kglobalaccel -o "$object" -m "$method" "$@"
}
component_active() {
    [[ $(accel /component/kazelo org.kde.kglobalaccel.Component.isActive) == "(true,)" ]]
}
check "Kazelo's shortcut is active while it runs" component_active
kill "$KAZELO_PID"
end_wait "$KAZELO_PID" 10 Kazelo SIGTERM
check "Kazelo's shortcut is inactive once it has ended (the key free for others)" \
    eval '! component_active'
# As System Settings does for another program's action: Ctrl+Alt+J (Qt's key code).
accel /kglobalaccel org.kde.KGlobalAccel.setForeignShortcut "$ACTION" "[$((0x0C000000 + 0x4A))]" \
    >/dev/null || fail "the settings' key could not be set"
wl_kazelo_start "$exe" || e2e_abort "Kazelo did not start again"
chosen() { grep -q "the search key is Ctrl+Alt+J, through the desktop's global" "$KAZELO_LOG"; }
wait_for 20 "Kazelo started again keeping the key chosen in the settings (Ctrl+Alt+J)" chosen ||
    show_logs
wl_target "$editor"
wl_pointer_ask chord 29 56 36  # Ctrl+Alt+J
wait_for 10 "the search window in front after Ctrl+Alt+J" search_in_front
wl_pointer_ask chord 1  # Esc

e2e_finish
