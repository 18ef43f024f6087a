#!/usr/bin/env bash
# The web game's browser tests: builds the web game (scripts/web.sh; the
# libraries come from the cache after the first build), then Debian's
# Chromium, headless, plays it through touch from a server on 127.0.0.1
# (tests/web/play.mjs, screenshots in SHOTS, build-web/shots by default) and
# the built-in player plays a whole run in it (tests/web/autoplay.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
if ! command -v chromium >/dev/null; then
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends chromium
fi
# playwright-core only: it drives the Chromium found on PATH and downloads no browser.
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

status=0
node tests/web/play.mjs build-web/site "${SHOTS:-build-web/shots}" || status=1
node tests/web/autoplay.mjs build-web/site || status=1
exit "$status"
