#!/usr/bin/env bash
# Builds the web game into build-web/site: static files only (the page, its
# script, the WebAssembly and the packed assets), for any static web server.
#   scripts/web.sh            builds
#   scripts/web.sh --serve    builds, then serves the folder on 127.0.0.1 and
#                             prints the address (PORT=8080 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
for a in "$@"; do
  case "$a" in
    --serve) serve=1 ;;
    -h | --help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$a' (see --help)" >&2; exit 2 ;;
  esac
done

prefix="$(scripts/web-deps.sh)"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" EM_FROZEN_CACHE=1
build=build-web
emcmake cmake -S web -B "$build" -DCMAKE_BUILD_TYPE=Release -DFROCK_WEB_PREFIX="$prefix" \
  -DFROCK_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

site="$build/site"
rm -rf "$site" && mkdir -p "$site"
cp "$build"/index.html "$build"/index.js "$build"/index.wasm "$build"/index.data "$site"/
cp assets/art/app_icon.svg "$site"/
echo "web.sh: the game is in $site ($(du -sh "$site" | cut -f1))" >&2

if [ "$serve" -eq 1 ]; then
  port="${PORT:-8080}"
  echo "web.sh: Ctrl-C ends the server" >&2
  exec python3 web/serve.py "$site" "$port"
fi
