#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What one clipboard manager does with a copy, and how long the program and a bare Qt program take
# to end beside it: on an X server and a D-Bus session of its own, with a home of its own (the
# manager's settings and history start empty). docs/clipboard-managers.md has the figures.
#   tools/clipboard_managers/measure.sh CARTIVO MANAGER [copied-since]
# With copied-since another program (xclip) copies once the program has, before "Fechar".
# MANAGER: none, xfce4-clipman, xfsettingsd, parcellite, clipit, copyq or diodon (installed).
# Needs xvfb, xdotool, xclip, bc, dbus-daemon, pkg-config, libx11-dev, libxfixes-dev and
# qt6-base-dev.
# Prints, in order:
#   - whether the manager owns CLIPBOARD_MANAGER;
#   - the probe (probe.c) copying, serving the manager's requests for 1.5 s, asking it to save
#     and waiting for the answer, and the clipboard 1 s after the probe ended;
#   - the bare Qt program (bare_qt.cpp): from its quit to its end, what Qt printed, the clipboard;
#   - the program: from the click on "Fechar" to its end (at most 10 s), what it printed, the
#     clipboard;
#   - every change of owner of the selections meanwhile (probe watch).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${CARTIVO_MEASURE_SESSION:-}" ]; then
    [ $# -eq 2 ] || { [ $# -eq 3 ] && [ "$3" = copied-since ]; } || {
        echo "usage: $0 CARTIVO MANAGER [copied-since]" >&2
        exit 2
    }
    exec dbus-run-session -- "$here/../../tests/x11/with_xvfb.sh" \
        env CARTIVO_MEASURE_SESSION=1 "$0" "$(realpath "$1")" "${@:2}"
fi
cartivo=$1 manager=$2 copied_since=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O1 -o "$work/probe" "$here/probe.c" -lX11 -lXfixes || exit 1
# shellcheck disable=SC2046 # the compiler's options are words
g++ -O1 -fPIC -o "$work/bare_qt" "$here/bare_qt.cpp" $(pkg-config --cflags --libs Qt6Widgets) ||
    exit 1
mkdir -m 700 "$work/home"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
    XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/home LC_ALL=C.UTF-8 \
    QT_QPA_PLATFORM=xcb
now() { date +%s.%N; }
since() { echo "$(now) - $1" | bc; }
alive() { # a child that has ended stays a zombie until waited for
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ]
}
clipboard() { timeout 5 xclip -o -selection clipboard 2>&1; }

"$work/probe" watch >"$work/owners" 2>&1 &
watcher=$!
sleep 0.3
case $manager in
none) ;;
xfce4-clipman) xfce4-clipman >"$work/manager.log" 2>&1 & ;;
xfsettingsd) xfsettingsd --disable-wm-check >"$work/manager.log" 2>&1 & ;;
parcellite) parcellite -n >"$work/manager.log" 2>&1 & ;;
# Debian's clipit is a note that it was replaced; the program itself is clipit.real.
clipit) clipit.real -n >"$work/manager.log" 2>&1 & ;;
copyq) copyq >"$work/manager.log" 2>&1 & ;;
diodon) diodon >"$work/manager.log" 2>&1 & ;;
*)
    echo "unknown manager $manager" >&2
    exit 2
    ;;
esac
manager_process=
[ "$manager" != none ] && manager_process=$!
started=$(now)
owns=no
for _ in $(seq 100); do
    [ "$("$work/probe" owner CLIPBOARD_MANAGER)" != 0x0 ] && owns=yes && break
    sleep 0.1
done
echo "owns CLIPBOARD_MANAGER: $owns ($(since "$started") s after start)"
sleep 3 # time for those that never own it to come up too

echo "== probe"
"$work/probe" copy-and-end "texto do probe" 1500 10000
sleep 1
echo "clipboard after: $(clipboard)"

echo "== bare Qt"
"$work/bare_qt" "texto do Qt" 1500 2>"$work/bare.err"
ended=$(now)
echo "quit to end: $(echo "$ended - $(sed -n 's/^quit at //p' "$work/bare.err")" | bc) s"
grep -v '^quit at' "$work/bare.err"
sleep 1
echo "clipboard after: $(clipboard)"

echo "== Cartivo"
"$cartivo" 2>"$work/cartivo.err" &
program=$!
window=
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
xdotool windowfocus --sync "$window"
xdotool key --delay 50 Return ctrl+c # "Amizade", highlighted at start, and its copy
for _ in $(seq 100); do
    clipboard | grep -q '^A amizade' && break
    sleep 0.1
done
sleep 1.5
if [ -n "$copied_since" ]; then
    echo outra | xclip -selection clipboard # it serves the copy from the background
    sleep 0.5
fi
clicked=$(now)
xdotool mousemove --window "$window" 546 292 click 1 # "Fechar"
while alive "$program" && [ "$(echo "$(now) - $clicked < 10" | bc)" = 1 ]; do
    sleep 0.005
done
if alive "$program"; then
    echo "Fechar to end: still running after 10 s"
else
    echo "Fechar to end: $(since "$clicked") s"
fi
cat "$work/cartivo.err"
sleep 1
echo "clipboard after: $(clipboard)"

kill "$program" 2>/dev/null
[ "$manager" = copyq ] && copyq exit >/dev/null 2>&1
kill $manager_process "$watcher" 2>/dev/null
sleep 0.5
echo "== owners"
cat "$work/owners"
