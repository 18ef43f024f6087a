#!/usr/bin/env bash
# Opens the game's window on Xvfb displays and reads it as a dock or a task
# bar does: its class must be the desktop entry's StartupWMClass, and it must
# carry an icon of its own. Then on screens small and large, with a panel and
# a window manager's frame, the window must open as large as the usable area
# holds, in 3:2, and full screen when asked. Skipped with a message when Xvfb
# or the X utilities are missing.
#   tests/window_test.sh GAME_BINARY DESKTOP_ENTRY ASSETS
set -euo pipefail
game=$(realpath "$1")
entry=$(realpath "$2")
assets=$(realpath "$3")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in Xvfb xprop xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (xvfb, x11-utils)"
    exit 0
  fi
done

work=$(mktemp -d)
game_pid=
xvfb_pid=
cleanup() {
  [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

# A display of our own: Xvfb takes the first free number itself and writes
# it once it is ready, so tests beside this one never share it. Kept from
# resetting when its last client goes, which would drop the root window's
# properties a test sets.
open_display() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -f display.txt
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>display.txt >xvfb.txt 2>&1 &
  xvfb_pid=$!
  until [ -s display.txt ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat xvfb.txt)"
    sleep 0.1
  done
  export DISPLAY=:$(cat display.txt)
}
open_display 1200x800

wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || fail "$entry has no StartupWMClass"

# The script keeps the window open far longer than the checks take; the test
# ends it once it has seen what it came for.
printf 'wait 20\nquit\n' >script.txt
# Starts the game in a window, with the test's own arguments.
start() {
  env -u SDL_VIDEO_X11_WMCLASS -u SDL_VIDEO_WAYLAND_WMCLASS SDL_VIDEODRIVER=x11 \
    "$game" --network off --data-dir "$work/data" --script script.txt "$@" >out.txt 2>err.txt &
  game_pid=$!
}
# Ends it as a desktop does, which it takes as a clean stop.
stop() {
  kill -TERM "$game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=
  [ "$status" -eq 143 ] || fail "the game exited $status on TERM, not 143: $(cat err.txt)"
}

# Waits, as long as the game runs, until the command given succeeds.
until_seen() {
  local what=$1
  shift
  until "$@"; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before $what: $(cat err.txt)"
    sleep 0.1
  done
}
window_id() {
  xwininfo -root -tree | awk '/"Frockshop"/ { print $1; exit }'
}
has_window() { [ -n "$(window_id)" ]; }
# xprop draws an icon it finds, headed "Icon (W x H):".
icon_size() { xprop -id "$window" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p'; }
has_icon() { [ -n "$(icon_size)" ]; }

start
until_seen "its window opened" has_window
window=$(window_id)
class=$(xprop -id "$window" WM_CLASS)
[ "$class" = "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" ] ||
  fail "the window's class is not the desktop entry's $wm_class: $class"
until_seen "its window had an icon" has_icon
# Our square art, at the size a dock on a dense screen wants.
[ "$(icon_size)" = 128x128 ] || fail "the window's icon is $(icon_size), not 128x128"

stop

# Without its icon art the game says which file it missed and plays on in a
# window with none.
cp -r "$assets" assets
rm assets/art/app_icon.svg
start --assets "$work/assets"
missed() { grep -q "$work/assets/art/app_icon.svg" err.txt; }
until_seen "it said the icon art is missing" missed
until_seen "its window opened" has_window
window=$(window_id)
[ -z "$(icon_size)" ] || fail "the window has an icon of $(icon_size) with no icon art"
stop

# Where the window stands and how large it is, as "X Y W H": the corner is
# that of the window manager's frame when there is one.
geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x, y, w, h }'
}
placed_at() { [ "$(geometry)" = "$1" ]; }
# Starts the game and waits until its window stands at X Y W H.
expect_window() {
  local want=$1
  shift
  start "$@"
  until_seen "its window opened" has_window
  window=$(window_id)
  until_seen "its window stood at $want (it is at $(geometry))" placed_at "$want"
}

# Each screen: its size, the desktop's work area (empty: the whole screen),
# and the window that fits: the largest 3:2 the usable area holds, centred.
# Until this, every window was 1200 x 800: on 800 x 600 it stood at
# (-200, -100), and on a laptop it went 56 pixels under the panel.
while read -r screen area want; do
  open_display "$screen"
  [ "$area" = - ] || xprop -root -f _NET_WORKAREA 32cccc -set _NET_WORKAREA "$area"
  expect_window "${want//,/ }"
  stop
done <<'SCREENS'
800x600 - 0,33,800,533
2560x1440 - 200,0,2160,1440
1366x768 0,0,1366,736 131,0,1104,736
1366x768 0,32,1366,736 131,32,1104,736
SCREENS

# A window manager frames the window once it is shown: the frame too must lie
# inside the usable area, the title bar neither above the screen nor the
# bottom under the panel. Said here as a window manager says it.
expect_window "131 32 1104 736"
xprop -id "$window" -f _NET_FRAME_EXTENTS 32cccc -set _NET_FRAME_EXTENTS "2, 2, 30, 2"
# 704 high inside the frame's 30 + 2; 1056 + 4 wide, centred.
until_seen "the frame was fitted in (the window is at $(geometry))" placed_at "153 32 1056 704"
stop

# Full screen for one start covers the whole screen, panel and all; the next
# start without it is a window again (nothing was chosen to keep).
expect_window "0 0 1366 768" --fullscreen
stop
expect_window "131 32 1104 736"
stop
echo "the window's class is $wm_class, it carries its icon and opens as large as the screen holds"
