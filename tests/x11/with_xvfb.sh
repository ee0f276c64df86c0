#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on an X server of its own, then stops the server. Xvfb picks a free display
# itself and writes its number when it is ready to take clients (-displayfd), so servers started
# side by side never race for one number. Xvfb's own output is kept and printed when it does not
# come up or when the command fails, which is where a server that went away shows why.
#   tests/x11/with_xvfb.sh [-s "SERVER ARGS"] COMMAND [ARGS...]
# SERVER ARGS replace the default "-screen 0 1024x768x24"; DISPLAY is set for COMMAND, which
# runs in a home of its own (tests/x11/private_home.sh).
set -uo pipefail
# The test's own home and XDG folders, before the server or anything else starts.
[ -n "${CARTIVO_PRIVATE_HOME:-}" ] || exec "$(dirname "$0")/private_home.sh" "$0" "$@"
server_args="-screen 0 1024x768x24"
if [ "${1:-}" = -s ]; then
    server_args=$2
    shift 2
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [-s \"SERVER ARGS\"] COMMAND [ARGS...]" >&2
    exit 2
fi

work=$(mktemp -d)
server=
stop() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
show_log() {
    echo "--- $1; the X server's log:" >&2
    cat "$work/xvfb.log" >&2
    echo "--- end of the X server's log" >&2
}

# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 $server_args -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
if ! [ -s "$work/display" ]; then
    show_log "Xvfb did not start"
    exit 1
fi
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

"$@"
status=$?
if [ "$status" -ne 0 ]; then
    kill -0 "$server" 2>/dev/null || echo "--- the X server on $DISPLAY has gone" >&2
    show_log "the command exited with $status"
fi
exit "$status"
