#!/usr/bin/env bash
# The settings dialog in a real session, driven from the keyboard: Esc closes it and writes nothing; OK
# writes "settings saved" and, with the file types untouched, registers nothing, and the hive holds the
# settings; the shortcut list's "Change shortcuts…" opens it; clearing every file type registers none; a
# new theme and language rebuild the window in them.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

start_viewer "$samples"
wait_for_line '^show 1/5 1\.png$'

# Esc: nothing changes and nothing is written.
hive_before=$(cat "$hive" 2>/dev/null || true)
forward Settings
wait_for_line '^command Settings$'
focus_window Settings > /dev/null
xdotool key Escape
wait_for_gone Settings
grep -q '^settings saved$' "$probe_trace" && fail "Esc saved the settings"
[[ "$(cat "$hive" 2>/dev/null || true)" == "$hive_before" ]] || fail "Esc changed the hive"

# Enter: OK, with the file types untouched.
forward Settings
wait_for_count '^command Settings$' 2
focus_window Settings > /dev/null
xdotool key Return
wait_for_line '^settings saved$'
wait_for_gone Settings
grep -q '^file types' "$probe_trace" && fail "an untouched File types page registered file types"

# The shortcut list offers to change the shortcuts and opens the dialog on its Shortcuts page.
forward ShortcutList
focus_window 'Keyboard shortcuts' > /dev/null
# The buttons are "Change shortcuts…" then "Close", which has the focus: Shift+Tab reaches the first.
xdotool key shift+Tab Return
wait_for_gone 'Keyboard shortcuts'
focus_window Settings > /dev/null
xdotool key Escape
wait_for_gone Settings

# File types, the nav list's last page. The focus goes round OK, Cancel, the nav list, the page's controls:
# its boxes, "Select all", "Clear all", "Recommended", the default-applications button and the four file
# manager menu boxes; so Clear all is nine steps back from the nav list, and OK seven on from it.
forward Settings
wait_for_count '^command Settings$' 3
focus_window Settings > /dev/null
xdotool key Tab Tab Down Down Down Down Down Down Down
for _ in $(seq 1 9); do xdotool key shift+Tab; done
xdotool key space
for _ in $(seq 1 7); do xdotool key Tab; done
xdotool key Return
wait_for_line '^file types 0 registered$'
wait_for_count '^settings saved$' 2
wait_for_gone Settings

# Theme and language: the window is built again, dark and in Korean.
pixels="$QUARLO_TEST_BIN/screen_pixels"
window=$(xdotool search --onlyvisible --name 'QuarloView$' | head -n1)
eval "$(xdotool getwindowgeometry --shell "$window")"
toolbar_x=$((X + WIDTH / 2)) toolbar_y=$((Y + 6))
brightness() { local rgb; rgb=$("$pixels" "$toolbar_x" "$toolbar_y"); echo $((16#${rgb:0:2} + 16#${rgb:2:2} + 16#${rgb:4:2})); }
(($(brightness) > 600)) || fail "the tool bar is not light before the change: $("$pixels" "$toolbar_x" "$toolbar_y")"
forward Settings
wait_for_count '^command Settings$' 4
focus_window Settings > /dev/null
# Tab passes Cancel and the nav list to Language; Down picks Korean, Dark is two below the system's theme;
# Shift+Tab goes back past Language, the nav list and Cancel to OK.
xdotool key Tab Tab Tab Down Tab Down Down shift+Tab shift+Tab shift+Tab shift+Tab Return
wait_for_count '^settings saved$' 3
deadline=$((SECONDS + 10))
until (($(brightness) < 200)); do
  ((SECONDS < deadline)) || fail "the tool bar did not turn dark: $("$pixels" "$toolbar_x" "$toolbar_y")"
  sleep 0.05
done
# A notice is written in the new language (Hangul, no ASCII letter first).
forward ZoomLock
wait_for_line '^notice [^ -~]'
forward ZoomLock

quit_viewer
grep -q '^"Theme" = dword 2$' "$hive" || fail "the hive does not hold the dark theme: $(cat "$hive")"
grep -q '^"Language" = dword 1$' "$hive" || fail "the hive does not hold Korean: $(cat "$hive")"
