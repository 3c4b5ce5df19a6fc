#!/usr/bin/env bash
# Installs what Kazelo needs, builds it and runs it on the current X display.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
if [ -z "${DISPLAY:-}" ]; then
    echo "kazelo: no X display (DISPLAY is not set); the window needs one." >&2
    exit 1
fi
exec ./build/app/kazelo
