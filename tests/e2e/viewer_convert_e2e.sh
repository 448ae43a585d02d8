#!/usr/bin/env bash
# Conversion in a real session: the Convert command opens the options dialog, Enter converts the current
# picture with the saved options (JPEG beside the source), the run's trace lines appear, the summary is
# answered, and the file is on disk, decodes and is listed when the folder is read again. Then every
# picture of a folder with one damaged file: that one is counted as failed and named by the summary's
# warning, the others are on disk and decode, and neither a file of the damaged one nor a temporary file
# is left.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

# decodes FILE WIDTH HEIGHT: the file opens in our own decoders at this size (the inspector lists the
# whole folder, one picture a line).
decodes() {
  "$QUARLO_BIN/../tools/inspect/quarloview-inspect" "$1" --decode > "$QUARLO_E2E_WORK/inspect.txt" ||
    fail "$1 does not open: $(cat "$QUARLO_E2E_WORK/inspect.txt")"
  grep -qP "^[0-9]+\t\Q$(basename "$1")\E\t.*\t$2\t$3\t" "$QUARLO_E2E_WORK/inspect.txt" ||
    fail "$1 is not $2 x $3: $(cat "$QUARLO_E2E_WORK/inspect.txt")"
}

pictures="$QUARLO_E2E_WORK/pictures"
mkdir -p "$pictures"
cp "$samples/1.png" "$samples/10.png" "$pictures/"

start_viewer "$pictures"
wait_for_line '^show 1/2 1\.png$'
forward Convert
wait_for_line '^command Convert$'
focus_window 'Convert images' > /dev/null
xdotool key Return
wait_for_line "^convert 1 to $pictures\$" 20
wait_for_line '^convert done converted=1 failed=0$' 30
# The summary asks whether to open the folder; Esc answers no.
focus_window 'Convert images' > /dev/null
xdotool key Escape
[[ -s "$pictures/1.jpg" ]] || fail "no converted file: $(ls "$pictures")"
decodes "$pictures/1.jpg" 480 320
# The folder was read again: the new picture is listed.
wait_for_line "^open $pictures/1\.png items=3 " 10
quit_viewer

album="$QUARLO_E2E_WORK/album"
mkdir -p "$album"
cp "$samples/1.png" "$samples/10.png" "$samples/alpha.png" "$album/"
# A damaged picture: the PNG signature, then no header.
{ head -c 8 "$samples/1.png"; printf 'damaged%.0s' {1..100}; } > "$album/3.png"
: > "$probe_trace"
start_viewer "$album"
wait_for_line '^show 1/4 1\.png$'
forward Convert
wait_for_line '^command Convert$'
# The default button has the focus: Tab passes Cancel and reaches the image choice, Down picks "All 4
# images", Enter converts.
focus_window 'Convert images' > /dev/null
xdotool key Tab Tab Down Return
wait_for_line "^convert 4 to $album\$" 20
wait_for_line '^convert done converted=3 failed=1$' 60
wait_for_line '^convert summary warning \| 3 images were converted and 1 failed\.\\nFirst failure: 3\.png$'
focus_window 'Convert images' > /dev/null
xdotool key Escape
for name in 1 10 alpha; do decodes "$album/$name.jpg" 480 320; done
# Nothing of the damaged picture and no temporary file: the folder holds the sources and the three JPEGs.
listing=$(cd "$album" && LC_ALL=C ls -A | tr '\n' ' ')
[[ $listing == "1.jpg 1.png 10.jpg 10.png 3.png alpha.jpg alpha.png " ]] || fail "the folder holds: $listing"
wait_for_line "^open $album/1\.png items=7 " 10
quit_viewer
