#!/usr/bin/env bash
# Screen readers see the toolkit's controls: through AT-SPI, buttons are found by name and clicked, and an
# action does what it says (a disabled button and an unknown action do nothing); a text box's text is read and
# set (a password box's never given); a Korean name's caret and selection are read, set and followed in
# characters, by keys and by clients, and an insertion is told as itself; a check box toggles; the tiles of a
# tile list are list items named by file with the current one selected; a row far outside a list's view is
# reached by number and scrolled into view; and a validator pass finds no unnamed control, no disordered child
# and at most one focused element.
set -euo pipefail
source "$(dirname "$0")/toolkit_lib.sh"
[[ -x /usr/bin/python3 ]] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  skip "pyatspi is not installed for /usr/bin/python3 (package python3-pyatspi)"

start_program access_probe
wait_for_line '^shown$'
/usr/bin/python3 "$(dirname "$0")/access_check.py" "Access Probe" "$probe_trace" \
  buttons actions text caret check_box tiles rows focus validator || fail "the accessibility checks failed"
kill "$probe_pid"
echo PASS
