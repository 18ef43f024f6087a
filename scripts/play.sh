#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments
# go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target frockshop -j "$(nproc)"
exec build/frockshop "$@"
