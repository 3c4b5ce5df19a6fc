#!/usr/bin/env bash
# Runs the X11 window source's tests on a private virtual display with no window manager.
# Usage: x11_window_source_test.sh <kazelo_delivery_x11_source_tests> [gtest options]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/e2e/desktop.sh"
desktop_start --no-wm
"$@"
