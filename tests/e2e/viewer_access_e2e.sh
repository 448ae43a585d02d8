#!/usr/bin/env bash
# Screen readers reach the viewer: through AT-SPI the tool bar buttons are found by name in English and in
# Korean and Next image pages; the picture is an image named by its file and described by its place and
# zoom; the Go to number box is read and set and labelled by its prompt; the image list's tiles are list
# items named by file with the current one selected; the settings pages are reached by name and their choices
# are named combo boxes labelled by their captions; a notice is announced; the context menu is a menu of
# named items, shown before its first item takes the focus; and a validator pass finds no unnamed control, no
# control that cannot take the focus it offers, no disordered child and at most one focused element.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"
[[ -x /usr/bin/python3 ]] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  skip "pyatspi is not installed for /usr/bin/python3 (package python3-pyatspi)"

# check CHECK...: runs the AT-SPI checks against the running viewer.
check() {
  /usr/bin/python3 "$(dirname "$0")/viewer_access_check.py" "$probe_trace" "$@" ||
    fail "the accessibility checks failed"
}

# English. The bars stay pinned, as a screen reader's user keeps them: hidden bars are not on screen. Paging
# past the last picture stops there with a notice.
settings Language=2 PinBars=1 EndAction=0
start_viewer "$samples"
wait_for_line '^show 1/5 1\.png$'
check toolbar:en picture goto list validator settings notice menu validator
quit_viewer

# Korean: the same buttons under their Korean names.
: > "$probe_trace"
settings Language=1 PinBars=1
start_viewer "$samples"
wait_for_line '^show 1/5 1\.png$'
check toolbar:ko validator
quit_viewer
echo PASS
