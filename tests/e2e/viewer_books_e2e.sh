#!/usr/bin/env bash
# Comic books: a CBZ whose ComicInfo.xml says it is read right to left shows its two-page spreads right to
# left and turns forward with Left, while a CBZ without one follows the left-to-right setting; a book opened
# again (from the command line, from the welcome panel's recent list, after a restart) shows the page it was
# left at. The books are made here: small portrait pictures zipped, one with a ComicInfo.xml.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

books="$QUARLO_E2E_WORK/books"
mkdir -p "$books"
/usr/bin/python3 - "$books" <<'PY'
import os, struct, sys, zipfile, zlib

def png(width, height, shade):
    rows = b''.join(b'\0' + bytes([shade, 80, 160]) * width for _ in range(height))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    header = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')

def cbz(name, pages, comic_info=None):
    with zipfile.ZipFile(os.path.join(sys.argv[1], name), 'w') as book:
        for page in range(1, pages + 1):
            book.writestr(f'p{page}.png', png(40, 60, page * 30))
        if comic_info:
            book.writestr('ComicInfo.xml', comic_info)

cbz('manga.cbz', 6, '<?xml version="1.0"?><ComicInfo><Manga>YesAndRightToLeft</Manga></ComicInfo>')
cbz('comic.cbz', 6)
PY
manga="$books/manga.cbz"
comic="$books/comic.cbz"

# Two pages, left to right as the setting says; the manga's own direction wins for the manga only.
settings PageMode=1 RightToLeft=0
start_viewer "$manga"
wait_for_line '^spread p1\.png$'
shows '^spread p3\.png \| p2\.png$' press Left
shows '^spread p5\.png \| p4\.png$' press Left
shows '^spread p3\.png \| p2\.png$' press Right
shows '^open .*/comic\.cbz items=6 ' viewer "$comic"
wait_for_count '^spread p1\.png$' 2
shows '^spread p2\.png \| p3\.png$' press Right
shows '^spread p4\.png \| p5\.png$' press Right
# Opened again from the command line, each book shows the spread it was left at.
shows '^show 2/6 p2\.png$' viewer "$manga"
wait_for_count '^spread p3\.png \| p2\.png$' 3
shows '^show 4/6 p4\.png$' viewer "$comic"
quit_viewer
grep -q '"RightToLeft" = dword 0' "$hive" || fail "a book's direction reached the setting: $(cat "$hive")"
grep -qF '"ReadingPlaces" = multi_sz' "$hive" || fail "no places in the hive: $(cat "$hive")"

# After a restart the book opens at the page it was left at; back on the welcome panel, its recent button
# opens it there too.
: > "$probe_trace"
window=
start_viewer "$comic"
wait_for_line '^show 4/6 p4\.png$'
wait_for_line '^spread p4\.png \| p5\.png$'
shows '^show 6/6 p6\.png$' press Right
forward CloseFile
wait_for_line '^command CloseFile$'
shows '^show 6/6 p6\.png$' press Tab Tab Tab Tab space
quit_viewer
