#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cartivo.exe under Wine, tried from outside as a user would, on an X server with a window
# manager (openbox), from the folder the zip holds: the window maps at 586 × 309, centred, with
# the program's icon; a click on a subject and the arrows change the message; "Copiar" puts the
# exact message, accents and all, on the clipboard as X11 clients read it; F1 opens the help;
# the main window has Windows' minimise box (and Wine gives its X frame the minimise function),
# so that the task bar minimises and restores it (as Wine's task bar does it: the window goes and comes back
# where it was); "Fechar" ends the program with status 0 and the copy is still there; Qt's own
# texts in Portuguese were found. The Wine prefix is in WORK, with Wine's menu builder off.
#   tests/x11/with_xvfb.sh tests/windows/outside.sh FOLDER WORK
set -euo pipefail
export LC_ALL=C.UTF-8 LANGUAGE=
folder=$(realpath "$1")
catalogue=$(dirname "$0")/../../resources/catalogue.txt
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
wm=
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    wineserver -k 2>/dev/null || true
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "outside: $*" >&2
    exit 1
}
# Asks again until COMMAND succeeds; fails after SECONDS.
until_true() { # SECONDS COMMAND...
    local deadline=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
message() { # ID: the catalogue's text
    awk -F '\t' -v id="$1" '$1 == id { print $2 }' "$catalogue"
}
copied() { # TEXT: the clipboard holds it, as UTF-8
    [ "$(xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null)" = "$1" ]
}
visible() { # NAME: the first window of that name mapped, into $found
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$found" ]
}
focused() { # WINDOW: it has the keyboard, as the window manager gives it to a window mapped
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}
geometry() { # WINDOW: "x y width height" of its client area on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}
# Centred by its whole frame: across, the client area is centred to within a pixel; down, it
# sits below the centre by half of what the title bar adds over the bottom edge. That is the
# frame Windows' metrics give, which Qt centres; the window manager's own frame (its title bar
# is told by _NET_FRAME_EXTENTS) differs by a few pixels, so down it must only be lower than
# centred and by less than the title bar.
centring=
centred() { # WINDOW
    local x y w h left right top bottom sw sh
    read -r x y w h <<<"$(geometry "$1")"
    read -r left right top bottom <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | tr -d ',' |
        awk -F ' = ' '{ print $2 }')"
    read -r sw sh <<<"$(xwininfo -root | awk '/Width:/ { w = $NF } /Height:/ { h = $NF }
        END { print w, h }')"
    # In half pixels, from the centre of the screen to that of the client area.
    local across=$((2 * x + w - sw)) down=$((2 * y + h - sh))
    centring="client area $w x $h at $x,$y on a $sw x $sh screen, its centre $across/2 across"
    centring+=" and $down/2 down from the screen's, title bar $top"
    [ "${across#-}" -le 2 ] && [ "$down" -gt 0 ] && [ "$down" -le $((2 * top)) ]
}

# A desktop keeps running while programs come and go; so does this Wine session.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot --init >/dev/null 2>&1
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
until_true 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not start: $(cat "$work/openbox.log")"

# Its messages on stderr, which a program without a console otherwise gives the debugger alone.
(cd "$folder" && WINEQT_FORCE_STDERR_LOGGING=1 exec wine Cartivo.exe 2>"$work/stderr") &
program=$!
until_true 60 visible '^Cartivo$' || fail "no window named Cartivo mapped"
window=$found
read -r _ _ width height <<<"$(geometry "$window")"
[ "$width x $height" = "586 x 309" ] || fail "the window is $width x $height, not 586 x 309"
until_true 10 centred "$window" || fail "the window is not centred: $centring"
echo "outside: $centring"
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u |
    paste -sd ' ')
for size in 16 32; do
    [[ "$icons" == *"Icon ($size x $size)"* ]] || fail "no $size-pixel icon for the window: $icons"
done
echo "outside: the main window maps at 586 x 309, centred, with the icon at $icons"

until_true 10 focused "$window" || fail "the window did not get the keyboard"
# The subject list's third row, "Ano Novo" (its rows are 16 pixels high from the top of the list
# at 391,133); the arrows' lower half is the next message, the upper the previous; "Copiar".
click() { # X Y
    xdotool mousemove --window "$window" "$1" "$2" click 1
}
copy_shows() { # ID
    click 380 292
    until_true 10 copied "$(message "$1")" || fail "the clipboard does not hold message $1"
}
click 480 174
copy_shows 501
click 352 214
copy_shows 502
click 352 181
copy_shows 501
echo "outside: a click on Ano Novo, the arrows and Copiar put messages 501, 502 and 501 on the" \
    "clipboard"

xdotool key F1
until_true 30 visible 'Ajuda' || fail "F1 opened no help window"
help=$found
until_true 10 centred "$help" || fail "the help window is not centred: $centring"
echo "outside: help window: $centring"
until_true 10 focused "$help" || fail "the help window did not get the keyboard"
xdotool key Return
until_true 30 sh -c '! xdotool search --onlyvisible --name Ajuda >/dev/null 2>&1' ||
    fail "Return left the help window open"
echo "outside: F1 opens the help window, centred, and Return closes it"

# The task bar's click: Windows offers it only to a window with the minimise box, as it does
# Win+Down and the system menu's Minimise; Wine's task bar sends it to any window.
x86_64-w64-mingw32-gcc -std=c11 -O2 -o "$work/probe.exe" "$(dirname "$0")/probe.c"
frame=$(wine "$work/probe.exe" frame Cartivo | tr -d '\r')
[[ "$frame" == *"minimise-box yes"* ]] ||
    fail "the main window cannot be minimised from the task bar: $frame"
# Wine gives the X frame the functions the style allows (_MOTIF_WM_HINTS, its second field;
# 8 is minimise): openbox's frame and menu then offer Minimise, as Windows' system menu does.
functions=$(xprop -id "$window" _MOTIF_WM_HINTS | sed -n 's/.* = [^,]*, *\([^,]*\),.*/\1/p')
[ $((functions & 8)) -ne 0 ] || fail "the X frame offers no minimise: functions $functions"
place=$(geometry "$window")
hidden() {
    xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN
}
[ "$(wine "$work/probe.exe" taskbar Cartivo | tr -d '\r')" = minimised ] ||
    fail "the task bar's click did not minimise the window"
until_true 10 hidden || fail "minimised, the window is still on the screen"
[ "$(wine "$work/probe.exe" taskbar Cartivo | tr -d '\r')" = restored ] ||
    fail "the task bar's second click did not restore the window"
until_true 10 sh -c "! xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN" ||
    fail "restored, the window is still hidden"
until_true 10 sh -c "[ \"\$(xwininfo -id $window | grep -c 'Map State: IsViewable')\" = 1 ]" ||
    fail "restored, the window is not mapped"
in_place() {
    [ "$(geometry "$window")" = "$place" ]
}
until_true 10 in_place || fail "restored, the window moved from $place to $(geometry "$window")"
echo "outside: $frame; the task bar's clicks minimise and restore it in place"

click 546 292
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || fail "Fechar ended the program with status $status"
copied "$(message 501)" || fail "the copy went with the program"
echo "outside: Fechar ends the program with status 0, and the copy is still on the clipboard"
# The program says so when Qt's own texts in Portuguese are not where Qt looks for them.
! grep -a qtbase_pt_BR "$work/stderr" || fail "Qt's texts in Portuguese were not found"
echo "outside: Qt's own texts in Portuguese were found beside the program"
