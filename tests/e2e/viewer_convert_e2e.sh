#!/usr/bin/env bash
# Conversion in a real session: the Convert command opens the options dialog, Enter converts the current
# picture with the saved options (JPEG beside the source), the run's trace lines appear, the summary is
# answered, and the file is on disk, decodes and is listed when the folder is read again.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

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
"$QUARLO_BIN/../tools/inspect/quarloview-inspect" "$pictures/1.jpg" --decode > "$QUARLO_E2E_WORK/inspect.txt" ||
  fail "the converted file does not open: $(cat "$QUARLO_E2E_WORK/inspect.txt")"
grep -qP '^0\t1\.jpg\t.*\t480\t320\t' "$QUARLO_E2E_WORK/inspect.txt" ||
  fail "the converted picture is not 480 x 320: $(cat "$QUARLO_E2E_WORK/inspect.txt")"
# The folder was read again: the new picture is listed.
wait_for_line "^open $pictures/1\.png items=3 " 10
quit_viewer
