#!/usr/bin/env bash
# Configures and builds Kazelo into build/ (warnings are errors). Arguments go to CMake's
# configure, e.g. -DKAZELO_WITH_BENCH=ON; build/ keeps the options of earlier configures.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAZELO_WERROR=ON "$@"
cmake --build build --parallel "$(nproc)"
