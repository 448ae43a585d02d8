#!/usr/bin/env bash
# Under a window manager that frames windows (openbox), the viewer comes back where it was closed: ten starts
# in a row leave the stored placement and the window where they were, and closing while maximised or in full
# screen stores the normal placement, to which the maximised window returns when it is restored.
# Exits 77 (skipped) when openbox is not installed.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

command -v openbox > /dev/null || skip "openbox is not installed (package openbox)"
wm_ready="$QUARLO_E2E_WORK/wm-ready"
openbox --sm-disable --startup "touch $wm_ready" > "$QUARLO_E2E_WORK/openbox.log" 2>&1 &
deadline=$((SECONDS + 20))
until [[ -e "$wm_ready" ]]; do
  ((SECONDS < deadline)) || fail "openbox did not start: $(cat "$QUARLO_E2E_WORK/openbox.log")"
  sleep 0.05
done

# stored: the placement in the hive as "X Y WIDTH HEIGHT MAXIMISED" (negative coordinates as such).
stored() {
  local name value out=()
  for name in WindowX WindowY WindowWidth WindowHeight WindowMaximized; do
    value=$(sed -n "s/^\"$name\" = dword \([0-9]*\)\$/\1/p" "$hive")
    [[ -n "$value" ]] || fail "the hive holds no $name: $(cat "$hive")"
    ((value >= 2147483648)) && value=$((value - 4294967296))
    out+=("$value")
  done
  echo "${out[*]}"
}

# client_origin: the client area's top-left corner on the screen as the X server reports it.
client_origin() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}

# expect_origin X_Y: waits until the client area's corner is there (the window manager places it after mapping).
expect_origin() {
  local deadline=$((SECONDS + 5))
  until [[ "$(client_origin)" == "$1" ]]; do
    ((SECONDS < deadline)) || fail "the window's client area is at $(client_origin), expected $1"
    sleep 0.05
  done
}

# settled_origin: the client area's corner once the window manager has stopped moving it (a busy machine
# shows the window before openbox has framed and placed it).
settled_origin() {
  local last now deadline=$((SECONDS + 5))
  last=$(client_origin)
  while ((SECONDS < deadline)); do
    sleep 0.3
    now=$(client_origin)
    [[ "$now" == "$last" ]] && break
    last=$now
  done
  echo "$last"
}

# open_viewer: starts the viewer on the samples and finds its window.
open_viewer() {
  : > "$probe_trace"
  start_viewer "$samples"
  wait_for_line '^show 1/5 1\.png$'
  window=$(timeout 10 xdotool search --sync --onlyvisible --name 'QuarloView$' | head -n1)
  [[ -n "$window" ]] || fail "no viewer window"
}

# set_maximized on|off: asks the window manager to maximise the window or restore it, as its title bar does.
set_maximized() {
  /usr/bin/python3 - "$window" "$1" << 'EOF'
import sys
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11
display = Gdk.Display.get_default()
window = GdkX11.X11Window.foreign_new_for_display(display, int(sys.argv[1]))
window.maximize() if sys.argv[2] == "on" else window.unmaximize()
display.flush()
EOF
}

# wait_for_maximized yes|no: waits until the window manager reports the window maximised, or not.
wait_for_maximized() {
  local deadline=$((SECONDS + 5)) state
  while :; do
    state=$(xprop -id "$window" _NET_WM_STATE)
    [[ "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] && [[ $1 == yes ]] && return
    [[ "$state" != *_NET_WM_STATE_MAXIMIZED_HORZ* ]] && [[ $1 == no ]] && return
    ((SECONDS < deadline)) || fail "the window is not maximised=$1: $state"
    sleep 0.05
  done
}

# The first start is placed by the window manager; every later one by the stored placement.
open_viewer
first_origin=$(settled_origin)
quit_viewer
first=$(stored)
for run in $(seq 1 10); do
  open_viewer
  expect_origin "$first_origin"
  quit_viewer
  [[ "$(stored)" == "$first" ]] || fail "start $run stored $(stored), the first stored $first"
done

# Closing maximised stores the normal placement and the maximised state; the next start comes up maximised
# and restoring it returns to the normal placement.
read -r x y width height _ <<< "$first"
open_viewer
set_maximized on
wait_for_maximized yes
[[ "$(client_origin)" != "$first_origin" ]] || fail "maximising did not move the window"
quit_viewer
[[ "$(stored)" == "$x $y $width $height 1" ]] || fail "closed maximised it stored $(stored), not $x $y $width $height 1"
open_viewer
wait_for_maximized yes
set_maximized off
wait_for_maximized no
expect_origin "$first_origin"
quit_viewer
[[ "$(stored)" == "$first" ]] || fail "restored and closed it stored $(stored), not $first"

# Closing in full screen stores the placement from before full screen.
open_viewer
forward Fullscreen
wait_for_line '^fullscreen on$'
quit_viewer
[[ "$(stored)" == "$first" ]] || fail "closed in full screen it stored $(stored), not $first"

# A second start launched by the desktop hands its startup id on: the running window is raised under it
# (which also ends the launcher's busy cursor) instead of the second start opening a window of its own.
open_viewer
token="quarlo-e2e-$$"
expect_exit 0 env DESKTOP_STARTUP_ID="$token" "$QUARLO_BIN/quarloview"
wait_for_line '^instance show$'
deadline=$((SECONDS + 5))
until xprop -id "$window" _NET_STARTUP_ID | grep -qF "\"$token\""; do
  ((SECONDS < deadline)) || fail "the window did not take the startup id: $(xprop -id "$window" _NET_STARTUP_ID)"
  sleep 0.05
done
(($(count_lines '^started$') == 1)) || fail "the second start opened a window of its own"
quit_viewer
