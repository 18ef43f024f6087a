#!/usr/bin/env bash
# The web game's figures: download size, load to the title's first frame,
# frame times scene by scene in headless Chromium (bench/web/figures.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node bench/web/figures.mjs build-web/site "${LOADS:-5}"
