#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Without a display the program says which one it could not open, in one line, and exits with
# status 1: with no DISPLAY, with a DISPLAY no server answers or a screen it does not have, on
# Wayland with no compositor or no XDG_RUNTIME_DIR, with a platform Qt does not know, and with
# one that needs the machine's own screen; with too few files allowed open, or a screen of too
# few colours, it says so. Run on an X server of its own (with_xvfb.sh), whose display has one
# screen.
#   tests/x11/check_no_display.sh CARTIVO
set -uo pipefail
cartivo=$1
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb"; rm -rf "$work"' EXIT
failed=0

# A display number no server answers on.
dead=4000
while DISPLAY=:$dead xdpyinfo >/dev/null 2>&1; do
    dead=$((dead + 1))
done

live=${DISPLAY:?a live X display is needed}

# expect NAME [ENV...] [-- ARGS...]: the program, started in ENV with ARGS, prints only the line
# naming NAME (or only NAME, when it is a whole line of the program's).
expect() {
    local name=$1 environment=() arguments=()
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        environment+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift && arguments=("$@")
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        "${environment[@]}" timeout 60 "$cartivo" "${arguments[@]}" >"$work/out" 2>"$work/err"
    local status=$?
    local wanted="cartivo: não foi possível abrir a tela $name"
    [[ "$name" == cartivo:* ]] && wanted=$name
    if [ "$status" -ne 1 ] || [ "$(cat "$work/err")" != "$wanted" ] || [ -s "$work/out" ]; then
        echo "FAIL with ${environment[*]} ${arguments[*]}: status $status, wanted 1 and \"$wanted\"; it printed:"
        cat "$work/out" "$work/err"
        failed=1
    else
        echo "with ${environment[*]:-nothing set} ${arguments[*]}: $wanted"
    fi
}

expect "(DISPLAY vazio)"
expect ":$dead" DISPLAY=:$dead
expect ":$dead" DISPLAY=:$dead QT_QPA_PLATFORM=xcb
expect "no-compositor nem :$dead" DISPLAY=:$dead XDG_SESSION_TYPE=wayland \
    WAYLAND_DISPLAY=no-compositor XDG_RUNTIME_DIR="$work"
expect "no-compositor" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=no-compositor XDG_RUNTIME_DIR="$work"
expect "$live.5" DISPLAY="$live.5"
expect '(plataforma "junk" desconhecida)' DISPLAY="$live" -- -platform junk
expect '(plataforma "junk" desconhecida)' DISPLAY="$live" QT_QPA_PLATFORM=junk
expect "(plataforma vazia)" DISPLAY="$live" -- -platform ""
# Wayland alone with no XDG_RUNTIME_DIR, where libwayland would look for its socket.
expect "wayland-0 (XDG_RUNTIME_DIR vazio ou inválido)" QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=
expect "wayland-0 (XDG_RUNTIME_DIR vazio ou inválido)" XDG_RUNTIME_DIR=relative -- -platform wayland
# Platforms that draw on the machine's own screen, which a test machine does not give them.
for platform in eglfs linuxfb minimalegl; do
    hardware="cartivo: a plataforma \"$platform\" precisa de uma placa gráfica e de um ecrã"
    hardware+=" ligados a esta máquina, que não respondem; o programa termina"
    expect "$hardware" DISPLAY="$live" -- -platform $platform
    expect "$hardware" DISPLAY="$live" QT_QPA_PLATFORM=$platform
done

# A screen of 8 bits, on a server of the test's own, where Qt's window would stay black.
Xvfb -displayfd 3 -screen 0 640x480x8 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
expect "cartivo: a tela tem cores a menos (8 bits); são precisos pelo menos 15; o programa termina" \
    DISPLAY=":$(cat "$work/display")"
kill "$xvfb" && wait "$xvfb"
xvfb=

# Too few files allowed open: one line, status 1, before anything of Qt runs.
for limit in 6 8 16; do
    (ulimit -n $limit && exec env DISPLAY="$live" timeout 60 "$cartivo") >"$work/out" 2>"$work/err"
    status=$?
    wanted="cartivo: o limite de ficheiros abertos (ulimit -n $limit) é pequeno demais; são"
    wanted+=" precisos pelo menos 32; o programa termina"
    if [ "$status" -ne 1 ] || [ "$(cat "$work/err")" != "$wanted" ] || [ -s "$work/out" ]; then
        echo "FAIL with ulimit -n $limit: status $status, wanted 1 and \"$wanted\"; it printed:"
        cat "$work/out" "$work/err"
        failed=1
    else
        echo "with ulimit -n $limit: $wanted"
    fi
done
exit "$failed"
