#!/usr/bin/env bash
# Runs a test program (the X11 window source's tests, the Qt clipboard's) on a private virtual
# display with no window manager.
# Usage: x11_window_source_test.sh <test program> [gtest options]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib/x11.sh"
x11_start --no-wm || e2e_abort "the desktop did not start"
check "$(basename "$1")" "$@"
e2e_finish
