#!/usr/bin/env bash
# The catalogs as the build ships them: the template made from today's
# sources, every language listed and whole (nothing untranslated or fuzzy,
# formats that match), and no msgid a translation lacks or keeps after the
# sources dropped it.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "FAIL: $*" >&2; status=1; }
status=0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

scripts/update-pot.sh "$tmp/frockshop.pot"
strip_date() { grep -v '^"POT-Creation-Date:' "$1"; }
if ! diff -u <(strip_date po/frockshop.pot) <(strip_date "$tmp/frockshop.pot") >"$tmp/pot.diff"; then
  cat "$tmp/pot.diff" >&2
  fail "po/frockshop.pot is not what the sources give: run scripts/update-pot.sh, then msgmerge -U each po/<lang>.po"
fi

listed="$(grep -v '^#' po/LINGUAS | sort)"
present="$(cd po && ls ./*.po | sed 's|^\./||; s|\.po$||' | sort)"
[ "$listed" = "$present" ] || fail "po/LINGUAS lists [$(echo $listed)] but po/ holds [$(echo $present)]"

for lang in $listed; do
  po="po/$lang.po"
  [ -f "$po" ] || continue
  if ! stats="$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1)"; then
    fail "$po: $stats"
    continue
  fi
  case "$stats" in
    *untranslated* | *fuzzy*) fail "$po is not whole: $stats" ;;
  esac
  # Same msgids as the template: none missing, none left over.
  msgcmp --use-untranslated "$po" "$tmp/frockshop.pot" 2>"$tmp/cmp" || fail "$po lacks: $(cat "$tmp/cmp")"
  obsolete="$(msgattrib --only-obsolete "$po" | grep -c '^#~ msgid' || true)"
  extra="$(msgcomm --less-than=2 --unique "$po" "$tmp/frockshop.pot" 2>/dev/null | grep -c '^msgid' || true)"
  [ "$obsolete" -eq 0 ] && [ "$extra" -eq 0 ] || fail "$po keeps msgids the sources no longer have"
done
exit "$status"
