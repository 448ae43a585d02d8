#!/usr/bin/env bash
# The mouse over the pictures in a real session, as a new user tries it first: a wheel notch pages and turns
# back, Ctrl+wheel zooms about the pointer, a double-click toggles full screen, a right-click opens the
# context menu that then owns the keyboard (Delete and F11 run nothing under it) until Esc closes it and
# not the viewer, the wheel scrolls the webtoon strip to later pictures, an animated GIF's frames change on
# screen until PlayPause stops them, and with ClickSides a click on either side pages.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"
pixels="$QUARLO_TEST_BIN/screen_pixels"

# window_geometry ID: "x y width height" of the window on screen.
window_geometry() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ {printf "%s ", $2}'
}
# menus: how many menu windows are on screen.
menus() { xdotool search --onlyvisible --name '^Menu$' 2>/dev/null | wc -l; }
wait_for_menus() {
  local deadline=$((SECONDS + 10))
  until (($(menus) == $1)); do
    ((SECONDS < deadline)) || fail "expected $1 menu windows, saw $(menus)"
    sleep 0.05
  done
}
# fingerprints N X Y W H: N fingerprints of a screen rectangle, 0.15 s apart, one per line.
fingerprints() {
  local n=$1
  shift
  for _ in $(seq 1 "$n"); do "$pixels" "$@"; sleep 0.15; done
}

start_viewer "$samples"
wait_for_line '^show 1/5 1\.png$'
window=$(window_id "1.png - QuarloView")
[[ -n "$window" ]] || fail "no viewer window"
read -r wx wy ww wh <<<"$(window_geometry "$window")"
cx=$((wx + ww / 2))
cy=$((wy + wh / 2))

# A wheel notch towards the user pages forward, away from the user back.
xdotool mousemove "$cx" "$cy" click 5
wait_for_line '^show 2/5 2\.jpg$'
xdotool click 4
wait_for_count '^show 1/5 1\.png$' 2

# Ctrl+wheel zooms in about the pointer: the picture changes and the sun under the pointer stays there. In a
# 400 x 300 window the 480 x 320 picture is fitted at 5/6 and centred; the pointer rests inside the sun near
# its right edge, where a zoom about the window's centre would bring the sky under it.
xdotool windowsize --sync "$window" 400 300
sleep 0.5
read -r wx wy ww wh <<<"$(window_geometry "$window")"
sun_x=$((wx + (172 * 5 + 3) / 6))
sun_y=$((wy + (300 - 320 * 5 / 6) / 2 + (103 * 5 + 3) / 6))
# is_sun RRGGBB: the sun's yellow, not the sky's purple.
is_sun() { (( 16#${1:0:2} > 0xE0 && 16#${1:2:2} > 0xB0 && 16#${1:4:2} < 0xA0 )); }
xdotool mousemove "$sun_x" "$sun_y"
sleep 0.3
before=$("$pixels" "$sun_x" "$sun_y")
is_sun "$before" || fail "the pointer is not over the sun before zooming ($before)"
area_before=$("$pixels" "$wx" "$wy" "$ww" "$wh")
xdotool keydown ctrl click 4 keyup ctrl
sleep 0.5
[[ $("$pixels" "$wx" "$wy" "$ww" "$wh") != "$area_before" ]] || fail "Ctrl+wheel did not zoom"
after=$("$pixels" "$sun_x" "$sun_y")
is_sun "$after" || fail "the point under the pointer moved while zooming: $before became $after"
xdotool windowsize --sync "$window" 1100 760
sleep 0.3
read -r wx wy ww wh <<<"$(window_geometry "$window")"
cx=$((wx + ww / 2))
cy=$((wy + wh / 2))
forward ZoomFit

# A double-click toggles full screen, both ways.
xdotool mousemove "$cx" "$cy" click --repeat 2 --delay 60 1
wait_for_line '^fullscreen on$'
sleep 0.6
xdotool click --repeat 2 --delay 60 1
wait_for_line '^fullscreen off$'

# A right-click opens the context menu; while it is open, keys go to it and run nothing underneath.
sleep 0.6
commands=$(count_lines '^command ')
xdotool windowfocus --sync "$window" mousemove "$cx" "$cy" click 3
wait_for_menus 1
xdotool key Delete F11 F2 ctrl+w
sleep 0.3
(($(count_lines '^command ') == commands)) || fail "a key pressed over the open menu ran a command: $(tail -n 3 "$probe_trace")"
xdotool key Escape
wait_for_menus 0
sleep 0.3
grep -q '^closed$' "$probe_trace" && fail "Esc closed the viewer instead of the menu"
# A chosen item runs its command once the menu has closed.
xdotool click 3
wait_for_menus 1
xdotool key Down Down Return
wait_for_menus 0
wait_for_line '^command ShowList$'
xdotool key Escape
wait_for_line '^list hidden$'

# The wheel scrolls the webtoon strip on to later pictures: the title follows the picture in view.
forward Webtoon
for _ in $(seq 1 12); do xdotool mousemove "$cx" "$cy" click 5; sleep 0.05; done
timeout 10 xdotool search --sync --onlyvisible --name '^(2\.jpg|10\.png|alpha\.png|animated\.gif) - QuarloView$' \
  >/dev/null || fail "the wheel did not scroll the strip past the first picture"
forward SinglePage

# An animated GIF plays on screen, and PlayPause stops it.
forward Last
wait_for_line '^show 5/5 animated\.gif$'
sleep 0.5
playing=$(fingerprints 12 $((cx - 60)) $((cy - 40)) 120 80 | sort -u | wc -l)
((playing >= 2)) || fail "the animated GIF showed one frame only"
forward PlayPause
wait_for_line '^animation paused$'
sleep 0.3
paused=$(fingerprints 8 $((cx - 60)) $((cy - 40)) 120 80 | sort -u | wc -l)
((paused == 1)) || fail "the GIF went on changing after PlayPause ($paused different frames)"
forward PlayPause
wait_for_line '^animation playing$'
quit_viewer

# With ClickSides, a click on the right side pages forward and on the left side back.
: > "$probe_trace"
settings ClickSides=1
start_viewer "$samples"
wait_for_line '^show 1/5 1\.png$'
window=$(window_id "1.png - QuarloView")
read -r wx wy ww wh <<<"$(window_geometry "$window")"
xdotool mousemove $((wx + ww * 9 / 10)) $((wy + wh / 2)) click 1
wait_for_line '^show 2/5 2\.jpg$'
sleep 0.6
xdotool mousemove $((wx + ww / 10)) $((wy + wh / 2)) click 1
wait_for_line '^show 1/5 1\.png$'
quit_viewer
