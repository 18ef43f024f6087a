#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: in the
# default build, in an optimised Release build, under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of the fuzz targets. Our own
# checks treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs="$(nproc)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROCK_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DFROCK_WERROR=ON -DFROCK_BENCH=OFF >/dev/null
cmake --build build-release -j "$jobs"
ctest --test-dir build-release --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DFROCK_SANITIZE=ON -DFROCK_WERROR=ON \
  -DFROCK_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
# Leaks inside the libraries are suppressed by function name; the full
# unwinder records the library frames those names are matched against.
ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt" \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# The fuzz targets (clang, libFuzzer): replay their seeds and every input that
# once broke one, then fuzz each a little. scripts/fuzz.sh runs them long.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROCK_FUZZ=ON \
  -DFROCK_WERROR=ON -DFROCK_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_scene fuzz_picture fuzz_script fuzz_store
ctest --test-dir build-fuzz -R '^fuzz\.' --output-on-failure -j "$jobs"
