#!/usr/bin/env bash
# Runs a GoogleTest program built for Windows under Wine, in the prefix made by wine_prefix.sh.
# Usage: wine_unit_tests.sh <prefix> <program.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_lib.sh"
[[ -f $2 ]] || { echo "no $2: run scripts/build-windows.sh first" >&2; exit 1; }
wine_use "$1"
trap wine_stop EXIT
timeout 240 wine "$2"
