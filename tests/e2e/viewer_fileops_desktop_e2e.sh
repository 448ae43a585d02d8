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

# Copy picture: the PNG on the X clipboard decodes at the picture's size.
xdotool key ctrl+c
wait_for_line '^notice Copied to the clipboard\.$'
targets=$(timeout 10 xclip -selection clipboard -t TARGETS -o)
grep -qx 'image/png' <<< "$targets" || fail "no image/png on the clipboard: $targets"
grep -qx 'image/bmp' <<< "$targets" || fail "no image/bmp on the clipboard: $targets"
timeout 10 xclip -selection clipboard -t image/png -o > "$QUARLO_E2E_WORK/copied.png"
# The copy is decoded as far as its pixel rows: every chunk's CRC holds, the joined IDAT data inflates to
# exactly one filter byte and one row of samples per line for its colour type and depth, and its size is
# the picture's own (read from the file that was opened).
sizes=$(/usr/bin/python3 - "$QUARLO_E2E_WORK/copied.png" "$pics/a.png" <<'PY'
import struct, sys, zlib

def chunks(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    at = 8
    while at < len(data):
        length, = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        crc, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert zlib.crc32(kind + body) == crc, f"bad CRC in {kind!r}"
        yield kind, body
        at += 12 + length

def decoded_size(path):
    parts = list(chunks(path))
    assert parts[0][0] == b"IHDR" and parts[-1][0] == b"IEND", "IHDR first and IEND last"
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", parts[0][1])
    assert interlace == 0, "interlaced"
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    rows = zlib.decompress(b"".join(body for kind, body in parts if kind == b"IDAT"))
    stride = 1 + (width * channels * depth + 7) // 8
    assert len(rows) == height * stride, f"{len(rows)} bytes of rows for {width}x{height}, stride {stride}"
    assert all(rows[y * stride] <= 4 for y in range(height)), "a row with an unknown filter"
    return f"{width}x{height}"

width, height = struct.unpack(">II", open(sys.argv[2], "rb").read()[16:24])
print(decoded_size(sys.argv[1]), f"{width}x{height}")
PY
) || fail "the copied PNG does not decode"
read -r size original <<< "$sizes"
[[ "$size" == "$original" ]] || fail "the copied picture is $size, not $original"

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
