#!/usr/bin/env bash
# Installs the build into a fresh prefix and plays the installed game from
# there with no --assets; packs the .deb and checks what it holds, that its
# own binary plays and that lintian finds nothing to warn of; validates the
# desktop entry and the metainfo. A part whose tool is missing is skipped
# with a message.
#   tests/install_test.sh BUILD_DIR APP_ID GAMES_DIR
# APP_ID names the desktop entry and the metainfo; GAMES_DIR is where the
# binary goes under the prefix.
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=$2
games=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

printf 'wait 8\nstate\nquit\n' >script.txt
# Plays from the title to the main menu with the binary under $1/$games.
plays() {
  local root=$1 status=0
  "$root/$games/frockshop" --headless --network off --data-dir "$work/data" \
    --script script.txt --trace trace.jsonl >out.txt 2>err.txt || status=$?
  [ "$status" -eq 0 ] || fail "$root/$games/frockshop exited $status: $(cat err.txt)"
  grep -q '"ev":"scene".*"name":"1.MainScene"' trace.jsonl ||
    fail "$root/$games/frockshop never reached the main menu"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
# The prefix may move after installing: the game looks beside its binary.
mv "$work/prefix" "$work/moved"
prefix=$work/moved
# What a desktop, a dock, man and a software centre look for.
installed=(share/frockshop/scenes/TitleScene.json share/frockshop/art/app_icon.svg
  share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/frockshop.svg share/man/man6/frockshop.6.gz
  share/doc/frockshop/copyright share/doc/frockshop/changelog.gz
  share/locale/fr/LC_MESSAGES/frockshop.mo)
for f in "$games/frockshop" "${installed[@]}"; do
  [ -e "$prefix/$f" ] || fail "cmake --install left out $f"
done
# Our own scripts stay in the source tree.
scripts=$(find "$prefix/share/frockshop" -name '*.sh')
[ -z "$scripts" ] || fail "cmake --install put development scripts in: $scripts"
gzip -dc "$prefix/share/man/man6/frockshop.6.gz" | grep -q '^\.TH FROCKSHOP 6' ||
  fail "the manual page is not a section 6 page"
plays "$prefix"

# Without its installed assets it says where it looked, and never falls back
# on the source tree it was built from.
mv "$prefix/share/frockshop" "$prefix/share/elsewhere"
status=0
"$prefix/$games/frockshop" --headless --network off --data-dir "$work/data" \
  --script script.txt >out.txt 2>err.txt || status=$?
[ "$status" -eq 2 ] || fail "with no installed assets the game exited $status, not 2"
grep -qF "$prefix/share/frockshop" err.txt || fail "the error does not name the folder: $(cat err.txt)"
# --assets still wins.
"$prefix/$games/frockshop" --headless --network off --data-dir "$work/data" \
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
  appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" \
    >appstream.txt || fail "appstreamcli validate: $(cat appstream.txt)"
else
  echo "skipped: appstreamcli is not installed (appstream)"
fi

# The names a software centre and a dock join up: the metainfo's id and its
# launchable, the desktop entry's file name and its window class.
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
grep -qx "StartupWMClass=$app_id" "$prefix/share/applications/$app_id.desktop" ||
  fail "the desktop entry's StartupWMClass is not $app_id"
# Each screenshot is one of ours, published from the repository.
shots=$(grep -o '<image[^>]*>[^<]*' "$metainfo" | sed 's/.*>//')
[ -n "$shots" ] || fail "the metainfo shows no screenshots"
for url in $shots; do
  case $url in
  https://raw.githubusercontent.com/frockshop/frockshop/*/docs/screenshots/*) ;;
  *) fail "the screenshot $url is not from the project's repository" ;;
  esac
  [ -e "$source_dir/docs/screenshots/${url##*/}" ] || fail "no docs/screenshots/${url##*/} for $url"
done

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
# Debian keeps games in /usr/games.
for f in usr/games/frockshop usr/share/frockshop/art/title_logo.svg "${installed[@]/#/usr/}"; do
  grep -qx "\./$f" contents.txt || fail "the .deb lacks $f"
done
! grep -q '\.sh$' contents.txt || fail "the .deb holds development scripts: $(grep '\.sh$' contents.txt)"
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
[ "$(dpkg-deb --field "$deb" Recommends)" = xdg-utils ] ||
  fail "the .deb does not recommend xdg-utils, which opens the grown-ups' links"
# The packed binary, unpacked anywhere, plays from its own tree too.
dpkg-deb -x "$deb" "$work/unpacked"
plays "$work/unpacked/usr"

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >lintian.txt 2>&1 || fail "lintian: $(cat lintian.txt)"
else
  echo "skipped: lintian is not installed"
fi
echo "installed, packed and played"
