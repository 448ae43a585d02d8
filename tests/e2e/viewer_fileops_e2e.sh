#!/usr/bin/env bash
# The file operations in test mode, driven by forwarded commands: the desktop calls become trace lines,
# Delete and DeletePermanently still remove the file and the next picture is shown, Rename goes through its
# dialog and renames on disk and in the list, an album copy lands twice as name and "name (2)", and archive
# entries are refused by Rename and Delete but handled by SetWallpaper and CopyPath.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

pics="$QUARLO_E2E_WORK/pics"
album="$QUARLO_E2E_WORK/Favorites"
mkdir -p "$pics" "$album"
cp "$samples/1.png" "$pics/a.png"
cp "$samples/2.jpg" "$pics/b.jpg"
cp "$samples/10.png" "$pics/c.png"
cp "$samples/comic.cbz" "$QUARLO_E2E_WORK/comic.cbz"

# re TEXT: TEXT as an extended regular expression that matches it literally.
re() { printf '%s' "$1" | sed 's/[][\.*^$()+?{}|/]/\\&/g'; }

# Album folder 1 is chosen; Delete asks nothing.
mkdir -p "$(dirname "$hive")"
{ echo 'QuarloView hive 1'
  echo '["Software\QuarloTest"]'
  echo '"ConfirmDelete" = dword 0'
  echo "\"Album1\" = sz \"$album\""
} > "$hive"

start_viewer "$pics"
wait_for_line '^show 1/3 a\.png$'
a=$(re "$pics/a.png")

forward CopyImage
wait_for_line '^clipboard picture 480x320$'
wait_for_line '^notice Copied to the clipboard\.$'
forward CopyPath
wait_for_line "^clipboard text $a\$"
forward ShowInFolder
wait_for_line "^explorer $a\$"
forward Properties
wait_for_line "^properties $a\$"
forward OpenWith
wait_for_line "^open with $a\$"
forward SetWallpaper
wait_for_line "^wallpaper $a\$"
wait_for_line '^notice Set as the desktop background\.$'

forward AlbumCopy1
wait_for_line "^album 1 $(re "$album/a.png")\$"
forward AlbumCopy1
wait_for_line "^album 1 $(re "$album/a (2).png")\$"
wait_for_count '^notice Copied to ‘Favorites’\.$' 2
cmp -s "$pics/a.png" "$album/a.png" || fail "the album copy differs from the picture"
cmp -s "$pics/a.png" "$album/a (2).png" || fail "the second album copy differs from the picture"

# Delete in test mode removes the file for good (nothing goes to the Trash) and shows the next picture.
forward Next
wait_for_line '^show 2/3 b\.jpg$'
forward Delete
wait_for_line "^delete $(re "$pics/b.jpg") recycle\$"
wait_for_line '^notice ‘b\.jpg’ was moved to the Trash\.$'
wait_for_line '^show 2/2 c\.png$'
[[ ! -e "$pics/b.jpg" ]] || fail "Delete left the file"
[[ ! -e "$XDG_DATA_HOME/Trash/files/b.jpg" ]] || fail "test mode put the file in the Trash"

# Rename: the dialog opens with "c" selected, so typing replaces the name and keeps the extension.
forward Rename
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Rename$' | head -n1)
[[ -n "$dialog" ]] || fail "no Rename dialog"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 30 'renamed'
xdotool key Return
wait_for_line "^renamed $(re "$pics/c.png") -> $(re "$pics/renamed.png")\$"
wait_for_line '^show 2/2 renamed\.png$'
[[ -f "$pics/renamed.png" && ! -e "$pics/c.png" ]] || fail "the rename did not reach the disk: $(ls "$pics")"

# DeletePermanently asks even with ConfirmDelete off; Cancel is the default, so Tab reaches "Delete
# permanently" first.
forward DeletePermanently
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Delete$' | head -n1)
[[ -n "$dialog" ]] || fail "no question before the permanent delete"
xdotool windowfocus --sync "$dialog"
xdotool key --delay 80 Tab space
wait_for_line "^delete $(re "$pics/renamed.png") permanent\$"
wait_for_line '^notice ‘renamed\.png’ was deleted\.$'
wait_for_line '^show 1/1 a\.png$'
[[ ! -e "$pics/renamed.png" ]] || fail "DeletePermanently left the file"
quit_viewer

# An archive entry: no file of its own to rename or delete, but its path and its bytes can be used.
start_viewer "$QUARLO_E2E_WORK/comic.cbz"
wait_for_line '^show 1/3 page 1\.jpg$'
forward Rename
wait_for_line '^notice This does not work on an image inside an archive\.$'
forward Delete
wait_for_count '^notice This does not work on an image inside an archive\.$' 2
forward CopyPath
wait_for_line "^clipboard text $(re "$QUARLO_E2E_WORK/comic.cbz/page 1.jpg")\$"
forward SetWallpaper
wallpaper="$XDG_DATA_HOME/quarloview/Wallpaper.jpg"
wait_for_line "^wallpaper $(re "$wallpaper")\$"
[[ -s "$wallpaper" ]] || fail "the wallpaper copy was not written"
quit_viewer
[[ -f "$QUARLO_E2E_WORK/comic.cbz" ]] || fail "the archive was touched"
