#!/usr/bin/env bash
# Builds the settings fuzzer with clang (address and undefined-behaviour sanitizers) in
# build-fuzz and runs it for about a minute. Any crash, sanitizer report, hang or broken
# property ends the run with a non-zero exit; the failing input is kept in build-fuzz/artifacts/.
# KAZELO_FUZZ_SECONDS changes the running time.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${KAZELO_FUZZ_SECONDS:-60}"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKAZELO_FUZZ=ON -DKAZELO_BUILD_GUI=OFF -DKAZELO_BUILD_TESTS=OFF -DKAZELO_WERROR=ON
cmake --build build-fuzz --target kazelo_settings_fuzz --parallel 2

# New inputs go to a scratch folder; the committed seeds are only read.
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
mkdir -p build-fuzz/artifacts

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
build-fuzz/settings/fuzz/kazelo_settings_fuzz \
    -max_total_time="$seconds" -timeout=10 -max_len=8192 \
    -artifact_prefix=build-fuzz/artifacts/ \
    "$corpus" settings/fuzz/corpus
echo "fuzz.sh: no fault found in ${seconds} s"
