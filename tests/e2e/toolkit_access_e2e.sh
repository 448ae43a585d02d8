#!/usr/bin/env bash
# Screen readers see the toolkit's controls: through AT-SPI, buttons are found by name and clicked, a text
# box's text is read and set (a password box's never given), a check box toggles, the tiles of a tile list are
# list items named by file with the current one selected, and a validator pass finds no unnamed control, no
# disordered child and at most one focused element.
set -euo pipefail
source "$(dirname "$0")/toolkit_lib.sh"
[[ -x /usr/bin/python3 ]] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  skip "pyatspi is not installed for /usr/bin/python3 (package python3-pyatspi)"

start_program access_probe
wait_for_line '^shown$'
/usr/bin/python3 "$(dirname "$0")/access_check.py" "Access Probe" "$probe_trace" \
  buttons text check_box tiles focus validator || fail "the accessibility checks failed"
kill "$probe_pid"
echo PASS
