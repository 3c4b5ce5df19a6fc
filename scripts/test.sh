#!/usr/bin/env bash
# Installs what the tests need, builds with -Werror (for Linux, and kazelo.exe for Windows),
# and runs every test: unit, GUI (offscreen), end-to-end on a virtual X display, the Windows
# program and unit tests under Wine, and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
./scripts/build-windows.sh
ctest --test-dir build --output-on-failure --timeout 600
./scripts/fuzz.sh
