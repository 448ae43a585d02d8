#!/usr/bin/env bash
# Fingers in a real session, handed to the viewer through its test-mode feed as GDK events with a touchpad's
# or touch screen's source device, so that they take the path a compositor's events take: a flick on a
# fitted picture turns exactly one page, a sideways swipe turns in the reading direction (right to left
# too), a pinch zooms about its centre, smooth scrolling pans a zoomed picture and glides on after the
# fingers stop (X11 never reports the lift: the quiet time ends the gesture), and a double tap toggles
# actual size.
# With QUARLO_FINGER_SHOTS naming a folder, screenshots of the pinch and the glide are left there.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"
pixels="$QUARLO_TEST_BIN/screen_pixels"
fifo="$QUARLO_E2E_WORK/fingers"
mkfifo "$fifo"
export QUARLO_VIEW_FINGERS="$fifo"

window_geometry() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ {printf "%s ", $2}'
}
# stroke N DX DY X Y: N smooth-scroll deltas of a touchpad, 10 ms apart, at a point of the window.
stroke() {
  local before
  before=$(count_lines '^fingers scroll ')
  for _ in $(seq 1 "$1"); do
    echo "scroll $2 $3 $4 $5" >&7
    sleep 0.01
  done
  wait_for_count '^fingers scroll ' $((before + $1))
}
# finger LINE: one line, waited for until the viewer has handled it.
finger() {
  local before
  before=$(count_lines '^fingers ')
  echo "$1" >&7
  wait_for_count '^fingers ' $((before + 1))
  grep -q '^fingers refused' "$probe_trace" && fail "the viewer refused '$1'"
  return 0
}
shot() { [[ -z "${QUARLO_FINGER_SHOTS:-}" ]] || import -window root "$QUARLO_FINGER_SHOTS/$1.png"; }
# is_sun RRGGBB: the sample's sun, not its sky.
is_sun() { (( 16#${1:0:2} > 0xE0 && 16#${1:2:2} > 0xB0 && 16#${1:4:2} < 0xA0 )); }

settings DoubleClick=1
start_viewer "$samples"
wait_for_line '^fingers ready$'
exec 7> "$fifo"
wait_for_line '^show 1/5 1\.png$'
window=$(window_id "1.png - QuarloView")
[[ -n "$window" ]] || fail "no viewer window"
xdotool windowsize --sync "$window" 400 300
sleep 0.5
read -r wx wy ww wh <<<"$(window_geometry "$window")"
mx=$((ww / 2))
my=$((wh / 2))

# A long flick down a fitted picture turns one page, however far it goes.
stroke 40 0 0.5 "$mx" "$my"
wait_for_line '^show 2/5 2\.jpg$'
sleep 0.5
shown=$(grep '^show ' "$probe_trace")
(($(count_lines '^show ') == 2)) || fail "the flick turned more than one page: $shown"

# Sideways, left to right: scrolling right (fingers to the left on a natural-scrolling touchpad) brings the
# next page, scrolling left the one before.
stroke 10 -0.5 0 "$mx" "$my"
wait_for_count '^show 1/5 1\.png$' 2
sleep 0.3
stroke 10 0.5 0 "$mx" "$my"
wait_for_count '^show 2/5 2\.jpg$' 2
sleep 0.3
stroke 10 -0.5 0 "$mx" "$my"
wait_for_count '^show 1/5 1\.png$' 3
sleep 0.5
(($(count_lines '^show ') == 5)) || fail "a swipe turned more than once: $(grep '^show ' "$probe_trace")"

# A pinch about the sun: the picture grows and the sun stays under the fingers. The 480 × 320 picture is
# fitted at 5/6 in the 400 × 300 window and centred; the fingers' centre is inside the sun near its right
# edge, where a zoom about the window's centre would bring the sky.
fitted=$("$pixels" "$wx" "$wy" "$ww" "$wh")
sun_x=$(((172 * 5 + 3) / 6))
sun_y=$(((300 - 320 * 5 / 6) / 2 + (103 * 5 + 3) / 6))
before=$("$pixels" $((wx + sun_x)) $((wy + sun_y)))
is_sun "$before" || fail "the fingers are not over the sun before the pinch ($before)"
finger "pinch begin 1 $sun_x $sun_y"
for scale in 1.2 1.5 1.8 2.2; do finger "pinch update $scale $sun_x $sun_y"; done
shot pinch-during
finger "pinch end 2.2 $sun_x $sun_y"
sleep 0.3
shot pinch-after
zoomed=$("$pixels" "$wx" "$wy" "$ww" "$wh")
[[ "$zoomed" != "$fitted" ]] || fail "the pinch did not zoom"
after=$("$pixels" $((wx + sun_x)) $((wy + sun_y)))
is_sun "$after" || fail "the point under the fingers moved while pinching: $before became $after"

# Smooth scrolling pans the zoomed picture, and it glides on after the fingers stop, then comes to rest.
stroke 8 0 0.4 "$mx" "$my"
moving1=$("$pixels" "$wx" "$wy" "$ww" "$wh")
shot glide
sleep 0.15
moving2=$("$pixels" "$wx" "$wy" "$ww" "$wh")
[[ "$moving1" != "$zoomed" ]] || fail "smooth scrolling did not pan the picture"
[[ "$moving2" != "$moving1" ]] || fail "the picture did not glide on after the fingers stopped"
sleep 1.5
rest1=$("$pixels" "$wx" "$wy" "$ww" "$wh")
sleep 0.2
[[ $("$pixels" "$wx" "$wy" "$ww" "$wh") == "$rest1" ]] || fail "the glide did not come to rest"
(($(count_lines '^show ') == 5)) || fail "panning turned a page: $(grep '^show ' "$probe_trace")"

# A double tap on the touch screen does what a double click does: here actual size, then fit again.
finger "tap $mx $my"
finger "tap $mx $my"
sleep 0.4
actual=$("$pixels" "$wx" "$wy" "$ww" "$wh")
[[ "$actual" != "$rest1" ]] || fail "the double tap did not change the zoom"
finger "tap $mx $my"
finger "tap $mx $my"
sleep 0.4
[[ $("$pixels" "$wx" "$wy" "$ww" "$wh") == "$fitted" ]] ||
  fail "the second double tap did not fit the picture again"
exec 7>&-
quit_viewer

# Two pages read right to left: scrolling left brings the next spread, scrolling right the one before.
: > "$probe_trace"
settings PageMode=1 RightToLeft=1
start_viewer "$samples"
wait_for_line '^fingers ready$'
exec 7> "$fifo"
wait_for_line '^show 1/5 1\.png$'
sleep 0.3
stroke 10 0.5 0 "$mx" "$my"
sleep 0.5
(($(count_lines '^show ') == 1)) || fail "scrolling right turned forward in right-to-left reading"
stroke 10 -0.5 0 "$mx" "$my"
wait_for_line '^show [2-5]/5 '
sleep 0.5
stroke 10 0.5 0 "$mx" "$my"
wait_for_count '^show 1/5 1\.png$' 2
exec 7>&-
quit_viewer
