#!/usr/bin/env bash
# Makes or removes the private Wine prefix of the Windows tests (a CTest fixture).
#   wine_prefix.sh create <prefix> <clipboard_tool.exe>
#   wine_prefix.sh remove <prefix>
# create: a fresh prefix under the Japanese locale; asserts that Windows programs see the ANSI
# code page 932; and maps the fonts Kazelo asks for, "ＭＳ Ｐゴシック" and "ＭＳ ゴシック" (and their
# English names), to the IPA fonts of Debian's fonts-ipafont-gothic, as Wine font substitutes.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/wine.sh"
command=$1
prefix=$2

if [[ $command == remove ]]; then
    wine_use "$prefix"
    wine_stop
    rm -rf "$prefix"
    e2e_finish
fi

tool=$3
[[ -f $tool ]] || e2e_abort "no $tool: run scripts/build-windows.sh first"
locale -a | grep -qix 'ja_JP.utf8' ||
    e2e_abort "the locale ja_JP.UTF-8 is missing: run scripts/install-deps.sh"
command -v wine >/dev/null || e2e_abort "wine is missing: run scripts/install-deps.sh"

wine_use "$prefix"
wine_stop
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
timeout 300 wineboot --init >"$prefix.log" 2>&1 ||
    { cat "$prefix.log"; e2e_abort "wineboot --init failed"; }

acp=$(timeout 60 wine "$tool" acp | tr -d '\r')
check_eq "Wine's ANSI code page (LANG=$LANG)" 932 "$acp"

# regedit reads UTF-16 files with a byte-order mark.
reg="$prefix/drive_c/fonts.reg"
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]' \
    '"ＭＳ Ｐゴシック"="IPAPGothic"' '"ＭＳ ゴシック"="IPAGothic"' \
    '"MS PGothic"="IPAPGothic"' '"MS Gothic"="IPAGothic"' '"MS UI Gothic"="IPAPGothic"' |
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$reg"
timeout 60 wine regedit /S 'C:\fonts.reg'
substitutes_set() {
    timeout 60 wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v 'MS PGothic' | grep -q IPAPGothic
}
check "the IPA fonts stand in for MS Gothic and MS PGothic" substitutes_set
wine_stop
e2e_finish
