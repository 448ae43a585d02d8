#!/usr/bin/env bash
# The recent list: every source opened goes to the front of the settings' recent list; CloseFile brings
# the welcome panel back with that list, whose buttons open their source again. In test mode the desktop's
# recent files are left alone ("desktop recent" trace lines instead); outside it, every picture, folder
# and archive opened reaches the desktop's recently-used.xbel, where file choosers find it.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

folder="$QUARLO_E2E_WORK/pics"
mkdir -p "$folder"
for name in a b; do cp "$samples/1.png" "$folder/$name.png"; done
archive="$QUARLO_E2E_WORK/comic.cbz"
cp "$samples/comic.cbz" "$archive"
xbel="$XDG_DATA_HOME/recently-used.xbel"

start_viewer "$folder/b.png"
wait_for_line '^show 2/2 b\.png$'
viewer "$archive" || fail "the archive was not forwarded"
wait_for_line '^show 1/3 page 1\.jpg$'
wait_for_line "^desktop recent $folder/b\\.png\$"
wait_for_line "^desktop recent $archive\$"
[[ ! -e "$xbel" ]] || ! grep -q "$QUARLO_E2E_WORK" "$xbel" || fail "test mode wrote the desktop's recent files"

# Back on the welcome panel, the recent list's first button is the archive: Tab reaches it after "Open
# file" and "Open folder"; "Clear list" comes between them in the panel's order.
forward CloseFile
wait_for_line '^command CloseFile$'
window=$(timeout 10 xdotool search --sync --onlyvisible --name 'QuarloView$' | head -n1)
[[ -n "$window" ]] || fail "no viewer window"
xdotool windowfocus --sync "$window"
before=$(count_lines "^open $archive ")
xdotool key --delay 80 Tab Tab Tab Tab space
wait_for_count "^open $archive " $((before + 1))
wait_for_count '^show 1/3 page 1\.jpg$' 2
quit_viewer
grep -qF "  \"$archive\"" "$hive" || fail "the hive holds no recent list with the archive: $(cat "$hive")"

# Outside test mode (this test's own home and instance), the desktop learns of every folder, picture and
# archive opened, typed as what it is. Without test mode there is no --quit: Ctrl+Q closes the window.
unset QUARLO_VIEW_SETTINGS_KEY
: > "$probe_trace"
"$QUARLO_BIN/quarloview" "$folder" >> "$QUARLO_E2E_WORK/probe.log" 2>&1 &
probe_pid=$!
wait_for_line '^show 1/2 a\.png$' 20
viewer "$folder/b.png" || fail "the picture was not forwarded"
wait_for_line '^show 2/2 b\.png$'
viewer "$archive" || fail "the archive was not forwarded"
wait_for_line '^show 1/3 page 1\.jpg$'

# in_xbel URI TYPE: waits until the desktop's list holds the entry with its MIME type.
in_xbel() {
  local deadline=$((SECONDS + 10))
  until [[ -f "$xbel" ]] && grep -A3 -F "href=\"$1\"" "$xbel" | grep -qF "mime-type type=\"$2\""; do
    ((SECONDS < deadline)) || fail "$1 ($2) did not reach the desktop's recent files: $(cat "$xbel" 2>/dev/null)"
    sleep 0.05
  done
}
in_xbel "file://$folder" inode/directory
in_xbel "file://$folder/b.png" image/png
in_xbel "file://$archive" application/vnd.comicbook+zip
window=$(timeout 10 xdotool search --sync --onlyvisible --name 'QuarloView$' | head -n1)
[[ -n "$window" ]] || fail "no viewer window"
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
wait_for_exit 20

# With the desktop's switch for recent files off, nothing the viewer opens reaches the desktop's list,
# which stays as it was; the viewer's own recent list still takes it.
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0" "$QUARLO_E2E_WORK/private"
printf '[Settings]\ngtk-recent-files-enabled=false\n' > "$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
cp "$samples/1.png" "$QUARLO_E2E_WORK/private/secret.png"
before_xbel=$(cat "$xbel")
: > "$probe_trace"
"$QUARLO_BIN/quarloview" "$QUARLO_E2E_WORK/private/secret.png" >> "$QUARLO_E2E_WORK/probe.log" 2>&1 &
probe_pid=$!
wait_for_line '^show 1/1 secret\.png$' 20
viewer "$archive" || fail "the archive was not forwarded"
wait_for_count '^show 1/3 page 1\.jpg$' 1
window=$(timeout 10 xdotool search --sync --onlyvisible --name 'QuarloView$' | head -n1)
[[ -n "$window" ]] || fail "no viewer window"
xdotool windowfocus --sync "$window"
xdotool key ctrl+q
wait_for_exit 20
[[ "$(cat "$xbel")" == "$before_xbel" ]] || fail "the desktop's recent files changed with its switch off: $(cat "$xbel")"
grep -qF "$QUARLO_E2E_WORK/private/secret.png" "$hive" || fail "the viewer's own recent list lost the picture"
