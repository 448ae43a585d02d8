#!/usr/bin/env bash
# The settings dialog in a real session: Esc closes it and writes nothing; OK writes "settings saved" and,
# with the file types untouched, registers nothing, and the hive holds the settings; the shortcut list's
# "Change shortcuts…" opens it.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

# settings_dialog: the dialog's window once it is shown, with the keyboard given to it (there is no window
# manager to give it).
settings_dialog() {
  local dialog
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Settings$' | head -n1)
  [[ -n "$dialog" ]] || fail "no settings dialog"
  xdotool windowfocus --sync "$dialog"
  echo "$dialog"
}
wait_for_gone() {
  for _ in $(seq 1 100); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0; sleep 0.05; done
  fail "the window '$1' stayed"
}

start_viewer "$samples"
wait_for_line '^show 1/5 1\.png$'

# Esc: nothing changes and nothing is written.
hive_before=$(cat "$hive" 2>/dev/null || true)
forward Settings
wait_for_line '^command Settings$'
settings_dialog > /dev/null
xdotool key Escape
wait_for_gone '^Settings$'
grep -q '^settings saved$' "$probe_trace" && fail "Esc saved the settings"
[[ "$(cat "$hive" 2>/dev/null || true)" == "$hive_before" ]] || fail "Esc changed the hive"

# Enter: OK, with the file types untouched.
forward Settings
wait_for_count '^command Settings$' 2
settings_dialog > /dev/null
xdotool key Return
wait_for_line '^settings saved$'
wait_for_gone '^Settings$'
grep -q '^file types' "$probe_trace" && fail "an untouched File types page registered file types"

# The shortcut list offers to change the shortcuts and opens the dialog on its Shortcuts page.
forward ShortcutList
list=$(timeout 10 xdotool search --sync --onlyvisible --name '^Keyboard shortcuts$' | head -n1)
[[ -n "$list" ]] || fail "no shortcut list"
xdotool windowfocus --sync "$list"
# The buttons are "Change shortcuts…" then "Close", which has the focus: Shift+Tab reaches the first.
xdotool key shift+Tab Return
wait_for_gone '^Keyboard shortcuts$'
settings_dialog > /dev/null
xdotool key Escape
wait_for_gone '^Settings$'

quit_viewer
grep -q '"Theme"' "$hive" || fail "the hive holds no settings after OK: $(cat "$hive")"
