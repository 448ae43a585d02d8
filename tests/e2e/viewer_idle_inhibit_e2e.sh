#!/usr/bin/env bash
# Full screen keeps the screen on: the viewer holds an inhibition of the desktop's screensaver service
# (org.freedesktop.ScreenSaver, played here by a small service on the test's session bus that writes down
# each call) while in full screen, and gives it back, by its cookie, when full screen ends.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"

calls="$QUARLO_E2E_WORK/screensaver-calls"
/usr/bin/python3 - "$calls" << 'EOF_PY' > "$QUARLO_E2E_WORK/screensaver.log" 2>&1 &
import sys
from gi.repository import Gio, GLib
xml = """<node><interface name='org.freedesktop.ScreenSaver'>
<method name='Inhibit'><arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='u' direction='out'/></method>
<method name='UnInhibit'><arg type='u' direction='in'/></method></interface></node>"""
interface = Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0]
def call(connection, sender, path, name, method, parameters, invocation):
    with open(sys.argv[1], "a") as out:
        out.write(method + " " + " ".join(str(p) for p in parameters.unpack()) + "\n")
    invocation.return_value(GLib.Variant("(u)", (42,)) if method == "Inhibit" else None)
def acquired(connection, name):
    connection.register_object("/org/freedesktop/ScreenSaver", interface, call, None, None)
    open(sys.argv[1], "a").close()
Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.ScreenSaver", 0, acquired, None, None)
GLib.MainLoop().run()
EOF_PY
deadline=$((SECONDS + 10))
until [[ -e "$calls" ]]; do
  ((SECONDS < deadline)) || fail "the screensaver service did not start: $(cat "$QUARLO_E2E_WORK/screensaver.log")"
  sleep 0.05
done

# expect_calls LINE...: waits until the service has received exactly these calls.
expect_calls() {
  local want deadline=$((SECONDS + 10))
  want=$(printf '%s\n' "$@")
  until [[ "$(cat "$calls")" == "$want" ]]; do
    ((SECONDS < deadline)) || fail "screensaver calls differ; expected:"$'\n'"$want"$'\n'"got:"$'\n'"$(cat "$calls")"
    sleep 0.05
  done
}

start_viewer "$samples"
wait_for_line '^show 1/5 1\.png$'
[[ ! -s "$calls" ]] || fail "the screen was kept on before full screen: $(cat "$calls")"
forward Fullscreen
wait_for_line '^fullscreen on$'
expect_calls "Inhibit QuarloView Slide show or full screen"
forward Fullscreen
wait_for_line '^fullscreen off$'
expect_calls "Inhibit QuarloView Slide show or full screen" "UnInhibit 42"
quit_viewer
