#!/usr/bin/env bash
# Without a display the program says which one it could not open, in one line, and exits with
# status 1: with no DISPLAY, with a DISPLAY no server answers, and on Wayland with no compositor.
#   tests/x11/check_no_display.sh CARTIVO
set -uo pipefail
cartivo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A display number no server answers on.
dead=4000
while DISPLAY=:$dead xdpyinfo >/dev/null 2>&1; do
    dead=$((dead + 1))
done

# expect NAME ENV... : the program, started in ENV, prints only the line naming NAME.
expect() {
    local name=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        "$@" timeout 60 "$cartivo" >"$work/out" 2>"$work/err"
    local status=$?
    local wanted="cartivo: não foi possível abrir a tela $name"
    if [ "$status" -ne 1 ] || [ "$(cat "$work/err")" != "$wanted" ] || [ -s "$work/out" ]; then
        echo "FAIL with $*: status $status, wanted 1 and \"$wanted\"; it printed:"
        cat "$work/out" "$work/err"
        failed=1
    else
        echo "with ${*:-nothing set}: $wanted"
    fi
}

expect "(DISPLAY vazio)"
expect ":$dead" DISPLAY=:$dead
expect ":$dead" DISPLAY=:$dead QT_QPA_PLATFORM=xcb
expect "no-compositor nem :$dead" DISPLAY=:$dead XDG_SESSION_TYPE=wayland \
    WAYLAND_DISPLAY=no-compositor XDG_RUNTIME_DIR="$work"
expect "no-compositor" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=no-compositor XDG_RUNTIME_DIR="$work"
exit "$failed"
