# Wine for the Windows tests. Source it from bash.
#
#   wine_use <prefix>   exports what Wine needs to run programs in the private <prefix>: a
#                       64-bit prefix, a Japanese locale (so Wine's ANSI code page is 932, as on
#                       a Japanese Windows), no debug chatter, and no Mono or Gecko (which Wine
#                       would offer to download)
#   wine_stop           ends every Windows process of the prefix and its wineserver
#
# Every wine call of a test runs under `timeout`, so that a hung program ends the test.

wine_use() {
    export WINEPREFIX=$1
    export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    unset LANGUAGE
}

wine_stop() {
    [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]] || return 0
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    timeout 30 wineserver -w >/dev/null 2>&1 || true
}
