#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a program as a client of a private weston compositor, then stops the compositor.
#   run_in_weston.sh headless|x11 PROGRAM [ARGS...]
# headless: weston's headless backend, which has no input devices and so no seat.
# x11: weston's X11 backend in a private X server (DISPLAY is set for the program too), whose
#      seat takes the X server's keyboard and pointer, so input can be sent with xdotool.
set -euo pipefail
backend=$1
shift
if [ "$backend" = x11 ] && [ -z "${CARTIVO_IN_XVFB:-}" ]; then
    exec env CARTIVO_IN_XVFB=1 "$(dirname "$0")/../x11/with_xvfb.sh" -s "-screen 0 1280x1024x24" \
        "$0" "$backend" "$@"
fi
runtime=$(mktemp -d)
chmod 700 "$runtime"
compositor=
trap '[ -n "$compositor" ] && kill "$compositor" 2>/dev/null; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-cartivo-test QT_QPA_PLATFORM=wayland
# Qt takes a window whose frame callback is 100 ms late for hidden, and when the late callback
# comes it shows the window again but keeps back the update request that was waiting, which is
# what the tests' frame checks wait for; a loaded machine is often that late. Nothing hides a
# window here, so Qt waits for each callback as long as the tests do.
export QT_WAYLAND_FRAME_CALLBACK_TIMEOUT=60000
# The tests know from it whether the compositor must have a seat.
export CARTIVO_WESTON_BACKEND=$backend
case "$backend" in
headless | x11) ;;
*)
    echo "unknown backend $backend" >&2
    exit 2
    ;;
esac
# --debug: weston's debug protocol, through which the tests read weston's own record of the
# requests it took and where it placed the windows (weston-debug proto, scene-graph).
weston --backend="$backend-backend.so" --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    --width=1024 --height=768 --debug >"$runtime/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 200); do
    [ -S "$runtime/$WAYLAND_DISPLAY" ] && break
    sleep 0.05
done
[ -S "$runtime/$WAYLAND_DISPLAY" ] || {
    cat "$runtime/weston.log"
    echo "weston did not start" >&2
    exit 1
}
"$@"
