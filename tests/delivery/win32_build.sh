#!/usr/bin/env bash
# Cross-builds the delivery libraries for Windows (the Win32 backend with the paste frame and
# the Watcher it links, and the fake desktop of the tests) as delivery/ defines them, with
# MinGW-w64 and warnings as errors. Exit 77 (skipped) without MinGW-w64's posix g++.
# Usage: win32_build.sh <source folder> <build folder> [CMake generator]
set -euo pipefail
source=$1 build=$2 generator=${3:-Ninja}
command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "no x86_64-w64-mingw32-g++-posix"; exit 77; }
cmake -S "$source" -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" \
    -DKAZELO_BUILD_GUI=OFF -DKAZELO_WERROR=ON >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target kazelo_delivery_win32 kazelo_delivery_fake
