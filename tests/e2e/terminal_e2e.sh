#!/usr/bin/env bash
# End to end: Kazelo's texts into a program in a terminal (or gVim) on a virtual X display with
# openbox. Usage: terminal_e2e.sh <kazelo executable> <terminal> <program> [<rule>]
#   terminal  xterm (Shift+Insert, PRIMARY), xterm-eucjp (the same in an EUC-JP locale: it asks
#             for Compound Text), xfce4-terminal (VTE), konsole, and, known by the
#             pseudo-terminal their process holds rather than by name, sakura (in no table),
#             lxterminal, terminator, tilix, qterminal: Ctrl+Shift+V with PRIMARY offered;
#             gvim: the program is gVim itself (Shift+Insert in insert mode)
#             emacs: the program is GUI Emacs itself (Ctrl+Y, yank)
#   program   cat (`cat > file`: the bytes as the terminal sends them), vim (saved at the end),
#             burst (cat, ten quick clicks: each text once, in order)
#   rule      a [PASTEKEYS] line for the settings file; the status line must name its chord,
#             its hint the settings file. A rule of Ctrl+V makes the terminal send the literal
#             byte 16 (hex) to cat instead of pasting.
# TERMINAL_E2E_OTHER_USER=1: the terminal runs as root and Kazelo as an ordinary user (65534),
# to whom the terminal's open files are hidden: the built-in table decides (xterm Shift+Insert,
# lxterminal Ctrl+Shift+V), or, for a terminal in no table (sakura), the usual Ctrl+V.
# The status line's hint must say how the keys were chosen: 端末 (the process holds a
# pseudo-terminal), 組み込みの表, 設定ファイルの規則, or nothing for Ctrl+V.
# A UTF-8 terminal receives Kazelo's text as UTF-8 with LF line ends (each typed as Enter): the
# file must hold each click's CP932 bytes converted so, a pictogram as its private-use
# character (F8 9F -> U+E63E).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "$1")
terminal=$2
program=$3
rule=${4:-}
source "$here/lib/x11_kazelo.sh"

other_user=${TERMINAL_E2E_OTHER_USER:-0}
if [[ $other_user == 1 ]]; then
    ((EUID == 0)) || e2e_skip "Kazelo as another user than the terminal's needs root"
    export X11_KAZELO_USER=65534
fi
# The trace names each target's process and whether it is a terminal.
export KAZELO_DEBUG=1

x11_desktop --wm openbox || e2e_abort "the desktop did not start"
out="$work/out.txt"
: >"$out"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# The program in the terminal, its window titled "$title" for the whole run.
title="kazelo-term"
# Vim as Debian sets it up (/etc/vim/vimrc), no user settings, no swap or viminfo file.
vim_cmd=(vim -i NONE -n "+set encoding=utf-8" +startinsert "$out")
case $program in
    # Not line by line: each click's bytes reach cat (and the file) as they come.
    cat | burst) cmd=(sh -c "stty -icanon -echo; exec cat >'$out'") ;;
    vim) cmd=("${vim_cmd[@]}") ;;
    emacs) ;;
    *) e2e_abort "unknown program $program" ;;
