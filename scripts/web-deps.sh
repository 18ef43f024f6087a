#!/usr/bin/env bash
# Installs Debian's Emscripten and builds the game's libraries for it from
# Debian's own source packages: SDL2, SDL2_image (its built-in PNG and SVG
# readers), SDL2_mixer (its built-in OGG decoder), SDL2_ttf with FreeType,
# Box2D and SQLite. Nothing is fetched from anywhere but Debian's archive.
#
# Each library is built once per source version and kept in the cache folder
# (FROCK_WEB_CACHE, ~/.cache/frockshop-web by default): a stamp named after the
# source package and its version says it is in the prefix. Prints the prefix.
#
# Every library is single-threaded: threads in the browser need cross-origin
# isolation headers, which a plain static server does not send.
set -euo pipefail
cd "$(dirname "$0")/.."

cache="${FROCK_WEB_CACHE:-$HOME/.cache/frockshop-web}"
prefix="$cache/prefix"
mkdir -p "$cache/src" "$cache/stamps" "$prefix"
jobs="$(nproc)"
log() { echo "web-deps: $*" >&2; }

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi

# --- the tools, through apt as scripts/deps.sh does -------------------------
packages=(emscripten dpkg-dev cmake make python3 gcc tcl nlohmann-json3-dev fonts-quicksand gettext)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  log "installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  updated=1
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# apt-get source needs source lists; Debian's images ship binary ones only.
# The source list mirrors each binary entry the machine already has.
if ! grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  src_list=/etc/apt/sources.list.d/frockshop-web-src.sources
  log "adding $src_list"
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"${src_list%.sources}.list.tmp"
    "${sudo[@]}" mv "${src_list%.sources}.list.tmp" "${src_list%.sources}.list"
  fi
  "${sudo[@]}" install -m 644 "$tmp" "$src_list"
  rm -f "$tmp"
  updated=0
fi
if [ "$updated" -eq 0 ] && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version'; then
  "${sudo[@]}" apt-get update -qq
fi

# With Node.js from outside Debian, Debian's emscripten finds its node modules
# (acorn and friends) only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Debian's emscripten cache is frozen: nothing may be built into it, so no
# ports; our own libraries go to the prefix.
export EM_FROZEN_CACHE=1

# --- fetching and unpacking one source package ------------------------------
# Prints the unpacked folder. The version is the candidate apt would build.
source_dir() {
  local pkg="$1" version dir
  version="$(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -V | tail -n1)"
  [ -n "$version" ] || { log "no source package $pkg in the apt lists"; return 1; }
  dir="$cache/src/$pkg-$version"
  if [ ! -d "$dir/unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq --only-source "$pkg=$version" >&2)
    local top
    top="$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1)"
    mv "$top" "$dir/unpacked"
  fi
  echo "$pkg-$version $dir/unpacked"
}

stamp_ok() { [ -f "$cache/stamps/$1" ]; }
stamp() { touch "$cache/stamps/$1"; }

cmake_web() {
  # A static, single-threaded library into the prefix, found there by the next.
  emcmake cmake "$@" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2 -fexceptions" >&2
}

build_sdl2() {
  read -r key dir < <(source_dir libsdl2)
  stamp_ok "$key" && return 0
  log "building $key"
  rm -rf "$dir/build-web" && mkdir "$dir/build-web"
  (cd "$dir/build-web" &&
    cmake_web .. -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
      -DSDL_THREADS=OFF -DSDL_ASSEMBLY=OFF -DSDL_CPUINFO=OFF &&
    cmake --build . -j "$jobs" >&2 && cmake --install . >&2)
  stamp "$key"
}

build_freetype() {
  read -r key dir < <(source_dir freetype)
  stamp_ok "$key" && return 0
  log "building $key"
  rm -rf "$dir/build-web" && mkdir "$dir/build-web"
  (cd "$dir/build-web" &&
    cmake_web .. -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
      -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &&
    cmake --build . -j "$jobs" >&2 && cmake --install . >&2)
  stamp "$key"
}

build_box2d() {
  read -r key dir < <(source_dir box2d)
  stamp_ok "$key" && return 0
  log "building $key"
  rm -rf "$dir/build-web" && mkdir "$dir/build-web"
  (cd "$dir/build-web" &&
    cmake_web .. -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF &&
    cmake --build . -j "$jobs" >&2 && cmake --install . >&2)
  stamp "$key"
}

build_sqlite() {
  read -r key dir < <(source_dir sqlite3)
  stamp_ok "$key" && return 0
  log "building $key"
  # Debian's source is the full tree: the amalgamation is made natively first.
  if [ ! -f "$dir/native/sqlite3.c" ]; then
    rm -rf "$dir/native" && mkdir "$dir/native"
    (cd "$dir/native" && ../configure >/dev/null && make -j "$jobs" sqlite3.c >&2)
  fi
  mkdir -p "$dir/web" "$prefix/lib" "$prefix/include"
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$dir/native/sqlite3.c" -o "$dir/web/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$dir/web/sqlite3.o"
  cp "$dir/native/sqlite3.h" "$dir/native/sqlite3ext.h" "$prefix/include/"
  stamp "$key"
}

build_sdl2_image() {
  read -r key dir < <(source_dir libsdl2-image)
  stamp_ok "$key" && return 0
  log "building $key"
  rm -rf "$dir/build-web" && mkdir "$dir/build-web"
  (cd "$dir/build-web" &&
    cmake_web .. -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
      -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF \
      -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
      -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
      -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
      -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF &&
    cmake --build . -j "$jobs" >&2 && cmake --install . >&2)
  stamp "$key"
}

build_sdl2_mixer() {
  read -r key dir < <(source_dir libsdl2-mixer)
  stamp_ok "$key" && return 0
  log "building $key"
  rm -rf "$dir/build-web" && mkdir "$dir/build-web"
  (cd "$dir/build-web" &&
    cmake_web .. -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
      -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
      -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF &&
    cmake --build . -j "$jobs" >&2 && cmake --install . >&2)
  stamp "$key"
}

build_sdl2_ttf() {
  read -r key dir < <(source_dir libsdl2-ttf)
  stamp_ok "$key" && return 0
  log "building $key"
  rm -rf "$dir/build-web" && mkdir "$dir/build-web"
  (cd "$dir/build-web" &&
    cmake_web .. -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF &&
    cmake --build . -j "$jobs" >&2 && cmake --install . >&2)
  stamp "$key"
}

# The four with no dependency on each other go side by side; SDL2's
# extensions wait for SDL2 (and the fonts' for FreeType).
pids=()
build_sdl2 & pids+=($!)
build_freetype & pids+=($!)
build_box2d & pids+=($!)
build_sqlite & pids+=($!)
for p in "${pids[@]}"; do wait "$p"; done
pids=()
build_sdl2_image & pids+=($!)
build_sdl2_mixer & pids+=($!)
build_sdl2_ttf & pids+=($!)
for p in "${pids[@]}"; do wait "$p"; done
echo "$prefix"
