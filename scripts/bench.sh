#!/usr/bin/env bash
# Installs what is missing, builds the benchmark and prints its table: every
# scene beside the floor of a bare SDL2 and Box2D loop, then the cold starts
# and the peak memory of a whole run. Without a display the window's rows
# run under Xvfb. Extra arguments go to the benchmark (--rounds N).
# Exits non-zero when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
missing=()
for p in xvfb xauth; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROCK_BENCH=ON >/dev/null
cmake --build build --target frockshop frockshop_bench -j "$(nproc)"
export SDL_AUDIODRIVER=dummy
# The game's own lines (its log) are not part of the table.
if [ -n "${DISPLAY:-}" ]; then
  build/frockshop_bench "$@" | grep -v '^\.\.\.\.\|^Loading at\|^Exit Button\|^pressed$\|^here$'
else
  xvfb-run -a -s "-screen 0 1280x1024x24" build/frockshop_bench "$@" |
    grep -v '^\.\.\.\.\|^Loading at\|^Exit Button\|^pressed$\|^here$'
fi
