#!/usr/bin/env bash
# Installs what the tests need, builds with -Werror, and runs every test: unit, GUI
# (offscreen), end-to-end on a virtual X display, and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
ctest --test-dir build --output-on-failure --timeout 600
./scripts/fuzz.sh
