#!/usr/bin/env bash
# End to end on sway: the clipboard put back after a paste ([CLIPBOARD] restore=1), through the
# compositor's data-control protocol, with Kazelo on Qt's wayland platform and foot running
# `cat > file` as the target. Another program (wl-copy, which ends once it loses the clipboard)
# holds a text, then a PNG image, before a click: the click's text reaches cat, and the former
# content is on the clipboard again, byte for byte, served by Kazelo. With the target closed
# before the click the delivery fails and Kazelo's text stays on the clipboard.
# Usage: restore_e2e.sh <kazelo> <kazelo_wl_pointer>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/wayland_kazelo.sh"
wl_drop_root "$0" "$@"

exe=$(realpath "$1")
pointer=$(realpath "$2")

wl_start sway || e2e_abort "the session did not start"
wl_pointer_start "$pointer" || e2e_abort "the test pointer did not start"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

out=$WL_DIR/out.txt
expected=$WL_DIR/expected
: >"$out"
: >"$expected"
foot -T kazelo-foot sh -c "stty -icanon -echo; exec cat >'$out'" >"$WL_DIR/foot.log" 2>&1 &
foot=$!
wl_own "$foot"
try_for 30 wl_title_has "$foot" kazelo-foot ||
    e2e_abort "foot shows no window: $(cat "$WL_DIR/foot.log")"
mkdir -p "$WL_DIR/kazelo"
printf '[CLIPBOARD]\r\nrestore=1\r\n' >"$WL_DIR/kazelo/kazelo.ini"
wl_kazelo_start "$exe" || e2e_abort "Kazelo did not start"

# A small PNG (3 x 2, RGB), written byte by byte.
png=$WL_DIR/user.png
python3 -c '
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + bytes(range(row * 9, row * 9 + 9)) for row in range(2))
header = struct.pack(">IIBBBBB", 3, 2, 8, 2, 0, 0, 0)
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                        + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))' >"$png"

# The clipboard's bytes of <type> are those of <file>.
clipboard_holds() {  # <type> <file>
    cmp -s "$2" <(timeout 5 wl-paste --no-newline --type "$1")
}
COPY_PID=""
# Another program takes the clipboard with <file> as <type>.
copy() {  # <type> <file>
    wl-copy --foreground --type "$1" <"$2" 2>"$WL_DIR/wl-copy.log" &
    COPY_PID=$!
    wl_own "$COPY_PID"
    wait_for 10 "wl-copy holding the clipboard with $1" clipboard_holds "$1" "$2"
}
# A click into cat: its text (CP932 bytes, as printf takes them) as foot types it, UTF-8 and LF.
click() {  # <button> <printf CP932 bytes>
    wl_target "$foot"
    wl_kazelo_paste "$1" "$foot"
    printf -- "$2" | iconv -f CP932 -t UTF-8 | sed -z 's/\r\n/\n/g' >>"$expected"
    try_for 10 cmp -s "$expected" "$out"
    check_bytes "$1 into cat" "$expected" "$out"
}
# After Kazelo took the clipboard wl-copy has ended: what the clipboard holds from then on is
# Kazelo's to serve.
copy_gone() {
    end_wait "$COPY_PID" 10 wl-copy "Kazelo took the clipboard" ||
        fail "wl-copy still held the clipboard after the click"
}

printf "user's text ＡＢ" >"$WL_DIR/user.txt"
copy text/plain "$WL_DIR/user.txt"
click BitBtn1 '\xf8\x9f'
copy_gone
wait_for 10 "the former text on the clipboard again" \
    clipboard_holds text/plain "$WL_DIR/user.txt" && ok "the former text is back"

copy image/png "$png"
click BitBtn2 '\xf8\xa0'
copy_gone
wait_for 10 "the former image on the clipboard again" clipboard_holds image/png "$png" &&
    ok "the former image is back, byte for byte"

# The target closed before the click: no delivery, Kazelo's text stays.
copy text/plain "$WL_DIR/user.txt"
kill "$foot"
end_wait "$foot" 10 foot "SIGTERM" >/dev/null
wait_for 10 "the status line without a target once foot closed" eval '[[ -z $(kazelo_status) ]]'
before=$(kazelo_deliveries_begun)
wl_kazelo_click BitBtn1
wait_for 10 "the delivery without a target over" kazelo_deliveries_over "$before" 1
copy_gone
check_bytes "no target: Kazelo's text stays on the clipboard" <(printf '\xee\x98\xbe') \
    <(timeout 5 wl-paste --no-newline --type text/plain)
traced() { grep -c -- "paste: $1" "$KAZELO_LOG"; }
check_eq "the kept clipboard: restored after each paste, dropped after the failed one" "2 1" \
    "$(traced 'clipboard restored') $(traced 'kept clipboard dropped')"

((E2E_FAILED == 0)) || sed 's/^/  kazelo: /' "$KAZELO_LOG" | tail -30
e2e_finish
