#!/usr/bin/env bash
# Makes po/frockshop.pot from the sources: the C++ through xgettext (the
# keywords tr and translatable), the scene files' label texts through
# scripts/scene_texts.py. Writes the template given (po/frockshop.pot when
# none); then `msgmerge -U po/<lang>.po po/frockshop.pot` brings each
# language up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-po/frockshop.pot}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

find app core menus ads tools scenes platform \( -name '*.cpp' -o -name '*.h' \) |
  LC_ALL=C sort >"$tmp/sources"
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=tr --keyword=translatable \
  --add-comments=TRANSLATORS: --add-location=file --package-name=frockshop \
  --files-from="$tmp/sources" --output="$tmp/code.pot"
python3 scripts/scene_texts.py $(LC_ALL=C ls assets/scenes/*.json) >"$tmp/scenes.pot"
msgcat --use-first --add-location=file --output-file="$tmp/all.pot" "$tmp/code.pot" "$tmp/scenes.pot"
cp "$tmp/all.pot" "$out"
