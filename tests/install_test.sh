#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the installed game from
# there with no --assets; packs the .deb and checks what it holds and that its
# own binary plays; validates the desktop entry and the metainfo. A part whose
# tool is missing is skipped with a message.
#   tests/install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=example.frockshop.Frockshop
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

printf 'wait 8\nstate\nquit\n' >script.txt
# Plays from the title to the main menu with the binary under $1/bin.
plays() {
  local root=$1 status=0
  "$root/bin/frockshop" --headless --network off --data-dir "$work/data" \
    --script script.txt --trace trace.jsonl >out.txt 2>err.txt || status=$?
  [ "$status" -eq 0 ] || fail "$root/bin/frockshop exited $status: $(cat err.txt)"
  grep -q '"ev":"scene".*"name":"1.MainScene"' trace.jsonl ||
    fail "$root/bin/frockshop never reached the main menu"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
# The prefix may move after installing: the game looks beside its binary.
mv "$work/prefix" "$work/moved"
prefix=$work/moved
for f in bin/frockshop share/frockshop/scenes/TitleScene.json \
  share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
  share/icons/hicolor/scalable/apps/frockshop.svg share/locale/fr/LC_MESSAGES/frockshop.mo; do
  [ -e "$prefix/$f" ] || fail "cmake --install left out $f"
done
plays "$prefix"

# Without its installed assets it says where it looked, and never falls back
# on the source tree it was built from.
mv "$prefix/share/frockshop" "$prefix/share/elsewhere"
status=0
"$prefix/bin/frockshop" --headless --network off --data-dir "$work/data" \
  --script script.txt >out.txt 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "with no installed assets the game exited $status, not 2"
grep -qF "$prefix/share/frockshop" err.txt || fail "the error does not name the folder: $(cat err.txt)"
# --assets still wins.
"$prefix/bin/frockshop" --headless --network off --data-dir "$work/data" \
  --assets "$prefix/share/elsewhere" --script script.txt >out.txt 2>err.txt ||
  fail "--assets was not used: $(cat err.txt)"
mv "$prefix/share/elsewhere" "$prefix/share/frockshop"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app_id.desktop" ||
    fail "desktop-file-validate"
else
  echo "skipped: desktop-file-validate is not installed (desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >appstream.txt ||
    fail "appstreamcli validate: $(cat appstream.txt)"
else
  echo "skipped: appstreamcli is not installed (appstream)"
fi

if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "skipped: the .deb needs dpkg-deb and dpkg-shlibdeps (dpkg-dev)"
  exit 0
fi
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >cpack.txt ||
  fail "cpack: $(cat cpack.txt)"
debs=("$work"/pkg/frockshop_*.deb)
[ -e "${debs[0]}" ] || fail "cpack made no frockshop_*.deb: $(ls "$work/pkg")"
deb=${debs[0]}
dpkg-deb --contents "$deb" | awk '{print $NF}' >contents.txt
for f in usr/bin/frockshop usr/share/frockshop/scenes/TitleScene.json \
  usr/share/frockshop/art/title_logo.svg usr/share/applications/$app_id.desktop \
  usr/share/metainfo/$app_id.metainfo.xml usr/share/icons/hicolor/scalable/apps/frockshop.svg \
  usr/share/locale/fr/LC_MESSAGES/frockshop.mo; do
  grep -qx "\./$f" contents.txt || fail "the .deb lacks $f"
done
if command -v rsvg-convert >/dev/null; then
  grep -qx "\./usr/share/icons/hicolor/256x256/apps/frockshop.png" contents.txt ||
    fail "the .deb lacks the 256 px icon"
fi
[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "the .deb is not in section games"
depends=$(dpkg-deb --field "$deb" Depends)
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libbox2d2 \
  libsqlite3-0 fonts-quicksand; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "the .deb does not depend on $p: $depends"
done
# The packed binary, unpacked anywhere, plays from its own tree too.
dpkg-deb -x "$deb" "$work/unpacked"
plays "$work/unpacked/usr"
echo "installed, packed and played"
