#!/usr/bin/env bash
# Pictures of the bookmark dialog with no bookmark, a few, and long Korean names, each in both languages and
# both themes, written as PNG into the switch's folder.
set -euo pipefail
shots="$QUARLO_E2E_WORK/shots"
trace="$QUARLO_E2E_WORK/trace.txt"
export QUARLO_VIEW_SHOTS="$shots" QUARLO_VIEW_TRACE="$trace" ASAN_OPTIONS=detect_leaks=0

timeout 60 "$QUARLO_TEST_BIN/bookmarks_probe" || { echo "the picture run failed with $?"; cat "$trace"; exit 1; }
grep -qx "shots written" "$trace" || { echo "the run did not finish"; cat "$trace"; exit 1; }
! grep -q "^shot failed" "$trace" || { echo "a picture was not written"; cat "$trace"; exit 1; }
for name in bookmarks-{empty,few,korean}-{en,ko}-{light,dark}; do
  [[ -f "$shots/$name.png" && $(head -c 8 "$shots/$name.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] \
    || { echo "$name.png missing or wrong"; ls -l "$shots"; exit 1; }
done
! cmp -s "$shots/bookmarks-few-en-light.png" "$shots/bookmarks-few-ko-light.png" || { echo "both languages look the same"; exit 1; }
! cmp -s "$shots/bookmarks-few-en-light.png" "$shots/bookmarks-few-en-dark.png" || { echo "both themes look the same"; exit 1; }
