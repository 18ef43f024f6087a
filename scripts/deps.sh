#!/usr/bin/env bash
# Installs the Debian packages the game builds on, if any are missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libbenchmark-dev fonts-quicksand
  clang libclang-rt-14-dev  # the fuzz build (scripts/fuzz.sh, -DFROCK_FUZZ=ON)
  dpkg-dev librsvg2-bin desktop-file-utils appstream lintian  # the .deb, its icons and their checks
  xvfb x11-utils  # the window test: its class and icon under Xvfb
  gettext python3  # the translations: msgfmt builds them, scripts/update-pot.sh extracts
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
