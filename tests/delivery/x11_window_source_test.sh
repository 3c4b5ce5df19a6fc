#!/usr/bin/env bash
# Runs the X11 window source's tests on a private virtual display with no window manager.
# Usage: x11_window_source_test.sh <kazelo_delivery_x11_source_tests> [gtest options]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib/x11.sh"
x11_start --no-wm || e2e_abort "the desktop did not start"
check "the X11 window source's tests" "$@"
e2e_finish
