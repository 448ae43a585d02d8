#!/usr/bin/env bash
# Books of 300 pages as a solid 7-Zip archive (CB7), a plain tar (CBT) and a gzip-compressed tar, paged
# with real keys in both directions: forward one page at a time, to the end and back, and ten pages back
# after a jump into the middle, which a solid archive can only serve by decoding from its start again.
# "Open the next folder" reaches the next book of another kind.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

command -v 7z > /dev/null || { echo "7z is missing (p7zip-full)"; exit 77; }

# The pages differ from each other so that a page shown in the wrong place would not pass for the right one.
pages="$QUARLO_E2E_WORK/pages"
books="$QUARLO_E2E_WORK/books"
mkdir -p "$pages" "$books"
sources=("$samples/1.png" "$samples/10.png" "$samples/alpha.png")
for n in $(seq 1 300); do
  cp "${sources[$((n % 3))]}" "$pages/$(printf 'p%03d.png' "$n")"
done
(cd "$pages" && 7z a -bd -ms=on -mx=1 "$books/a.cb7" . > /dev/null)
(cd "$pages" && tar cf "$books/b.cbt" ./*.png)
(cd "$pages" && tar czf "$books/c.cbt" ./*.png)

# page N KEY: presses the key and waits until page N of 300 is shown.
page() { shows "^show $1/300 p$(printf '%03d' "$1")\\.png\$" press "$2"; }

# go_to N: Go to number, typed into its dialog.
go_to() {
  local before dialog
  before=$(count_lines '^command GoTo$')
  press ctrl+g
  wait_for_count '^command GoTo$' $((before + 1))
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^번호로 이동$|^Go to number$' | head -n1)
  [[ -n "$dialog" ]] || fail "no Go to number dialog"
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 30 "$1"
  before=$(count_lines "^show $1/300 ")
  xdotool key Return
  wait_for_count "^show $1/300 p$(printf '%03d' "$1")\\.png\$" $((before + 1))
}

# pages_both_ways BOOK: opens the book and pages it with real keys in both directions.
pages_both_ways() {
  : > "$probe_trace"
  window=
  start_viewer "$1"
  wait_for_line "^open $1 items=300 start=0\$"
  wait_for_line '^show 1/300 p001\.png$'
  local n
  for n in 2 3 4 5; do page "$n" Right; done
  page 4 Left
  page 300 End
  for n in 299 298 297; do page "$n" Left; done
  go_to 150
  for n in $(seq 149 -1 140); do page "$n" Left; done
  for n in 141 142; do page "$n" Right; done
  page 1 Home
  quit_viewer
}

settings PageMode=0 EndAction=0
for book in "$books/a.cb7" "$books/b.cbt" "$books/c.cbt"; do pages_both_ways "$book"; done

# Open the next folder goes from one book to the next, whatever kind of archive it is.
: > "$probe_trace"
window=
start_viewer "$books/a.cb7"
wait_for_line '^show 1/300 p001\.png$'
forward NextFolder
wait_for_line "^open $books/b\\.cbt items=300 "
forward NextFolder
wait_for_line "^open $books/c\\.cbt items=300 "
quit_viewer