esac
# The terminals without an option for a fixed title get it from the program (OSC 2), through a
# script (QTerminal's -e takes no arguments).
run="$work/run.sh"
{
    echo '#!/bin/sh'
    echo "printf '\\033]2;$title\\007'"
    printf 'exec'
    printf ' %q' "${cmd[@]}"
    echo
} >"$run"
chmod 755 "$run"
case $terminal in
    xterm) xterm -T "$title" -geometry 70x20+0+0 -xrm 'XTerm*allowTitleOps: false' \
               -e "${cmd[@]}" >"$X11_DIR/term.log" 2>&1 & ;;
    xterm-eucjp) LANG=ja_JP.EUC-JP LC_ALL=ja_JP.EUC-JP xterm -T "$title" -geometry 70x20+0+0 \
                     -xrm 'XTerm*allowTitleOps: false' -e "${cmd[@]}" >"$X11_DIR/term.log" 2>&1 & ;;
    xfce4-terminal) xfce4-terminal --disable-server --geometry 70x20+0+0 -T "$title" \
                        --dynamic-title-mode=none -x "${cmd[@]}" >"$X11_DIR/term.log" 2>&1 & ;;
    konsole) konsole --nofork -qwindowgeometry 600x400+0+0 -p "tabtitle=$title" -p "RemoteTabTitleFormat=$title" \
                 -e "${cmd[@]}" >"$X11_DIR/term.log" 2>&1 & ;;
    emacs) [[ $program == emacs ]] || e2e_abort "emacs runs emacs only"
           emacs -Q -geometry 70x20+0+0 --eval "(setq frame-title-format \"$title\")" "$out" \
               >"$X11_DIR/term.log" 2>&1 & ;;
    gvim) [[ $program == vim ]] || e2e_abort "gvim runs vim only"
          # Debian maps Shift+Insert to a middle click, which pastes at the mouse pointer (on
          # Kazelo): the mapping the README gives pastes PRIMARY at the cursor.
          gvim -f -geometry 70x20+0+0 -i NONE -n "+set encoding=utf-8" "+set title titlestring=$title" \
              '+map! <S-Insert> <C-R>*' \
              +startinsert "$out" >"$X11_DIR/term.log" 2>&1 & ;;
    sakura) sakura -c 70 -r 20 -x "$run" >"$X11_DIR/term.log" 2>&1 & ;;
    lxterminal) lxterminal --no-remote --geometry=70x20 -e "$run" >"$X11_DIR/term.log" 2>&1 & ;;
    terminator) terminator -u --geometry 560x400+0+0 -x "$run" >"$X11_DIR/term.log" 2>&1 & ;;
    tilix) tilix --geometry=70x20+0+0 -e "$run" >"$X11_DIR/term.log" 2>&1 & ;;
    qterminal) qterminal -e "$run" >"$X11_DIR/term.log" 2>&1 & ;;
    *) e2e_abort "unknown terminal $terminal" ;;
esac
term_pid=$!
# x11.sh focuses and ends the terminal as it does an editor.
x11_editor_adopt "$term_pid" 0 "$out"
# Konsole adds its own name to the title, Tilix its name before it.
window=$(timeout 30 xdotool search --sync --onlyvisible --name "$title" | head -n1)
[[ -n $window ]] || e2e_abort "$terminal shows no window titled $title: $(cat "$X11_DIR/term.log")"
title=$(xdotool getwindowname "$window")
x11_editor_adopt "$term_pid" "$window" "$out"
# Off Kazelo's place (x11_kazelo_start_right): a window over its buttons would take the clicks.
timeout 10 xdotool windowsize --sync "$window" 560 400 windowmove --sync "$window" 0 0 ||
    echo "note: $terminal's window was not resized and moved within 10 s"

[[ -z $rule ]] || printf '[PASTEKEYS]\r\n%s\r\n' "$rule" >"$work/kazelo/kazelo.ini"
x11_kazelo_start_right || e2e_abort "Kazelo did not start"

# The chord the status line must name, and how its hint says it was chosen.
case ${rule:-$terminal} in
    *=*) chord=${rule#*=}; chord=${chord// /}; how=設定ファイルの規則 ;;
    xterm | xterm-eucjp | gvim) chord="Shift+Insert"; how=組み込みの表 ;;
    emacs) chord="Ctrl+Y"; how=組み込みの表 ;;
    sakura) if [[ $other_user == 1 ]]; then chord="Ctrl+V"; how=""; else
            chord="Ctrl+Shift+V"; how=端末; fi ;;
    *) chord="Ctrl+Shift+V"; how=端末; [[ $other_user == 0 ]] || how=組み込みの表 ;;
