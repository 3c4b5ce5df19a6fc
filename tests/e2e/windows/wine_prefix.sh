#!/usr/bin/env bash
# Makes or removes the private Wine prefix of the Windows tests (a CTest fixture).
#   wine_prefix.sh create <prefix> <clipboard_tool.exe>
#   wine_prefix.sh remove <prefix>
# create: a fresh prefix under the Japanese locale; asserts that Windows programs see the ANSI
# code page 932; and maps the fonts Kazelo asks for, "ＭＳ Ｐゴシック" and "ＭＳ ゴシック" (and their
# English names), to the IPA fonts of Debian's fonts-ipafont-gothic, as Wine font substitutes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_lib.sh"
command=$1
prefix=$2

if [[ $command == remove ]]; then
    wine_use "$prefix"
    wine_stop
    rm -rf "$prefix"
    exit 0
fi

tool=$3
[[ -f $tool ]] || { echo "no $tool: run scripts/build-windows.sh first" >&2; exit 1; }
locale -a | grep -qix 'ja_JP.utf8' ||
    { echo "the locale ja_JP.UTF-8 is missing: run scripts/install-deps.sh" >&2; exit 1; }
command -v wine >/dev/null || { echo "wine is missing: run scripts/install-deps.sh" >&2; exit 1; }

wine_use "$prefix"
wine_stop
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
timeout 300 wineboot --init >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; exit 1; }

acp=$(timeout 60 wine "$tool" acp | tr -d '\r')
if [[ $acp != 932 ]]; then
    echo "Wine's ANSI code page is '$acp', not 932 (LANG=$LANG)" >&2
    exit 1
fi

# regedit reads UTF-16 files with a byte-order mark.
reg="$prefix/drive_c/fonts.reg"
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]' \
    '"ＭＳ Ｐゴシック"="IPAPGothic"' '"ＭＳ ゴシック"="IPAGothic"' \
    '"MS PGothic"="IPAPGothic"' '"MS Gothic"="IPAGothic"' '"MS UI Gothic"="IPAPGothic"' |
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$reg"
timeout 60 wine regedit /S 'C:\fonts.reg'
timeout 60 wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v 'MS PGothic' | grep -q IPAPGothic || { echo "font substitutes not set" >&2; exit 1; }
wine_stop
echo "Wine prefix $prefix: code page $acp, IPA fonts for MS Gothic and MS PGothic"
