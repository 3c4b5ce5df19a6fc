#!/usr/bin/env bash
# Runs a test program (the X11 window source's tests, the Qt clipboard's) on a private virtual
# display with no window manager.
# Usage: x11_window_source_test.sh <test program> [gtest options]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/e2e/desktop.sh"
desktop_start --no-wm
"$@"
