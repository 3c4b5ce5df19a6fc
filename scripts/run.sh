#!/usr/bin/env bash
# Installs what Kazelo needs, builds it and runs it on the current X or Wayland display. Without
# a display it shows a short demonstration on a virtual one instead (scripts/demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# What building and running need, nothing the tests alone need.
./scripts/install-deps.sh build run
./scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "kazelo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running the demonstration on a virtual one." >&2
    exec ./scripts/demo.sh
fi
# The tag help button opens "taghelp.htm" of the current directory: start Kazelo where it lies.
cd data
exec ../build/app/kazelo
