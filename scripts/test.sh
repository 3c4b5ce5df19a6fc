#!/usr/bin/env bash
# Installs what the tests need, builds with -Werror (for Linux, and kazelo.exe for Windows),
# and runs every test: unit, GUI (offscreen), end-to-end on virtual X displays and headless
# Wayland compositors, the Windows program and unit tests under Wine, the Debian package, and a
# bounded fuzzing run. Independent tests run in parallel (each has its own display).
#
#   ./scripts/test.sh                  everything
#   ./scripts/test.sh --quick          the Linux build and the unit and gui tests (under a minute)
#   ./scripts/test.sh [--quick] ARGS   ARGS go to ctest, e.g. -L x11, -R reuse, --repeat until-fail:3
#
# Test labels: unit (in-process), gui (offscreen window), x11 (virtual X display), wayland
# (headless compositors), wine (the Windows build), package (the Debian package), slow (the
# matrix of window managers and editors).
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
if [[ ${1:-} == --quick ]]; then
    quick=1
    shift
fi

# Every backend, so that every test is there; the full run builds bench/'s programs too.
backends=(-DKAZELO_WITH_X11=ON -DKAZELO_WITH_WAYLAND=ON -DKAZELO_WITH_GNOME=ON)
if [[ $quick == 1 ]]; then
    ./scripts/install-deps.sh build test-quick
else
    ./scripts/install-deps.sh all
    backends+=(-DKAZELO_WITH_BENCH=ON)
fi
./scripts/check-sources.sh
./scripts/build.sh "${backends[@]}"
jobs=$(nproc)
if [[ $quick == 1 ]]; then
    ctest --test-dir build --output-on-failure --timeout 120 -j "$jobs" -L '^(unit|gui)$' "$@"
    exit
fi
./scripts/build-windows.sh
ctest --test-dir build --output-on-failure --timeout 600 -j "$jobs" "$@"
./scripts/fuzz.sh