esac
hint=""
[[ -z $how ]] || hint="貼り付けキー $chord: $how"
# The status line: the title (in CP932's characters: Konsole's "—" shows as "―") and the chord
# (none for Ctrl+V).
status_names_terminal() {
    if [[ $chord == Ctrl+V ]]; then
        [[ $(kazelo_status) == *kazelo-term* && $(kazelo_status) != *")" ]]
    else
        [[ $(kazelo_status) == *kazelo-term*" ($chord)" ]]
    fi
}
target_terminal() {
    x11_editor_focus || return 1
    try_for 5 status_names_terminal && return 0
    fail "the status line is '$(kazelo_status)', not '$title ($chord)'"
    return 1
}
target_terminal && check_eq "the status line's hint" "$hint" "$(kazelo_status_hint)"
# The Watcher's trace: whether the terminal's process could be looked at.
if [[ $other_user == 1 ]]; then
    process_seen="unknown"
elif [[ $how == 端末 ]]; then
    process_seen="terminal"
fi
if [[ -n ${process_seen:-} ]]; then
    if grep -qE "watcher: window [0-9]+ of process [0-9]+, $process_seen: " "$KAZELO_LOG"; then
        ok "the terminal's process is $process_seen to Kazelo"
    else
        fail "no trace of the terminal's process as $process_seen:" \
            "$(grep 'watcher: window' "$KAZELO_LOG" | tail -n 3)"
    fi
fi

# What the terminal's program receives of Kazelo's bytes (CP932, or with "utf8" UTF-8: the
# emoji form): UTF-8, LF; in an EUC-JP locale EUC-JP, without the pictogram (JIS has none:
# xterm drops it).
as_typed() {  # <printf bytes> [utf8]
    local encoding=utf-8
    [[ $terminal != xterm-eucjp ]] || encoding=euc_jp
    printf -- "$1" | python3 -c 'import sys
text = sys.stdin.buffer.read().decode(sys.argv[2]).replace("\r\n", "\n")
sys.stdout.buffer.write(text.encode(sys.argv[1], errors="ignore"))' "$encoding" \
        "$([[ ${2:-} == utf8 ]] && echo utf-8 || echo cp932)"
}
expected="$X11_DIR/expected"
: >"$expected"
# cat writes what it reads at once: each click is checked as it lands.
landed() { cmp -s "$expected" "$out"; }
terminal_click() {  # <button> <printf CP932 bytes> [utf8: the bytes are UTF-8]
    target_terminal || return 1
    x11_kazelo_click "$1" || return 1
    as_typed "$2" "${3:-}" >>"$expected"
    # xfce4-terminal asks before it pastes text with a line break (even into Vim, which asks
    # for bracketed paste); the user says "Paste".
    if [[ $terminal == xfce4-terminal && $2 == *'\n'* ]]; then
        local ask
        ask=$(timeout 10 xdotool search --sync --onlyvisible --name 'Unsafe Paste' | head -n1)
        [[ -n $ask ]] && xdotool windowactivate --sync "$ask" key Return
    fi
    if [[ $program == cat ]]; then
        if try_for 10 landed; then ok "$1"; else
            fail "$1: expected $(hex_of "$expected" | tail -c 80) got $(hex_of "$out" | tail -c 80)"
        fi
    else
        x11_keys_quiet 0.3 10 || fail "$1: Kazelo's keys not all up for 0.3 s within 10 s"
    fi
}

if [[ $chord == Ctrl+V ]]; then
    # Ctrl+V reaches cat as the byte 16 (hex) the terminal sends for it, not as a paste.
    for i in 1 2; do
        target_terminal || break
        x11_kazelo_click BitBtn1 || break
        printf '\x16' >>"$expected"
        if try_for 10 landed; then ok "click $i: Ctrl+V typed, nothing pasted"; else
            fail "click $i: expected $(hex_of "$expected") got $(hex_of "$out")"
        fi
    done
