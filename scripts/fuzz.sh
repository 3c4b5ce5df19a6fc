#!/usr/bin/env bash
# Builds the fuzzers with clang (address and undefined-behaviour sanitizers) in build-fuzz and
# runs them: the settings parser for about a minute, the CP932 codec for half of that. Any crash, sanitizer report, hang or broken
# property ends the run with a non-zero exit; the failing input is kept in build-fuzz/artifacts/.
# KAZELO_FUZZ_SECONDS changes the running time.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${KAZELO_FUZZ_SECONDS:-60}"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKAZELO_FUZZ=ON -DKAZELO_BUILD_GUI=OFF -DKAZELO_BUILD_TESTS=OFF -DKAZELO_WERROR=ON
cmake --build build-fuzz --target kazelo_settings_fuzz kazelo_texts_fuzz --parallel 2

mkdir -p build-fuzz/artifacts
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# New inputs go to scratch folders; the committed seeds are only read.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

run_fuzzer() {  # binary, seconds, seed folder
    local corpus
    corpus="$scratch/$(basename "$1")"
    mkdir -p "$corpus"
    "$1" -max_total_time="$2" -timeout=10 -max_len=8192 \
        -artifact_prefix=build-fuzz/artifacts/ "$corpus" "$3"
}

run_fuzzer build-fuzz/settings/fuzz/kazelo_settings_fuzz "$seconds" settings/fuzz/corpus
run_fuzzer build-fuzz/texts/fuzz/kazelo_texts_fuzz "$((seconds / 2))" texts/fuzz/corpus
echo "fuzz.sh: no fault found (settings ${seconds} s, codec $((seconds / 2)) s)"
