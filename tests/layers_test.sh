#!/usr/bin/env bash
# The engine layer's folders include one another one way only: base/ (the
# value types) includes nothing of ours, scene/ (objects, behaviours, the
# loader) nothing of the engine or the driver, which run it. A scene built on
# the loading worker can then touch nothing of the running game.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
check() {  # folder, pattern of includes it may not have, why
  local hits
  hits="$(grep -rnE "#include \"($2)" "platform/$1" || true)"
  if [ -n "$hits" ]; then
    echo "FAIL: platform/$1 includes $3:" >&2
    echo "$hits" >&2
    status=1
  fi
}
check base 'platform/|core/|menus/|ads/|tools/|scenes/' "what is built on it"
check scene 'platform/engine/|platform/driver/' "the engine that runs it"
exit $status
