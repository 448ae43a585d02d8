#!/usr/bin/env bash
# Bookmarks: BookmarkAdd confirms with its notice and the hive then holds exactly the stored form (location,
# TAB, item, TAB, time), one bookmark per picture, newest first; a second viewer opens a folder bookmark and
# an archive bookmark from the dialog with the keyboard, each on its own picture.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

folder="$QUARLO_E2E_WORK/pics"
mkdir -p "$folder"
for name in a b c; do cp "$samples/1.png" "$folder/$name.png"; done
archive="$QUARLO_E2E_WORK/comic.cbz"
cp "$samples/comic.cbz" "$archive"
notice='^notice (Bookmark added\.|책갈피를 추가했습니다\.)$'
folder_line="^  \"$folder%09$folder/b\\.png%09[1-9][0-9]*\"\$"
archive_line="^  \"$archive%09page 2\\.jpg%09[1-9][0-9]*\"\$"

# The stored bookmarks, one quoted entry a line, as the hive file holds them.
stored() { awk '/^"Bookmarks" = multi_sz$/ {on = 1; next} on && /^  "/ {print; next} {on = 0}' "$hive"; }
expect_stored() {
  local lines
  lines=$(stored)
  (($(wc -l <<< "$lines") == $#)) || fail "the hive holds other bookmarks than expected: $(cat "$hive")"
  local i=1
  for pattern in "$@"; do
    sed -n "${i}p" <<< "$lines" | grep -qE -- "$pattern" || fail "bookmark $i is not '$pattern': $lines"
    i=$((i + 1))
  done
}

start_viewer "$folder/b.png"
wait_for_line '^show 2/3 b\.png$'
forward BookmarkAdd
wait_for_line "$notice"
expect_stored "$folder_line"
first=$(stored)

# The same picture again: still one bookmark, with the newer time.
sleep 0.01
forward BookmarkAdd
wait_for_count "$notice" 2
expect_stored "$folder_line"
added() { sed -E 's/.*%09([0-9]+)"$/\1/' <<< "$1"; }
[[ $(added "$(stored)") -gt $(added "$first") ]] ||
  fail "the second bookmark of the picture kept the old time: $(stored)"

# An archive entry goes in front of it.
viewer "$archive" || fail "the archive was not forwarded"
wait_for_line '^show 1/3 page 1\.jpg$'
forward Next
wait_for_line '^show 2/3 page 2\.jpg$'
forward BookmarkAdd
wait_for_count "$notice" 3
expect_stored "$archive_line" "$folder_line"
quit_viewer

# A second viewer: the dialog opens with "Close" focused; Tab goes round to the first row's "Open" and on
# to its delete icon and the second row's "Open"; Space presses the focused button.
: > "$probe_trace"
start_viewer "$folder/a.png"
wait_for_line '^show 1/3 a\.png$'
window=$(timeout 10 xdotool search --sync --onlyvisible --name 'QuarloView$' | head -n1)
[[ -n "$window" ]] || fail "no viewer window"

open_row() {
  forward Bookmarks
  local dialog
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^(Bookmarks|책갈피)$' | head -n1)
  [[ -n "$dialog" ]] || fail "no bookmark dialog"
  xdotool windowfocus --sync "$dialog"
  xdotool key --delay 80 $(printf 'Tab %.0s' $(seq 1 "$1")) space
}

open_row 3
wait_for_line "^open $folder/b\\.png items=3 start=1\$"
wait_for_line '^show 2/3 b\.png$'
open_row 1
wait_for_line "^open $archive items=3 start=1\$"
wait_for_count '^show 2/3 page 2\.jpg$' 1
# Opening changed nothing of the list.
quit_viewer
expect_stored "$archive_line" "$folder_line"
