#!/usr/bin/env bash
# Runs a GoogleTest program built for Windows under Wine, in the prefix made by wine_prefix.sh.
# Usage: wine_unit_tests.sh <prefix> <program.exe>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/wine.sh"
[[ -f $2 ]] || e2e_abort "no $2: run scripts/build-windows.sh first"
wine_use "$1"
e2e_on_exit wine_stop
check "$(basename "$2") under Wine" timeout 240 wine "$2"
e2e_finish
