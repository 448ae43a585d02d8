#!/usr/bin/env bash
# The file operations outside test mode, in the test's own XDG folders and D-Bus session: Delete (its key,
# answered on the question) really moves the picture to $XDG_DATA_HOME/Trash with a correct .trashinfo, and
# Copy picture (Ctrl+C) offers a PNG that an X client reads back at the picture's size, with a BMP beside it.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"
# Outside test mode: the settings live under the real key of this test's private hive.
unset QUARLO_VIEW_SETTINGS_KEY
command -v xclip > /dev/null || skip "xclip is not installed"

pics="$QUARLO_E2E_WORK/pics"
mkdir -p "$pics"
cp "$samples/1.png" "$pics/a.png"
cp "$samples/2.jpg" "$pics/b.jpg"

start_viewer "$pics"
wait_for_line '^show 1/2 a\.png$'
window=$(timeout 10 xdotool search --sync --onlyvisible --name 'QuarloView$' | head -n1)
[[ -n "$window" ]] || fail "no viewer window"
xdotool windowfocus --sync "$window"

# Copy picture: the PNG on the X clipboard has the picture's size.
xdotool key ctrl+c
wait_for_line '^notice Copied to the clipboard\.$'
targets=$(timeout 10 xclip -selection clipboard -t TARGETS -o)
grep -qx 'image/png' <<< "$targets" || fail "no image/png on the clipboard: $targets"
grep -qx 'image/bmp' <<< "$targets" || fail "no image/bmp on the clipboard: $targets"
timeout 10 xclip -selection clipboard -t image/png -o > "$QUARLO_E2E_WORK/copied.png"
size=$(/usr/bin/python3 - "$QUARLO_E2E_WORK/copied.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height = struct.unpack(">II", data[16:24])
# Every chunk's CRC must hold, so the PNG decodes as a whole.
at = 8
while at < len(data):
    length, = struct.unpack(">I", data[at:at + 4])
    kind = data[at + 4:at + 8]
    assert zlib.crc32(data[at + 4:at + 8 + length]) == struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]
    at += 12 + length
print(f"{width}x{height}")
PY
) || fail "the copied PNG does not decode"
[[ "$size" == 480x320 ]] || fail "the copied picture is $size, not 480x320"

# Delete: the question's default answer moves the picture to the Trash.
xdotool key Delete
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Delete$' | head -n1)
[[ -n "$dialog" ]] || fail "no Delete question"
xdotool windowfocus --sync "$dialog"
xdotool key Return
wait_for_line '^notice ‘a\.png’ was moved to the Trash\.$'
wait_for_line '^show 1/1 b\.jpg$'
[[ ! -e "$pics/a.png" ]] || fail "the picture is still in its folder"
cmp -s "$samples/1.png" "$XDG_DATA_HOME/Trash/files/a.png" || fail "the picture is not in the Trash"
info="$XDG_DATA_HOME/Trash/info/a.png.trashinfo"
[[ -f "$info" ]] || fail "no .trashinfo for the picture"
[[ "$(head -n1 "$info")" == '[Trash Info]' ]] || fail "bad .trashinfo: $(cat "$info")"
grep -qx "Path=$pics/a.png" "$info" || fail "the .trashinfo names another path: $(cat "$info")"
grep -qE '^DeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$' "$info" ||
  fail "the .trashinfo has no deletion date: $(cat "$info")"

kill "$probe_pid" 2> /dev/null || true
wait "$probe_pid" 2> /dev/null || true
