#!/usr/bin/env bash
# A build without a usage deployment (the default) is private: a normal start outside test mode, a few
# commands and the exit open no Internet socket of any kind (so no connection and no DNS lookup either) and
# store no UsageId. The check is first shown to see a connection where there is one, so that it cannot pass
# by seeing nothing.
set -euo pipefail
source "$(dirname "$0")/viewer_lib.sh"
[[ "${QUARLO_USAGE_DEPLOYED:-OFF}" == OFF ]] || skip "this build reports usage (QUARLO_USAGE_MEASUREMENT_ID is set)"
command -v strace > /dev/null || skip "strace is not installed (package strace)"
# A normal start: not test mode, and no switch that would turn the client off by itself.
unset QUARLO_VIEW_SETTINGS_KEY QUARLO_SDK_NO_USAGE_STATS
hive="$XDG_CONFIG_HOME/quarloview/registry.txt"
calls="$QUARLO_E2E_WORK/network-calls.txt"

# traced LOG CMD...: runs the command and every process it starts, writing their socket and connect calls.
traced() {
  local log=$1
  shift
  strace -f -qq -e trace=socket,connect -o "$log" "$@"
}

# internet_calls LOG: the logged calls that make or reach an IPv4 or IPv6 socket.
internet_calls() { grep -E 'socket\(AF_INET6?,|sa_family=AF_INET6?' "$1" || true; }

# The check sees a connection where the usage client would make one: on a thread other than the main one
# (here of a child process), to a closed port on 127.0.0.1.
traced "$QUARLO_E2E_WORK/check-calls.txt" bash -c '/usr/bin/python3 -c "
import socket, threading
thread = threading.Thread(target=lambda: socket.socket().connect_ex((\"127.0.0.1\", 9)))
thread.start()
thread.join()"' || true
[[ -n $(internet_calls "$QUARLO_E2E_WORK/check-calls.txt") ]] ||
  fail "strace did not show the connection of a thread that made one: $(cat "$QUARLO_E2E_WORK/check-calls.txt")"

traced "$calls" "$QUARLO_BIN/quarloview" "$samples" >> "$QUARLO_E2E_WORK/probe.log" 2>&1 &
probe_pid=$!
trap 'kill "$probe_pid" 2>/dev/null || true' EXIT
wait_for_line '^started$' 30
wait_for_line '^show 1/5 1\.png$'

window=$(timeout 10 xdotool search --sync --onlyvisible --name 'QuarloView$' | head -n1)
[[ -n "$window" ]] || fail "no viewer window"
xdotool windowfocus --sync "$window"
xdotool key Right
wait_for_line '^command Next$'
xdotool key r
wait_for_line '^command RotateRight$'
xdotool key ctrl+0
wait_for_line '^command ZoomFit$'
xdotool key i
wait_for_line '^command ShowInfo$'
xdotool key ctrl+q
wait_for_line '^closed$'
wait_for_exit 20

[[ -s "$calls" ]] || fail "strace wrote nothing: the viewer was not traced"
found=$(internet_calls "$calls")
[[ -z "$found" ]] || fail "the viewer reached for the network: $found"
grep -q '"HasWindow"' "$hive" || fail "the viewer's settings were not saved to $hive: $(cat "$hive" 2>/dev/null)"
if grep -q 'UsageId' "$hive"; then fail "a UsageId was stored: $(cat "$hive")"; fi
