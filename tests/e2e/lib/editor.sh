# The editors Kazelo pastes into in the end-to-end tests, on any desktop.
#
#   editor_config          FeatherPad's settings in $XDG_CONFIG_HOME (see there)
#   as_kazelo_bytes        a saved file (standard input: UTF-8, LF) as Kazelo's bytes: CP932, CR LF

[[ -z ${_E2E_EDITOR_LOADED:-} ]] || return 0
_E2E_EDITOR_LOADED=1
source "$(dirname "${BASH_SOURCE[0]}")/check.sh"

# FeatherPad must save exactly what was typed or pasted: no added final newline, no trailing
# spaces removed, no replacements, and Ctrl+S must write even an unmodified document so that a
# save can be waited for.
editor_config() {
    mkdir -p "$XDG_CONFIG_HOME/featherpad"
    cat >"$XDG_CONFIG_HOME/featherpad/fp.conf" <<'EOF'
[text]
appendEmptyLine=false
autoBracket=false
autoReplace=false
autoSave=false
removeTrailingSpaces=false
saveUnmodified=true
saveLastFilesList=false
recentOpened=false
skipNonText=false
spellCheckFromStart=false

[window]
closeWithLastTab=true
openInWindows=false
position=none
startSize=@Size(640 420)
size=@Size(640 420)
EOF
}

as_kazelo_bytes() {
    sed -z 's/\n/\r\n/g' | iconv -f UTF-8 -t CP932
}