elif [[ $program == burst ]]; then
    target_terminal
    for i in $(seq 1 10); do x11_kazelo_click "BitBtn$i"; done
    for i in $(seq 1 10); do as_typed "\xf8\x$(printf '%x' $((0x9e + i)))" >>"$expected"; done
    if try_for 30 landed; then ok "ten quick clicks, each once, in order"; else
        fail "burst: expected $(hex_of "$expected") got $(hex_of "$out")"
    fi
else
    # The pictogram in both forms, a symbol with the trail byte 5C, a tag with CR LF, the new page
    # (plain form, default colours).
    terminal_click BitBtn1 '\xf8\x9f'
    x11_kazelo_click RButtonMtab1b
    terminal_click BitBtn1 '&#63647;'
    x11_kazelo_page 1 0
    terminal_click SpeedButton28 '\x81\x5c'
    x11_kazelo_page 2 0
    terminal_click BitBtn169 '<!-- \x83\x52\x83\x81\x83\x93\x83\x67 -->\r\n'
    x11_kazelo_click CheckBox1  # the plain form of the tags
    terminal_click BitBtn167 '<HTML><HEAD>\r\n<TITLE></TITLE></HEAD>\r\n<BODY BGCOLOR="WHITE" TEXT="BLACK" LINK="RED">\r\n<!-- \x96\x7b\x95\xb6\x82\xb1\x82\xb1\x82\xa9\x82\xe7 -->\r\n\r\n\r\n\r\n\r\n\r\n<!-- \x96\x7b\x95\xb6\x82\xb1\x82\xb1\x82\xdc\x82\xc5 -->\r\n</BODY></HTML>'
    # The emoji form (UTF-8 only: no Shift-JIS or Compound Text offer), by the pictograms'
    # context menu: a standard emoji and a keycap, through PRIMARY where the terminal reads it.
    if [[ $program == cat && $terminal != xterm-eucjp ]]; then
        x11_kazelo_page 0 0
        x11_kazelo_choose_emoji_form
        terminal_click BitBtn1 '\xe2\x98\x80\xef\xb8\x8f' utf8
        x11_kazelo_page 0 1
        terminal_click BitBtn125 '1\xef\xb8\x8f\xe2\x83\xa3' utf8
    fi
fi

# The clipboard still holds the last text; a client that asks for Compound Text (as X programs
# outside a UTF-8 locale do) gets Japanese, not "?": JIS X 0208 designated, then 本文 in EUC.
if [[ $terminal == xterm-eucjp ]]; then
    compound=$(xclip -selection clipboard -t COMPOUND_TEXT -o | hex_of)
    if [[ $compound == *1b242942cbdccab8* ]]; then ok "Compound Text offered"; else
        fail "Compound Text: $(hex_cut "$compound")"
    fi
fi

terminal_ended() { ! kill -0 "$term_pid" 2>/dev/null; }
if [[ $program == emacs ]]; then
    # Saved and ended by the test's own keys; a text file's last line gets its end on saving.
    x11_editor_focus
    xdotool key --clearmodifiers ctrl+x ctrl+s ctrl+x ctrl+c
    try_for 10 terminal_ended || echo "note: emacs did not end"
    printf '\n' >>"$expected"
    check_bytes "emacs: the saved file" "$expected" "$out" || { echo "  the file:"; cat "$out"; }
fi
if [[ $program == vim ]]; then
    # Saved and ended by the test's own keys; Vim ends every line, the last one included.
    x11_editor_focus
    xdotool key --clearmodifiers Escape
    xdotool type --delay 20 ':wq'
    xdotool key Return
    try_for 10 terminal_ended || echo "note: $terminal did not end after :wq"
    printf '\n' >>"$expected"
    check_bytes "$terminal with vim: the saved file" "$expected" "$out" ||
        { echo "  the file:"; cat "$out"; }
fi
((E2E_FAILED == 0)) || {
    echo "Kazelo's log:"
    tail -n 40 "$KAZELO_LOG"
    echo "the terminal's log:"
    tail -n 20 "$X11_DIR/term.log"
}
e2e_finish
